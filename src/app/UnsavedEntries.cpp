/*
 * Asks about unsaved entries before a working screen closes, and puts typed entries back after a
 * form was loaded again. Each registration adds itself to one shared list when built and takes
 * itself out when destroyed; the closing checks walk that list and run the screen's own check.
 * KeptEntries works apart from the list: it copies texts and typed marks when built, and Restore
 * writes them back only under a matching key.
 */
#include "app/UnsavedEntries.h"
#include "app/TypedValues.h"
#include "app/ValueBoxes.h"
#include "data/DBObj.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include <QStringList>
#include <algorithm>
#include <vector>

namespace app {

namespace {

std::vector<UnsavedEntries*>& Registered()
{
    // Built at the first call, so a registration finds the list ready whatever the order of static
    // initialisation. The pointers are not owned.
    static std::vector<UnsavedEntries*> screens;
    return screens;
}

} // namespace

UnsavedEntries::UnsavedEntries(ui::Form& screen, std::function<bool()> keepEntries)
    : screen_(screen), keepEntries_(std::move(keepEntries))
{
    Registered().push_back(this);
}

UnsavedEntries::~UnsavedEntries()
{
    auto& all = Registered();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool AskToKeepUnsavedData(const QString& title, const QString& saveButton)
{
    if (gDatabase().IsReadOnly())
        return false;
    return ui::MsgBox(QStringLiteral("You have unsaved data.  Do you want to go back and click %1 on the form screen to save your "
                                     "data?  No goes on without saving.")
                          .arg(saveButton),
                      // Esc goes back to the entries, as Yes does: No alone leaves them unsaved.
                      ui::vbYesNo + ui::vbQuestion + ui::vbEscapeGivesDefault, title)
           == ui::vbYes;
}

bool MayCloseWorkingScreens()
{
    // A question may close or open screens: the list is copied, and a screen gone meanwhile skipped.
    const std::vector<UnsavedEntries*> screens = Registered();
    for (UnsavedEntries* entry : screens) {
        // Until the live list confirms it, the copied pointer may only be compared: its
        // registration may already be destroyed.
        const auto& now = Registered();
        if (std::find(now.begin(), now.end(), entry) == now.end())
            continue;
        if (entry->Screen().IsUnloaded())
            continue;
        if (entry->KeepEntries())
            return false;
    }
    return true;
}

bool KeepEntriesOf(const ui::Form* screen)
{
    if (!screen || screen->IsUnloaded())
        return false;
    // No copy is needed here: the return leaves the loop with the question's answer, so a list the
    // question changed is not walked further.
    for (UnsavedEntries* entry : Registered())
        if (&entry->Screen() == screen)
            return entry->KeepEntries();
    return false;
}

KeptEntries::KeptEntries(const std::vector<ui::Control*>& boxes, const TypedBoxes& typed, QString key) : key_(std::move(key))
{
    entries_.reserve(boxes.size());
    for (ui::Control* box : boxes)
        entries_.push_back({box, BoxText(box), typed.Typed(box)});
}

bool KeptEntries::Restore(const QString& key, TypedBoxes& typed, bool renumbered) const
{
    const QStringList now = key.split(QLatin1Char(','));
    const QStringList kept = key_.split(QLatin1Char(','));
    // With renumbered, "12,345,2" matches "12,901,2", since the first and third parts agree, but
    // not "12,,2", whose person is empty.
    const bool samePlace = now.size() == 3 && kept.size() == 3 && now[0] == kept[0] && now[2] == kept[2]
                           && !now[1].isEmpty();
    if (key != key_ && !(renumbered && samePlace))
        return false;
    {
        // Shaping ends with this block, before the typed marks are set again below.
        const TypedBoxes::Shaping shaping(typed);
        for (const Entry& e : entries_)
            if (BoxText(e.box) != e.text)
                SetBoxText(e.box, e.text);
    }
    for (const Entry& e : entries_)
        if (e.typed)
            typed.Retype(e.box);
    return true;
}

void TellEntriesNotKept(const QString& title)
{
    ui::MsgBox(QStringLiteral("The entries you typed on the form could not be put back: the form shown is no longer the one they "
                              "were typed on, and they were not saved. Please type them again."),
               ui::vbOKOnly + ui::vbExclamation, title);
}

void EnterOpens(ui::Control* box, std::function<bool()> open)
{
    // The old handler is moved into the new one before the assignment replaces it.
    box->OnKeyDown = [keyDown = std::move(box->OnKeyDown), open = std::move(open)](int& keyCode, int shift) {
        if (keyCode == ui::vbKeyReturn && shift == 0 && open()) {
            keyCode = 0;
            return;
        }
        if (keyDown)
            keyDown(keyCode, shift);
    };
}

} // namespace app
