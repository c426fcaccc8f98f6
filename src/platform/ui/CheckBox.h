// Check boxes (Value 0 unchecked, 1 checked, 2 grayed) and option buttons (Value true for the one
// chosen in its container). A change of Value, by the user or by code, raises Click.
#pragma once
#include "platform/ui/Control.h"

class QCheckBox;
class QRadioButton;

namespace ui {

enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control {
public:
    CheckBox(Container* parent, const QString& name, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    int Value() const;
    void SetValue(int value);

private:
    QCheckBox* box_;
};

// Option buttons in one container (form, frame, picture box, panel, tab page) form one group.
class OptionButton : public Control {
public:
    OptionButton(Container* parent, const QString& name, const QString& caption = QString());
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Value() const;
    void SetValue(bool value);

private:
    QRadioButton* button_;
};

} // namespace ui
