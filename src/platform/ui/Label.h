// A label: a caption the user cannot edit. A single "&" marks an access key and is not shown;
// "&&" shows one ampersand. A label whose height holds more than one line of its font wraps its
// caption at word boundaries within its width, as multi-line labels always did; a one-line label
// does not (WordWrap matters with AutoSize, where it keeps the width and lets the height grow).
#pragma once
#include "platform/ui/Control.h"

class QLabel;

namespace ui {

class Label : public Control {
public:
    Label(Container* parent, const QString& name, const QString& caption = QString());

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // AutoSize: the label takes the size of its caption (with WordWrap: its width stays, the height follows).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    // 0 no border, 1 fixed single.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool value);

    bool CanTakeFocus() const override { return false; }
    void SetBackColor(const QColor& color) override;

protected:
    bool ClickFromMouse() const override { return true; }
    bool EventFilter(QObject* watched, QEvent* event) override;
    void GeometryApplied() override { ApplyWrap(); }

private:
    void Update();
    bool HoldsSeveralLines() const;
    void ApplyWrap();
    QLabel* label_;
    QString caption_;
    int alignment_ = 0;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int borderStyle_ = 0;
    int backStyle_ = 1;
    bool useMnemonic_ = true;
};

// The text a caption shows: single "&" removed, "&&" shown as "&".
QString StripAccessKeys(const QString& caption);

} // namespace ui
