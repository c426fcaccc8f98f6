/*
 * Turns a count of full-time employees and a year's part-time hours into one number of full-time
 * equivalents. Two picture boxes serve as the pages of one window, the calculator and the result,
 * and trade places. Typed keys are filtered, a box's text is regrouped with commas when it loses
 * focus, and Calculate reads both boxes back through FigureOf. The result label is filled before
 * its page is brought in.
 */
#include "help/frmFTE.h"
#include "help/HelpScreenParts.h"
#include "data/Services.h"
#include <limits>

frmFTE* frmFTEForm() { return ui::Forms::Get<frmFTE>(); }

namespace {
// Left positions of the two pages: 60 is in view, while 7500 lies beyond the client width of 7215,
// out of sight.
constexpr int kShown = 60, kParked = 7500;
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

ui::Label* PageLabel(ui::Container* page, const QString& name, const QString& caption, int left, int top, int width,
                     int height, const QFont& font, bool centred = false)
{
    auto* l = new ui::Label(page, name, caption);
    l->SetUseMnemonic(false);
    l->SetWordWrap(true);
    l->SetFont(font);
    if (centred)
        l->SetAlignment(ui::vbCenter);
    l->Move(left, top, width, height);
    return l;
}
} // namespace

// Reads digits from the left, skipping commas, and stops at the first other character: "1,440"
// gives 1440, "12.9" gives 12, "abc" gives 0. A minus sign stops it too, so the result is never
// negative.
std::int64_t frmFTE::FigureOf(const QString& text)
{
    std::int64_t value = 0;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(','))
            continue;
        // QChar::isDigit also accepts decimal digits of other scripts; subtracting '0' from those
        // would give a wrong value, so they end the number.
        if (!ch.isDigit() || ch.unicode() > 127)
            break;
        const int digit = ch.unicode() - '0';
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580 a further 7 still fits exactly, while an 8 returns the largest value.
        if (value > (kLargest - digit) / 10)
            return kLargest;
        value = value * 10 + digit;
    }
    return value;
}

// For 45 employees and 10,000 hours the result is 45 + 6 = 51; 1439 hours add nothing. Both
// arguments must be zero or more, as FigureOf delivers them.
std::int64_t frmFTE::FullTimeEquivalents(std::int64_t fullTime, std::int64_t partTimeHours)
{
    const std::int64_t fromHours = partTimeHours / 1440;
    // Compares with the room left instead of adding first, so the sum cannot overflow; a sum too
    // large becomes the largest value.
    return fullTime > kLargest - fromHours ? kLargest : fullTime + fromHours;
}

