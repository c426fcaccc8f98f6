// A command button. Clicking it, pressing Enter while it has the cursor (or anywhere on the form
// when it is the Default button), Escape when it is the Cancel button, or SetValue(true) from code
// runs its Click before anything else happens. Its access key (Alt and the underlined letter)
// runs Click at once too: the keys typed after it reach what the click leaves on the screen.
#pragma once
#include "platform/ui/Control.h"

class QPushButton;

namespace ui {

class CommandButton : public Control {
public:
    CommandButton(Container* parent, const QString& name, const QString& caption = QString());

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    // The Cancel button causes no validation: reaching it holds the leave steps of the box left
    // (Control::CausesValidation), so that a refused box never keeps the user in the window.
    void SetCancel(bool isCancel);
    // Always false when read; SetValue(true) presses the button: Click runs at once.
    bool Value() const { return false; }
    void SetValue(bool pressed);

protected:
    bool PressFilter() override;
    bool EventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button_;
    bool default_ = false;
    bool cancel_ = false;
};

} // namespace ui
