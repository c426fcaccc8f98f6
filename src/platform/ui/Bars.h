// A progress bar and a status bar with panels.
#pragma once
#include "platform/ui/Control.h"
#include <vector>

class QLabel;
class QProgressBar;

namespace ui {

class ProgressBar : public Control {
public:
    ProgressBar(Container* parent, const QString& name);
    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Value() const;
    // A value outside Min..Max raises ControlError 380.
    void SetValue(int value);
    bool CanTakeFocus() const override { return false; }

private:
    QProgressBar* bar_;
};

// Panels are numbered from 1, as in the original (Panels(1) is the first).
class StatusBar : public Control {
public:
    StatusBar(Container* parent, const QString& name);
    // Adds a panel; width in twips (0: the panel takes the room left).
    int AddPanel(const QString& text = QString(), int widthTwips = 0);
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    // A status bar with SimpleText set shows only that text.
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString& text);
    bool CanTakeFocus() const override { return false; }

private:
    QLabel* Panel(int index) const;
    std::vector<QLabel*> panels_;
    QLabel* simple_;
    QString simpleText_;
};

} // namespace ui
