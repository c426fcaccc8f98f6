#include "forms/1094c/MonthlyGrid.h"
#include "forms/1094c/frm1094C.h"
#include "app/RequiredFields.h"
#include "app/ValueBoxes.h"
#include "platform/ui/Ui.h"
#include <iterator>

namespace {

const QString kMark = QStringLiteral("X");
constexpr int kFirst = frm1094C::kFirstPart3Line;
constexpr int kLast = frm1094C::kLastPart3Line;

} // namespace

QString NormalizedCount(const QString& text)
{
    if (text.isEmpty())
        return text;
    // One character other than 0 to 9, a blank or a minus sign included, sends the whole text back
    // untouched, so "0 7" keeps its zero.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return text;
    // Done on the text, so that ten nines (beyond any 32-bit count) stay as they are.
    int zeros = 0;
    // The bound stops one short of the end so that the last digit survives: for "0000" the count
    // ends at 3 and mid(3) leaves "0" instead of an empty text, which would read as no entry.
    while (zeros < text.size() - 1 && text[zeros] == QLatin1Char('0'))
        ++zeros;
    return text.mid(zeros);
}

// The columns in the screen's order: (a) yes, (a) no, (b), (c), (d), (e). Every box of a column
// gets the same rules; line 23 and the month lines differ only inside the rules.
const MonthlyGrid::ColumnRules MonthlyGrid::kRules[] = {
    {nullptr, &MonthlyGrid::CoverageClick, nullptr},
    {nullptr, &MonthlyGrid::CoverageClick, nullptr},
    {&MonthlyGrid::CountKey, nullptr, &MonthlyGrid::CountLeave},
    {&MonthlyGrid::CountKey, nullptr, &MonthlyGrid::CountLeave},
    {nullptr, &MonthlyGrid::GroupClick, &MonthlyGrid::GroupLeave},
    {&MonthlyGrid::ReliefKey, nullptr, &MonthlyGrid::ReliefLeave},
};

MonthlyGrid::MonthlyGrid(frm1094C& screen) : screen_(screen)
{
    // The column number is the index into the rule table, so a column added to the screen without
    // its row of rules stops the build here.
    static_assert(std::size(kRules) == frm1094C::kPart3Columns, "one set of rules per column");
    for (int column = 0; column < frm1094C::kPart3Columns; ++column) {
        const ColumnRules& rules = kRules[column];
        for (int line = kFirst; line <= kLast; ++line) {
            ui::TextBox* box = Box(line, column);
            box->OnGotFocus = [box] {
                box->SetSelStart(0);
                box->SetSelLength(int(box->Text().size()));
            };
            // The lambda copies the member pointer and the line and column, because the loop
            // variables are gone by the time a key is pressed.
            if (rules.key)
                box->OnKeyPress = [this, line, column, key = rules.key](int& k) { (this->*key)(line, column, k); };
            if (rules.click) {
                box->OnClick = [this, line, column, click = rules.click] { (this->*click)(line, column); };
                // A mark's keys are its click: Space or a typed X marks it as the click does, and
                // the click's rule (one of yes and no, nothing in a closed box) holds for keys too.
                app::MarkBoxKeys(box);
            }
            if (rules.leave)
                box->OnLostFocus = [this, line, column, leave = rules.leave] { (this->*leave)(line, column); };
        }
    }
}

ui::TextBox* MonthlyGrid::Box(int line, int column) const { return screen_.Part3Box(line, column); }
bool MonthlyGrid::Marked(int line, int column) const { return Box(line, column)->Text() == kMark; }
bool MonthlyGrid::HasValue(int line, int column) const { return !Box(line, column)->Text().isEmpty(); }

bool MonthlyGrid::AnyMonthValue(int column) const
{
    for (int line = kFirst + 1; line <= kLast; ++line)
        if (HasValue(line, column))
            return true;
    return false;
}

