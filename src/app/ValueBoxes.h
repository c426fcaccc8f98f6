// The boxes of an entry screen that hold a value of one of the program's kinds (state, ZIP code,
// telephone, date of birth, ...), each with the reader of its kind (data/ValueRules.h) and its own
// message. One list drives the box's leave step and the screen's save, so that a value typed or
// pasted and saved without leaving its box is judged exactly as one left: a value the reader takes
// is shown and stored in the reader's layout ("oh" becomes OH, "2134" 02134); a value it refuses
// shows the box's message, the cursor goes back into the box, and nothing is stored.
//
// A box of text with no kind of its own (a company's name, a contact, the 1094-C government
// entity's name) goes through the entry step alone (EnteredText, data/ValueRules.h), when left and
// at the save alike: what it shows once left is what is stored.
#pragma once
#include "data/ValueRules.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class ComboBox;
class Control;
class TextBox;
}

namespace app {

struct ValueBox {
    ui::TextBox* box = nullptr;
    ValueKind kind = ValueKind::Street;
    QString message;                 // the box's own message when its value is refused
    QString title;                   // the message box's title
    int icon = 0;                    // vbCritical, vbInformation, ... (0: vbCritical)
    // Whether the rule judges the box now (a foreign filer's state, a box of a part the form does
    // not use); null: always.
    std::function<bool()> judged;
    // Brings the box's page to the front before the cursor goes back into it; null: none.
    std::function<void()> showPage;
    // An empty box is refused at the save (with message) when this says so; null: never.
    std::function<bool()> required;
    // Appends the reader's reason to the message ("Please enter a valid date ... mm/dd/yyyy").
    bool withReason = false;
    // A text the reader takes but lays out as nothing (a name of symbols alone, "?", "$$") is
    // refused with message, as no value given: the box keeps it for the user to mend. false: it is
    // taken, and the box emptied.
    bool emptiedRefused = false;
    // The box's own text read before its kind's reader (a placeholder such as "ZIP" read as none).
    std::function<QString(const QString&)> text;
    // Shows the box's own message for a refused reading, in place of message, title and icon (a
    // box with one message for a wrong count of digits and another for a number the IRS never
    // gives); the cursor then goes back into the box as for any refusal. null: message.
    std::function<void(const ValueReading&)> refuse;
    // A text of no kind: the entry step alone, never refused (kind and the messages unused).
    bool entryOnly = false;
    // A rule beside the kind's for a value its reader takes (a territory's address given another
    // state): why the stored layout is refused, shown as the message with the box's title and
    // icon; empty where it is taken. null: none.
    std::function<QString(const QString& stored)> refusedBeside;
    // The most characters the box's value may hold as the reader lays it out, where the form has
    // room for no more (a covered individual's name in its printed column); a longer one, loaded
    // from a file or a stored row, is refused with the length in the reason. 0: the reader's own.
    int most = 0;
};

// The entry step on a box of text with no kind: the box shows EnteredText of its text where that
// differs (a locked box, which the user cannot change, is left as it is). Every screen's save
// stores such a box's text through here, and its leave step is the same (EnterTextWhenLeft).
void EnterText(ui::TextBox* box);
// The same for the edit part of a combo box (a state box the user may type or paste into).
void EnterText(ui::ComboBox* box);

// The text of a box or a list box; the empty text for any other control.
QString BoxText(const ui::Control* c);
// Puts the text into a box or a list box; any other control is left as it is.
void SetBoxText(ui::Control* c, const QString& text);
// Runs EnterText when the box is left, after any leave handler the box has already.
void EnterTextWhenLeft(ui::TextBox* box);

// Reads one box by its kind. Taken: the box shows the reader's layout, true. Refused: the box's
// message, the cursor back in the box (its page brought to the front), false. A box the rule does
// not judge now is taken as it is. With atSave, an empty required box is refused too.
bool ReadValueBox(const ValueBox& vb, bool atSave = false);

// A screen's own message for a refused value with the reader's reason after it, as a box with
// withReason shows it ("Please complete employee's telephone number." and why).
QString MessageWithReason(const QString& message, const ValueReading& reading);

// Whether a key is one the box's own editing handles whatever its typing rule: Backspace and the
// clipboard keys Ctrl+C, Ctrl+V and Ctrl+X. A typing rule that drops every key but its kind's
// characters lets these through, so that a value can be pasted whole (the leave step reads it).
bool IsEditingKey(int keyAscii);

// A key typed into a telephone box: digits and the signs of the layout ("(", ")", "-", ".", the
// blank) are laid out as typed while the text is ten digits; a "+" and digits beyond the ten go in
// as typed, for its kind's reader to read whole when the box is left ("+1 614 555 0100",
// "16145550100"). Letters and other signs are dropped. Editing keys are left to the box. A key
// is read by the entry step first (EnteredKey): a full-width digit is the digit, an en dash a dash,
// as they are when pasted; so too in TypeFormattedKey.
void TypePhoneKey(ui::TextBox* box, int& keyAscii);

// A key typed into an EIN, SSN or ZIP code box: digits and the dash are laid out as typed by the
// kind's layout (EIN "12-3456789", SSN "234-56-7890", ZIP "02134-1234"); every other key but an
// editing key is dropped. Kind is Ein, Ssn or Zip.
void TypeFormattedKey(ui::TextBox* box, int& keyAscii, ValueKind kind);

// A mark box of a paper form: a one-character box that holds "X" or nothing, set (and mostly
// cleared) by its click, which also brings what depends on the mark (opens the lines it governs,
// clears the boxes it excludes, shows its notice). The keyboard reaches that same click: Space
// runs it (a mark put on or taken off, as a click does), a typed X runs it while the box is empty.
// Delete takes a mark off: through the click where the click takes it off, else (a click that only
// sets the mark: CORRECTED of the 1095-C, a line-21 answer) by emptying the box, so that no key
// ever leaves a mark the user cannot remove. Every other key is dropped, Backspace and a blank
// included, so that no other character is ever stored in the box. Call it once the box's OnClick
// is set; a box whose click does nothing now (a line not yet named, a part closed) takes no mark
// by keys.
void MarkBoxKeys(ui::TextBox* box);

// A mark box whose click does something else than mark it (VOID asks to delete the form, the
// 1095-B's CORRECTED wipes Parts II to IV): a typed X puts the mark into the empty box without the
// click, and Delete takes it off. Every other key is dropped.
void TypedMarkKeys(ui::TextBox* box);

class ValueBoxes {
public:
    // Adds a box to the list; with onLeave its leave step reads it (after any leave handler the
    // box has already).
    void Add(ValueBox vb, bool onLeave = true);
    // Adds a box of text with no kind: the entry step when left and at the save.
    void AddText(ui::TextBox* box);
    // The save's step: every box in the list's order; false at the first one refused.
    bool ReadAll() const;
    // The entry step on the list's texts of no kind alone, for a save that checks one of them
    // (a required contact) before it reads the rest.
    void EnterTexts() const;
    const std::vector<ValueBox>& Boxes() const { return boxes_; }
    // The entry of a box, or null.
    const ValueBox* Find(const ui::TextBox* box) const;
    // The kind of a box of a kind; nothing for a text of no kind or a box not in the list.
    std::optional<ValueKind> KindOf(const ui::Control* box) const;
    // The boxes of a kind (not the texts of no kind), in the list's order.
    std::vector<ui::Control*> KindBoxes() const;

private:
    std::vector<ValueBox> boxes_;
};

} // namespace app
