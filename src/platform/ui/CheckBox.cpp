/*
 * Puts Qt's check box and radio button behind a Value that code can read and set. Qt's change
 * signals raise Click, so a user's click and SetValue take the same path, and setting the value
 * already held raises nothing.
 */
#include "platform/ui/CheckBox.h"
#include <QCheckBox>
#include <QRadioButton>

#include "platform/ui/Internal.h"

namespace ui {

CheckBox::CheckBox(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QCheckBox(parent->ContentWidget())), box_(static_cast<QCheckBox*>(Widget()))
{
    box_->setText(caption);
    box_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(box_, &QCheckBox::stateChanged, box_, [this](int state) {
        // Setting the grayed state makes Qt turn on its three-state cycle, so the cycle is turned
        // off again once the box leaves that state.
        if (state != Qt::PartiallyChecked)
            box_->setTristate(false); // the user toggles between checked and unchecked only
        Raise(OnClick);
    });
    Move(0, 0, 1215, 255);
}

QString CheckBox::Caption() const { return box_->text(); }
void CheckBox::SetCaption(const QString& caption) { box_->setText(caption); }

int CheckBox::Value() const
{
    switch (box_->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::SetValue(int value)
{
    if (value < 0 || value > 2)
        throw ControlError(380, QStringLiteral("Invalid property value"));
    box_->setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    detail::RethrowPending();   // a Click that failed ends the handler that set the value
}

OptionButton::OptionButton(Container* parent, const QString& name, const QString& caption)
    : Control(parent, name, new QRadioButton(parent->ContentWidget())), button_(static_cast<QRadioButton*>(Widget()))
{
    button_->setText(caption);
    button_->setFocusPolicy(Qt::StrongFocus);
    // When the choice moves, the button losing it signals too; only the one turned on raises
    // Click, so one pick gives one Click.
    QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
        if (on)
            Raise(OnClick);
    });
    Move(0, 0, 1215, 255);
}

QString OptionButton::Caption() const { return button_->text(); }
void OptionButton::SetCaption(const QString& caption) { button_->setText(caption); }
bool OptionButton::Value() const { return button_->isChecked(); }

void OptionButton::SetValue(bool value)
{
    if (value) {
        button_->setChecked(true);
        detail::RethrowPending();
        return;
    }
    // A chosen option button of a group can be cleared from code, leaving none chosen.
    button_->setAutoExclusive(false);
    // Qt will not uncheck the chosen button of an exclusive group, hence the switch around this
    // call. Clearing raises no Click.
    button_->setChecked(false);
    button_->setAutoExclusive(true);
}

} // namespace ui
