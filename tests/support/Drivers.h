// Test drivers: act on a screen as its user does, through the same events the user's keys and
// clicks cause (KeyDown, KeyPress, insertion, Change; LostFocus/Validate; Click).
//
//   class CompanyScreen : public testing_support::ScreenTest {};
//   TEST_F(CompanyScreen, SavesTheName) {
//       auto* f = frmCompanyForm();
//       testing_support::ShowForm(f);
//       testing_support::Type(f->txtCoName, "Acme");
//       dialogs.ExpectMsgBox("Company saved.");
//       testing_support::Click(f->cmdSave);
//   }
// A driver that cannot act as a user could (a hidden control, a disabled menu entry) fails the test.
#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "support/ScriptedDialogs.h"
#include <QObject>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui {
class Grid;
class ComboBox;
class Control;
class Form;
class ListBox;
class MenuItem;
}

namespace testing_support {

// What the drivers and the kit's own tests reach of a form beyond its public face: its widgets and
// the user's closing of its window.
struct KitAccess {
    static QWidget* Window(const ui::Form& f) { return f.Window(); }
    static QWidget* ClientWidget(const ui::Form& f) { return f.ClientWidget(); }
    static void ShowTopLevel(ui::Form& f, bool modal) { f.ShowTopLevel(modal); }
    static void CloseByUser(ui::Form& f) { f.HandleCloseRequest(); }
};

// Shows a form (modeless) and lets it settle; the user then looks at it before typing (LookAtScreen).
void ShowForm(ui::Form* form);
// The user takes in what the screen shows before typing on: the clock of the user's input moves on
// past the time a window that just came up takes no key (whether the clock runs by hand or not).
void LookAtScreen();
// Shows an empty main window for screens that open side by side in it, as in the program, and
// makes it the main window.
void ShowMainWindowHost();
// Processes pending events and destroys the screens unloaded meanwhile.
void Settle();
// Puts the cursor into the control as a click into it does (the control left runs Validate and LostFocus).
void Focus(ui::Control* control);
// Types text key by key into the control (the cursor is put there first): "\b" is Backspace,
// "\r" or "\n" Enter, "\t" Tab; other characters are typed as they are.
void Type(ui::Control* control, const QString& text);
// Types keys ahead, while the program is still busy with what the user did before (a leave step,
// a save): the keys wait in the window system's queue, stamped with the moment they were typed
// (now), and each goes to the control that has the cursor at the first moment the program takes
// the user's input again, as the window system delivers it. Queue the keys, then act (a Tab, a
// click): they arrive during or after that action. "\t" is Tab, "\r" Enter, "\b" Backspace.
void TypeAhead(const QString& keys);
// Types keys ahead as a typist does, on the clock run by hand (ui::SetManualClock): the first
// firstAfterMs after the last key queued (or now), then one every msPerKey; each arrives the
// moment it is typed, the clock moved on to it, and never before the program takes input. Keys as
// SendCharKey takes them.
void TypeAheadTimed(const QString& keys, int msPerKey, int firstAfterMs = 0);
// How many keys typed ahead are still waiting (Settle delivers them where the program lets it).
int KeysTypedAheadWaiting();
// Presses and releases the key of a character as the user types it ("\b" Backspace, "\r" Enter,
// "\t" Tab, "\x1b" Esc) in the widget, stamped with the moment it was typed (0: now).
void SendCharKey(QWidget* target, QChar c, quint64 typedAt = 0);
// Presses and releases a key (a vbKey code, with vbShiftMask/vbCtrlMask/vbAltMask) in the control.
void PressKey(ui::Control* control, int keyCode, int shift = 0);
// Presses and releases a key where the cursor is now, as the window system delivers it (to the
// widget that has the focus, whichever window that is); fails the test when no widget has it.
void PressKeyAtCursor(int keyCode, int shift = 0);
// Puts text on the clipboard and presses Ctrl+V in the control.
void Paste(ui::Control* control, const QString& clipboardText);
// Puts text on the clipboard, right-clicks the box (which gives it the cursor) and chooses Paste
// from its context menu; fails the test when the menu offers no enabled Paste.
void PasteByMenu(ui::Control* box, const QString& clipboardText);
// QTest's mouse events carry a clock of their own: this brings it up to the kit's input clock, so
// that the kit reads the next QTest click as made now (the drivers call it before each).
void StampMouseNow();
// Clicks into the box with the left mouse button, as the user does: the press itself moves the
// cursor there (LostFocus/Validate of the control left, then GotFocus), then the editor handles
// the press and the release. Unlike Focus, what the press does to the box's selection shows.
void ClickInto(ui::Control* box);
// Leaves from for to, as clicking into to does.
void Leave(ui::Control* from, ui::Control* to);
// Presses Tab (or Shift+Tab) in the control that has the cursor on the control's form.
void Tab(ui::Control* from, bool forward = true);
// Clicks the control with the left mouse button (the cursor moves there first where it can rest).
// A text box is clicked as ClickInto does. A button, check box or option button gets the click the
// window system delivers: the press moves the cursor (the control left runs its leave steps, the
// window comes forward) before the button sees the press, and the release comes at the first
// moment the program takes the user's input again.
void Click(ui::Control* control);
void DoubleClick(ui::Control* control);
// Clicks a screen's button twice in quick succession: the second click comes as soon as the first
// lets events through (a pause in its handler, or the settling after it), when the screen is still
// the loaded one and the button enabled then. Returns how many second clicks were made (0 or 1).
template <class Screen>
int ClickTwiceQuickly(Screen* screen, ui::Control* button)
{
    int again = 0;
    QObject scope; // a second click that has not come by the end is dropped with it
    QTimer::singleShot(0, &scope, [&] {
        if (ui::Forms::Find<Screen>() != screen || !button->Enabled())
            return;
        ++again;
        Click(button);
    });
    Click(button);
    return again;
}
// Clicks a cell of a grid, scrolled into view first.
void ClickCell(ui::Grid* grid, int row, int col);
// Picks an entry as the user clicking it in the list.
void Pick(ui::ComboBox* combo, int index);
void Pick(ui::ComboBox* combo, const QString& text);
void Pick(ui::ListBox* list, int index);
void Pick(ui::ListBox* list, const QString& text);
// Chooses a menu entry (fails the test when it or a menu above it is hidden or disabled).
void ChooseMenu(ui::MenuItem* item);

// A fixture for screen tests: scripted dialogs, pauses that take no time, and every screen
// unloaded at the end (boxes shown while unloading are not checked).
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;
    void TearDown() override;
    ScriptedDialogs dialogs;
};

} // namespace testing_support
