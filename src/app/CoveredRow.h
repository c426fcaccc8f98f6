// One covered-individual line of a health-coverage form: sixteen boxes side by side (0 the name,
// 1 the SSN, 2 the date of birth, 3 covered all 12 months, 4 to 15 the marks of January to
// December), with the line's own rules: the name rule's key filter (IsNameKey), the as-you-type
// layout of the SSN and the date of birth, the whole text selected on entry, the month marks set
// and cleared by a click or its keys (Space, a typed X: MarkBoxKeys), and the checks of the SSN and the date of birth when their box is left. Backspace and the
// clipboard keys work in the SSN and date-of-birth boxes as in every value box: a pasted text goes
// in whole, and its box's leave step, or the screen's save when it was never left, reads it.
//
// A screen makes one row per line and tells it what differs between its lines and forms through
// CoveredRowOptions; what the row needs of the screen (whether a company is chosen, what an edit
// means) comes through the options' functions. The row keeps no state of its own: every rule reads
// the boxes as they stand.
#pragma once
#include "data/Conversions.h"
#include "data/ValueRules.h"
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace ui {
class Container;
class TextBox;
}

namespace app {

struct CoveredRowOptions {
    int line = 0;                     // the form's line number: names the boxes ("txt17") and the columns
    QString boxPrefix = QStringLiteral("txt");
    QString columnPrefix;             // "PART3_": the columns are PART3_17A ... PART3_17_DEC
    QString table;                    // the table that stores the line
    int nameLimit = 28;               // the name box's typing limit (0: none)
    // While the name box is empty, boxes 1 and 2 take no key at all (Backspace included); the marks
    // take none while the line has no name in any case, as their click does nothing then.
    bool keysNeedName = true;
    QString title;                    // title of the leave checks' messages

    // Placement in twips within the container: the top of the line, each box's left and width.
    int top = 0;
    int height = 330;
    std::array<int, 16> lefts{};
    std::array<int, 16> widths{};
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9;

    // Whether the clicks and the leave checks act: a company is chosen.
    std::function<bool()> active;
    // A box of the line changed (typed, set by a rule, loaded or cleared).
    std::function<void()> edited;
};

class CoveredRow {
public:
    // The month suffixes of the columns of boxes 4 to 15.
    static const std::array<const char*, 12>& MonthSuffixes();

    CoveredRow(ui::Container* page, CoveredRowOptions options);
    // The boxes belong to their form and stay; they stop calling the row.
    ~CoveredRow();
    CoveredRow(const CoveredRow&) = delete;
    CoveredRow& operator=(const CoveredRow&) = delete;

    const CoveredRowOptions& Options() const { return options_; }
    int LineNumber() const { return options_.line; }
    ui::TextBox* operator[](int index) const { return boxes_.at(size_t(index)); }
    ui::TextBox* Name() const { return boxes_[0]; }
    ui::TextBox* Ssn() const { return boxes_[1]; }
    ui::TextBox* BirthDate() const { return boxes_[2]; }
    ui::TextBox* AllYear() const { return boxes_[3]; }
    auto begin() const { return boxes_.begin(); }
    auto end() const { return boxes_.end(); }
    static constexpr int size() { return 16; }

    // The column behind box index: PART3_17A, PART3_17B, PART3_17C, PART3_17D, PART3_17_JAN ...
    QString Column(int index) const;
    // The kind of the value box index holds (the name, the SSN, the date of birth); the marks have
    // none. Kind-less where the box is not one of the line's.
    static std::optional<ValueKind> KindOf(int index);
    std::optional<ValueKind> KindOf(const ui::TextBox* box) const;

    // Blanks the all-12-months mark and the twelve month marks, in that order.
    void ClearCoverage();
    // Blanks all sixteen boxes.
    void Clear();

    // The rules, as the boxes' events run them (public for the screens that reach a line directly).
    // KeyPress serves boxes 0 to 2; the marks' keys run Click.
    void KeyPress(int index, int& keyAscii);
    void Click(int index);
    void GotFocus(int index);
    void LostFocus(int index);

    // The save's step for the SSN and the date of birth of a named line: a text that is not yet
    // what its reader takes in its layout (pasted, or typed and never left) is put through the
    // box's leave check, so that a box saved without leaving it is judged exactly as one left.
    // False when a box is refused (its message shown, the cursor back in it).
    bool ReadForSave();

private:
    bool Active() const;
    // Both true when the box is taken (laid out, or emptied without a word) or not judged;
    // false when refused with the cursor sent back into the box.
    bool CheckSsn();
    bool CheckBirthDate();
    // A line keeps a date of birth only while it has no SSN.
    void KeepSsnOrBirthDate();

    CoveredRowOptions options_;
    std::array<ui::TextBox*, 16> boxes_{};
};

} // namespace app
