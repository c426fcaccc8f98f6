#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include <QPushButton>
#include <QShortcutEvent>

namespace ui {

CommandButton::CommandButton(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QPushButton(parent->ContentWidget())), button_(static_cast<QPushButton*>(Widget()))
{
    button_->setAutoDefault(false);
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setText(caption);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Raise(OnClick); });
    Move(0, 0, 1215, 375);
}

QString CommandButton::Caption() const { return button_->text(); }
void CommandButton::SetCaption(const QString& caption) { button_->setText(caption); }

void CommandButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    ParentForm()->SetDefaultButton(this, isDefault);
}

void CommandButton::SetCancel(bool isCancel)
{
    cancel_ = isCancel;
    ParentForm()->SetCancelButton(this, isCancel);
    // The way out of a window without saving is never stopped by a box's leave check.
    SetCausesValidation(!isCancel);
}

void CommandButton::SetValue(bool pressed)
{
    if (pressed)
        RaiseDirect(OnClick);
}

bool CommandButton::PressFilter()
{
    // The press moved the cursor here first. When the control left refused to be left (Validate,
    // or its leave step put the cursor back into it), or a box came up meanwhile (a leave check's
    // message, which the user answered instead), the button is not pressed. A leave step that only
    // filled a box or sent the cursor on elsewhere leaves the click to act.
    return ParentForm()->WasRefused(this) || detail::BoxShownBeforePress();
}

bool CommandButton::EventFilter(QObject* watched, QEvent* event)
{
    // The window system's button would press itself for a moment and click a tenth of a second
    // later, and keys typed in that moment would reach the screen before the click.
    if (watched == button_ && event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()
        && button_->isEnabled() && button_->isVisible()) {
        button_->click();
        return true;
    }
    return false;
}

} // namespace ui