// Works on the number and not on the characters, so "007" becomes "7" and text that is already
// grouped comes out the same.
QString frmFTE::Formatted(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString digits = QString::number(FigureOf(text));
    QString out;
    for (int i = 0; i < int(digits.size()); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before index 1 and index 4, giving 1,234,567. The test on i keeps 123456 from starting
        // with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

frmFTE::frmFTE() : ui::Form(QStringLiteral("frmFTE"))
{
    SetCaption(QStringLiteral("FTE Calculator"));
    SetBorderStyle(ui::vbFixedDialog);
    SetClientSize(7215, 6510);
    const QFont bold9 = help::Arial(9, true);

    picCalculator = new ui::PictureBox(this, QStringLiteral("picCalculator"));
    picCalculator->SetBorderStyle(0);
    picCalculator->Move(kShown, 120, 7095, 6300);
    picFTE = new ui::PictureBox(this, QStringLiteral("picFTE"));
    picFTE->SetBorderStyle(0);
    picFTE->Move(kParked, 120, 7095, 6300);

    lblFTE = PageLabel(picCalculator, QStringLiteral("lblFTE"),
                       QStringLiteral("Use this full-time equivalent employee (FTE) calculator to calculate the number of FTEs you have. "
                                      "This will also determine if you qualify as an Applicable Large Employer (ALE) and make sure your "
                                      "file correctly to meet the IRS requirements."),
                       300, 200, 6500, 1000, help::Arial(9.75));
    Label2 = PageLabel(picCalculator, QStringLiteral("Label2"), QStringLiteral("Enter the number of full-time employees:"), 300,
                       1350, 4950, 255, bold9);
    Label2->SetWordWrap(false);
    txtFullTime = new ui::TextBox(picCalculator, QStringLiteral("txtFullTime"));
    txtFullTime->SetAlignment(ui::vbCenter);
    txtFullTime->SetFont(bold9);
    txtFullTime->Move(5300, 1300, 1500, 375);
    lblFullTime = PageLabel(picCalculator, QStringLiteral("lblFullTime"),
                            QStringLiteral("Note:  Full-time is considered an employee who works 30 or more hours per week for more than 120 days in a year."),
                            300, 1700, 4900, 760, bold9);
    Label4 = PageLabel(picCalculator, QStringLiteral("Label4"), QStringLiteral("Enter the hours worked by part-time employees: "),
                       300, 2520, 4950, 255, bold9);
    Label4->SetWordWrap(false);
    txtPartTime = new ui::TextBox(picCalculator, QStringLiteral("txtPartTime"));
    txtPartTime->SetAlignment(ui::vbCenter);
    txtPartTime->SetFont(bold9);
    txtPartTime->Move(5300, 2470, 1500, 375);
    lblPartTime = PageLabel(picCalculator, QStringLiteral("lblPartTime"),
                            QStringLiteral("Enter the number of hours worked by part-time employees during the calendar year (do not include "
                                           "hours worked by seasonal employees who have worked 120 days or less during the year.)"),
                            300, 2800, 4900, 900, help::Arial(9));
    Label1 = PageLabel(picCalculator, QStringLiteral("Label1"),
                       QStringLiteral("Note:  Part-time employees are those who worked on avereage less than 30 hours per week, but more than 120 days per year."),
                       300, 3800, 4900, 700, bold9);
    cmdClear = new ui::CommandButton(picCalculator, QStringLiteral("cmdClear"), QStringLiteral("Clear Fields"));
    cmdClear->Move(1320, 4800, 1695, 405);
    cmdCalculate = new ui::CommandButton(picCalculator, QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"));
    cmdCalculate->Move(3600, 4800, 1695, 405);
    lblNote = PageLabel(picCalculator, QStringLiteral("lblNote"),
                        QStringLiteral("Note:  If the total number for either full-time employees or the number of hours worked by part-time "
                                       "employees isn't a whole number, round the number down to the nearest whole number."),
                        200, 5500, 6705, 750, help::Arial(9.75));
    txtFullTime->SetTabIndex(0);
    txtPartTime->SetTabIndex(1);
    cmdClear->SetTabIndex(2);
    cmdCalculate->SetTabIndex(3);

    Label3 = PageLabel(picFTE, QStringLiteral("Label3"), QStringLiteral("You have"), 2640, 960, 1935, 375, help::Arial(14.25, true), true);
    lblEmployees = PageLabel(picFTE, QStringLiteral("lblEmployees"), QString(), 2760, 1560, 1695, 400, help::Arial(12, true), true);
    Label5 = PageLabel(picFTE, QStringLiteral("Label5"), QStringLiteral("full-time equivalent employees"), 1440, 2200, 4215, 375,
                       help::Arial(12, true), true);
    cmdBack = new ui::CommandButton(picFTE, QStringLiteral("cmdBack"), QStringLiteral("Back to Calculator"));
    cmdBack->Move(1800, 3360, 2175, 405);
    cmdClose = new ui::CommandButton(picFTE, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->Move(4200, 3360, 1200, 405);

    OnLoad = [this] { Form_Load(); };
    cmdCalculate->OnClick = [this] { cmdCalculate_Click(); };
    cmdClear->OnClick = [this] { cmdClear_Click(); };
    cmdBack->OnClick = [this] { ShowCalculatorPage(); };
    cmdClose->OnClick = [this] { Unload(); };
    // Both boxes behave alike: entering one selects its text, so that typing replaces it, and
    // leaving one groups its digits.
    for (ui::TextBox* box : {txtFullTime, txtPartTime}) {
        box->OnGotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(int(box->Text().size()));
        };
        box->OnKeyPress = [this](int& keyAscii) { FilterDigits(keyAscii); };
        box->OnLostFocus = [box] { box->SetText(Formatted(box->Text())); };
    }
}

void frmFTE::Form_Load()
{
    CenterInMainWindow(*this);
    ShowCalculatorPage();
}

// Sets visibility and position of both pages together, so it gives the same picture whichever page
// was showing. ShowResultPage is its mirror image.
void frmFTE::ShowCalculatorPage()
{
    picCalculator->SetVisible(true);
    picFTE->SetVisible(false);
    picCalculator->SetLeft(kShown);
    picFTE->SetLeft(kParked);
}

void frmFTE::ShowResultPage()
{
    picCalculator->SetVisible(false);
    picFTE->SetVisible(true);
    picCalculator->SetLeft(kParked);
    picFTE->SetLeft(kShown);
}

// Lets digits, Backspace and Tab through and sets any other key to 0, which drops it. A comma
// cannot be typed either; the commas come from Formatted.
void frmFTE::FilterDigits(int& keyAscii)
{
    if (keyAscii == ui::kCharBack || keyAscii == ui::kCharTab || (keyAscii >= '0' && keyAscii <= '9'))
        return;
    keyAscii = 0;
}

void frmFTE::cmdCalculate_Click()
{
    if (txtFullTime->Text().isEmpty())
        txtFullTime->SetText(QStringLiteral("0"));
    if (txtPartTime->Text().isEmpty())
        txtPartTime->SetText(QStringLiteral("0"));
    const std::int64_t f = FigureOf(txtFullTime->Text());
    const std::int64_t p = FigureOf(txtPartTime->Text());
    // Two zeros count as no input, and the calculator page stays. One figure is enough: 0
    // employees with 1000 hours passes and shows 0.
    if (f == 0 && p == 0) {
        ui::MsgBox(QStringLiteral("Please enter number of full-time employees ") + QStringLiteral("\n")
                       + QStringLiteral("and/or hours worked by part-time employees."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("FTE Calculator"));
        return;
    }
    lblEmployees->SetCaption(QString::number(FullTimeEquivalents(f, p)));
    ShowResultPage();
}

// Empties the result along with the input. The boxes stay empty when they lose focus, because
// Formatted returns an empty text unchanged.
void frmFTE::cmdClear_Click()
{
    txtFullTime->SetText(QString());
    txtPartTime->SetText(QString());
    lblEmployees->SetCaption(QString());
}