bool MonthlyGrid::Closed(int line, int column) const
{
    const bool allYear = line == kFirst;
    switch (column) {
    case frm1094C::ColYes:
    case frm1094C::ColNo:
        return !allYear && (Marked(kFirst, frm1094C::ColYes) || Marked(kFirst, frm1094C::ColNo));
    case frm1094C::ColB:
    case frm1094C::ColC:
        return allYear ? AnyMonthValue(column) : HasValue(kFirst, column);
    case frm1094C::ColD: {
        if (screen_.txt21No->Text() == kMark)
            return true;
        if (allYear)
            return screen_.txt21Yes->Text() == kMark && AnyMonthValue(column);
        return Marked(kFirst, column);
    }
    case frm1094C::ColE: {
        const QString relief = screen_.txt22C->Text();
        if (relief.isEmpty())
            return true;
        if (allYear)
            return relief == kMark && AnyMonthValue(column);
        return HasValue(kFirst, column);
    }
    default:
        return true;
    }
}

// ---- (a) ----------------------------------------------------------------------------------------

void MonthlyGrid::ClearPair(int line)
{
    Box(line, frm1094C::ColYes)->SetText(QString());
    Box(line, frm1094C::ColNo)->SetText(QString());
}

void MonthlyGrid::CoverageClick(int line, int column)
{
    ui::TextBox* box = Box(line, column);
    if (line == kFirst) {
        if (box->Text() == kMark) {
            box->SetText(QString());
            return;
        }
        for (int month = kFirst + 1; month <= kLast; ++month)
            if (Marked(month, frm1094C::ColYes) || Marked(month, frm1094C::ColNo))
                return;
        ClearPair(line);
        box->SetText(kMark);
        ui::DoEvents();
        return;
    }
    if (Closed(line, column))
        return;
    ClearPair(line);
    box->SetText(kMark);
}

// ---- (b), (c) -----------------------------------------------------------------------------------

void MonthlyGrid::CountKey(int line, int column, int& keyAscii)
{
    // Setting the key to 0 drops it, so the closed box keeps its text.
    if (Closed(line, column)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii != ui::kCharBack && keyAscii != ui::kCharTab && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

// Normalizing waits until the box is left, so that a zero typed in front of further digits is not
// taken away while the user is typing.
void MonthlyGrid::CountLeave(int line, int column)
{
    ui::TextBox* box = Box(line, column);
    box->SetText(NormalizedCount(box->Text()));
}

// ---- (d) ----------------------------------------------------------------------------------------

void MonthlyGrid::GroupClick(int line, int column)
{
    if (Closed(line, column))
        return;
    ui::TextBox* box = Box(line, column);
    if (box->Text().isEmpty())
        box->SetText(kMark);
    else if (box->Text() == kMark)
        box->SetText(QString());
}

void MonthlyGrid::GroupLeave(int line, int column)
{
    // A mark for all twelve months replaces the month marks.
    if (line != kFirst || !HasValue(kFirst, column))
        return;
    for (int month = kFirst + 1; month <= kLast; ++month)
        Box(month, column)->SetText(QString());
}

// ---- (e) ----------------------------------------------------------------------------------------

void MonthlyGrid::ReliefKey(int line, int column, int& keyAscii)
{
    if (Closed(line, column)) {
        keyAscii = 0;
        return;
    }
    // The shift of 32 turns a typed a (97) into A (65). Letters other than A and B pass here and
    // are refused when the box is left.
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

void MonthlyGrid::CodeABNotice()
{
    ui::MsgBox(QStringLiteral(" According to IRS instructions enter code A or B only."), ui::vbInformation + ui::vbOKOnly,
               QStringLiteral("1094-C"));
}

void MonthlyGrid::ReliefLeave(int line, int column)
{
    ui::TextBox* box = Box(line, column);
    const QString code = box->Text().toUpper();
    if (!code.isEmpty() && code != QLatin1String("A") && code != QLatin1String("B")) {
        CodeABNotice();
        box->SetText(QString());
        // Inside a leave the cursor comes back once the leave is over.
        app::CursorToRefused(box);
    }
    if (line == kFirst && (box->Text() == QLatin1String("A") || box->Text() == QLatin1String("B")))
        for (int month = kFirst + 1; month <= kLast; ++month)
            Box(month, column)->SetText(QString());
}

ui::TextBox* MonthlyGrid::FirstInvalidReliefCode() const
{
    for (int line = kFirst; line <= kLast; ++line) {
        ui::TextBox* box = Box(line, frm1094C::ColE);
        const QString code = box->Text().toUpper();
        if (!code.isEmpty() && code != QLatin1String("A") && code != QLatin1String("B"))
            return box;
    }
    return nullptr;
}
