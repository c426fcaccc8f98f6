// The required fields of an entry screen, as one list that drives both the blink that shows the
// user what is missing and the ordered checks before a save: each field has its control, the test
// that says it is missing, the message, the icon and the box the cursor goes to. And the one way
// every entry screen refuses a value: the message, then the cursor in the box the words name.
#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ui {
class Control;
class Panel;
}

namespace app {

struct RequiredField {
    RequiredField(ui::Control* control, std::function<bool()> missing, QString message = QString(), int icon = 0,
                  ui::Control* focus = nullptr)
        : control(control), missing(std::move(missing)), message(std::move(message)), icon(icon), focus(focus)
    {
    }
    ui::Control* control = nullptr;      // the box that blinks
    std::function<bool()> missing;       // true while the field still needs a value
    QString message;                     // the save check's message; empty: the field only blinks
    int icon = 0;                        // vbInformation, vbCritical, ...
    ui::Control* focus = nullptr;        // where the cursor goes; null: the control
};

// After a refusal's message: the cursor goes into the box the message names (putting it there brings
// the box's page forward) and the box's text is selected, so that the next key typed replaces what
// was refused. Called inside a leave handler, the cursor moves when the handler returns and the text
// is selected then. False where the box cannot take the cursor now (hidden, disabled, a window gone).
bool CursorToRefused(ui::Control* box);
// A refusal: the message (OK alone, with icon, titled title), then the cursor into box as
// CursorToRefused puts it there; a null box leaves the cursor where it is. Returns false, for a
// check to return it.
bool Refuse(const QString& message, int icon, const QString& title, ui::Control* box);

// Alternates the blink phase shared by the screens' timers: true on the ticks that light up.
bool ToggleBlinkPhase();

class RequiredFields {
public:
    std::vector<RequiredField> fields;
    // Further controls put back to the window colour when the blink goes off.
    std::vector<ui::Control*> alsoRestored;
    // Blinks the first missing field red on a lighting tick; with none missing, the status
    // control's text turns red when it shows one of doneTexts. Off ticks restore the colours.
    void Blink(bool lit, ui::Panel* status, const QStringList& doneTexts) const;
    // The save checks in order: the first missing field with a message is refused (titled title),
    // the cursor in its box, and false is returned.
    bool Check(const QString& title) const;
    // The first missing field, or null.
    const RequiredField* FirstMissing() const;
};

QColor BlinkColour();        // red
QColor BoxColour();          // a box's normal background
QColor TextColour();         // normal text

// The unsaved-edits question of the entry screens (AskToKeepUnsavedData of app/UnsavedEntries.h),
// titled with the screen's subject: true when the user answers Yes (stays to save).
bool AskUnsavedData(const QString& title);

} // namespace app

// The blink step as the screens' timers call it: phase -1 sets gBlinkPhase to 0 and lights up;
// phase 0 sets gBlinkPhase to -1; any other phase changes nothing.
bool ToggleBlink(short& phase);
