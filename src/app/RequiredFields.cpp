/*
 * Marks the required fields of a screen that are still missing, and stops an action until they are
 * filled. Blink is driven by alternating lit and unlit calls, whose phase ToggleBlinkPhase flips
 * in the shared gBlinkPhase. Check walks the same fields in list order and hands the first refusal
 * to Refuse, which shows the message and then moves the cursor.
 */
#include "app/RequiredFields.h"
#include "app/RunState.h"
#include "app/UnsavedEntries.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"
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
    // Every field is restored, not just the missing one, because the field coloured by the lit
    // call may have been filled since.
    for (const RequiredField& f : fields)
        f.control->SetBackColor(BoxColour());
    for (ui::Control* c : alsoRestored)
        c->SetBackColor(BoxColour());
    if (status)
        status->SetForeColor(TextColour());
}

bool AskUnsavedData(const QString& title) { return AskToKeepUnsavedData(title); }

bool CursorToRefused(ui::Control* box)
{
    if (!box || !box->TrySetFocus())
        return false;
    // The whole text selected, so that the first key typed replaces it.
    if (auto* text = dynamic_cast<ui::TextBox*>(box)) {
        text->SetSelStart(0);
        text->SetSelLength(int(text->Text().size()));
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(box)) {
        combo->SetSelStart(0);
        combo->SetSelLength(int(combo->Text().size()));
    }
    return true;
}

bool Refuse(const QString& message, int icon, const QString& title, ui::Control* box)
{
    // The focus moves after the message box has closed; a null box just leaves it where it is.
    ui::MsgBox(message, ui::vbOKOnly + icon, title);
    CursorToRefused(box);
    return false;
}

bool RequiredFields::Check(const QString& title) const
{
    // A field without a message can blink but never stops the check.
    for (const RequiredField& f : fields)
        if (!f.message.isEmpty() && f.missing && f.missing())
            return Refuse(f.message, f.icon, title, f.focus ? f.focus : f.control);
    return true;
}

} // namespace app

bool ToggleBlink(short& phase)
{
    // With gBlinkPhase passed in, -1 returns true and becomes 0, and 0 returns false and becomes
    // -1, so successive calls alternate.
    if (phase == -1) {
        gBlinkPhase = 0;
        return true;
    }
    if (phase == 0)
        gBlinkPhase = -1;
    return false;
}
