#include "app/RequiredFields.h"
#include "app/RunState.h"
#include "app/UnsavedEntries.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QPalette>

namespace app {

bool ToggleBlinkPhase() { return ToggleBlink(gBlinkPhase); }

QColor BlinkColour() { return QColor(255, 0, 0); }
QColor BoxColour() { return QApplication::palette().color(QPalette::Base); }
QColor TextColour() { return QApplication::palette().color(QPalette::Text); }

const RequiredField* RequiredFields::FirstMissing() const
{
    for (const RequiredField& f : fields)
        if (f.missing && f.missing())
            return &f;
    return nullptr;
}

void RequiredFields::Blink(bool lit, ui::Panel* status, const QStringList& doneTexts) const
{
    if (lit) {
        if (const RequiredField* f = FirstMissing()) {
            f->control->SetBackColor(BlinkColour());
            return;
        }
        if (status && doneTexts.contains(status->Caption()))
            status->SetForeColor(BlinkColour());
        return;
    }
    for (const RequiredField& f : fields)
        f.control->SetBackColor(BoxColour());
    for (ui::Control* c : alsoRestored)
        c->SetBackColor(BoxColour());
    if (status)
        status->SetForeColor(TextColour());
}

bool AskUnsavedData(const QString& title) { return AskToKeepUnsavedData(title); }

bool RequiredFields::Check(const QString& title) const
{
    for (const RequiredField& f : fields) {
        if (f.message.isEmpty() || !f.missing || !f.missing())
            continue;
        ui::MsgBox(f.message, ui::vbOKOnly + f.icon, title);
        if (ui::Control* target = f.focus ? f.focus : f.control)
            target->TrySetFocus();
        return false;
    }
    return true;
}

} // namespace app

bool ToggleBlink(short& phase)
{
    if (phase == -1) {
        gBlinkPhase = 0;
        return true;
    }
    if (phase == 0)
        gBlinkPhase = -1;
    return false;
}
