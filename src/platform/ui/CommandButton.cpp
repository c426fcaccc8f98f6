#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include <QPushButton>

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
}

void CommandButton::SetValue(bool pressed)
{
    if (pressed)
        RaiseDirect(OnClick);
}

bool CommandButton::PressFilter()
{
    // The press moved the cursor here first; when the control left refused (Validate) or a
    // leave handler put the cursor elsewhere, the button is not pressed.
    return ParentForm()->WasRefused(this);
}

} // namespace ui
