#include "app/CoveredRow.h"
#include "app/FormJudge.h"
#include "app/RequiredFields.h"
#include "app/ValueBoxes.h"
#include "data/Conversions.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextBox.h"

namespace app {

namespace {

const QString kMark = QStringLiteral("X");
const QString kInvalidSsn = QStringLiteral("Please enter a valid SSN.");
const QString kInvalidBirthDate = QStringLiteral("Please enter a valid Date of birth - XX/XX/XXXX.");
const QString kYearTooLate = QStringLiteral("The year cannot be greater than current year.");
const QString kSsnOrBirthDate = QStringLiteral("Please enter the Date of birth if the SSN is blank.");

constexpr int kSsnLength = 11;
constexpr int kDateLength = 10;

// A cleaned SSN text that stands for a number: digits, with blanks around them at most.
bool IsNumberText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

const std::array<const char*, 12>& CoveredRow::MonthSuffixes()
{
    static const std::array<const char*, 12> suffixes = {"_JAN", "_FEB", "_MAR", "_APR", "_MAY", "_JUNE",
                                                         "_JULY", "_AUG", "_SEPT", "_OCT", "_NOV", "_DEC"};
    return suffixes;
}

CoveredRow::CoveredRow(ui::Container* page, CoveredRowOptions options) : options_(std::move(options))
{
    const QString name = options_.boxPrefix + QString::number(options_.line);
    for (int k = 0; k < 16; ++k) {
        auto* box = new ui::TextBox(page, name);
        box->SetIndex(k);
        box->Move(options_.lefts[size_t(k)], options_.top, options_.widths[size_t(k)], options_.height);
        box->SetMaxLength(k == 0 ? options_.nameLimit : k == 1 ? kSsnLength : k == 2 ? kDateLength : 1);
        box->SetPastesWhole(k == 1 || k == 2);
        box->SetFontName(options_.fontName);
        box->SetFontSize(options_.fontSize);
        if (k > 0)
            box->SetAlignment(ui::vbCenter);
        box->OnChange = [this] {
            if (options_.edited)
                options_.edited();
        };
        box->OnClick = [this, k] { Click(k); };
        if (k >= 3)
            MarkBoxKeys(box);
        else
            box->OnKeyPress = [this, k](int& keyAscii) { KeyPress(k, keyAscii); };
        box->OnGotFocus = [this, k] { GotFocus(k); };
        box->OnLostFocus = [this, k] { LostFocus(k); };
        boxes_[size_t(k)] = box;
    }
}

CoveredRow::~CoveredRow()
{
    for (ui::TextBox* box : boxes_) {
        box->OnChange = nullptr;
        box->OnKeyPress = nullptr;
        box->OnClick = nullptr;
        box->OnGotFocus = nullptr;
        box->OnLostFocus = nullptr;
    }
}

QString CoveredRow::Column(int index) const
{
    const QString stem = options_.columnPrefix + QString::number(options_.line);
    if (index >= 0 && index <= 3)
        return stem + QChar(QLatin1Char(char('A' + index)));
    return stem + QString::fromLatin1(MonthSuffixes().at(size_t(index - 4)));
}

std::optional<ValueKind> CoveredRow::KindOf(int index)
{
    switch (index) {
    case 0:
        return ValueKind::Name;
    case 1:
        return ValueKind::Ssn;
    case 2:
        return ValueKind::BirthDate;
    default:
        return std::nullopt;
    }
}

std::optional<ValueKind> CoveredRow::KindOf(const ui::TextBox* box) const
{
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i] == box)
            return KindOf(int(i));
    return std::nullopt;
}

void CoveredRow::ClearCoverage()
{
    for (int k = 3; k < 16; ++k)
        boxes_[size_t(k)]->SetText(QString());
}

void CoveredRow::Clear()
{
    for (ui::TextBox* box : boxes_)
        box->SetText(QString());
}

bool CoveredRow::Active() const
{
    return (!options_.active || options_.active()) && !boxes_[0]->Text().isEmpty();
}

void CoveredRow::KeyPress(int index, int& keyAscii)
{
    if (index == 0) {
        // A sign the name rule refuses rather than drops ("&", "/", "\\") goes in as typed: the box's
        // leave step refuses the name in the rule's words, where a key dropped unseen would leave
        // the blanks around it doubled. The other signs the rule drops are dropped as typed.
        if (!IsNameKey(keyAscii) && (keyAscii <= 0 || keyAscii > 0xFFFF
                                     || ReadValue(ValueKind::Name, QStringLiteral("A%1A").arg(QChar(char16_t(keyAscii)))).taken))
            keyAscii = 0;
        return;
    }
    if (index < 1 || index > 2)
        return; // a mark box's keys run its click (MarkBoxKeys)
    if (options_.keysNeedName && boxes_[0]->Text().isEmpty())
        keyAscii = 0;

    // Backspace deletes; Ctrl+C, Ctrl+V and Ctrl+X copy, paste and cut as in every value box.
    // The text is laid out again at the next key, on leaving the box, or at the save.
    if (app::IsEditingKey(keyAscii))
        return;
    const QChar separator = index == 1 ? QLatin1Char('-') : QLatin1Char('/');
    // A date's dash is its slash, as the date reader takes "1-2-1980".
    if (index == 2 && keyAscii == '-')
        keyAscii = '/';
    if (keyAscii > 0 && keyAscii <= 0xFFFF && IsFormattedBoxKey(QChar(keyAscii), separator)) {
        ui::TextBox* box = boxes_[size_t(index)];
        const TypedText typed = index == 1 ? TypeIntoSsn(box->Text(), box->SelStart(), box->SelLength(), QChar(keyAscii))
                                           : TypeIntoDate(box->Text(), box->SelStart(), box->SelLength(), QChar(keyAscii));
        box->SetText(typed.text);
        box->SetSelStart(typed.caret);
        box->SetSelLength(0);
    }
    keyAscii = 0; // an accepted character reached the text above; any other is dropped
}

void CoveredRow::Click(int index)
{
    if (index < 3 || index > 15 || !Active())
        return;
    ui::TextBox* box = boxes_[size_t(index)];
    const QString text = box->Text();
    if (text == kMark) {
        box->SetText(QString());
        return;
    }
    if (!text.isEmpty())
        return; // a foreign text is left as it is
    if (index == 3)
        ClearCoverage();
    else
        boxes_[3]->SetText(QString());
    box->SetText(kMark);
}

void CoveredRow::GotFocus(int index)
{
    if (index < 0 || index > 15)
        return;
    ui::TextBox* box = boxes_[size_t(index)];
    box->SetSelStart(0);
    box->SetSelLength(int(box->Text().size()));
}

void CoveredRow::LostFocus(int index)
{
    if ((index != 1 && index != 2) || !Active())
        return;
    if (index == 1)
        CheckSsn();
    else
        CheckBirthDate();
}

bool CoveredRow::ReadForSave()
{
    if (!Active())
        return true;
    for (int index : {1, 2}) {
        const QString text = boxes_[size_t(index)]->Text();
        if (text.isEmpty())
            continue;
        // A value in its reader's layout is what its leave step left: a load or an unchanged
        // save never runs the line's SSN-or-date rule on it again.
        const ValueReading r = index == 1 ? ReadCoveredSsn(text) : ReadValue(ValueKind::BirthDate, text);
        if (r.taken && r.shown == text)
            continue;
        if (!(index == 1 ? CheckSsn() : CheckBirthDate()))
            return false;
    }
    return true;
}

bool CoveredRow::CheckSsn()
{
    ui::TextBox* ssn = boxes_[1];
    const QString text = ssn->Text();
    if (text.isEmpty())
        return true;
    QString cleaned = text;
    cleaned.remove(QLatin1Char('-'));
    cleaned = TrimWhiteSpace(cleaned);
    // Dashes (and blanks) alone hold nothing of an SSN: the box is emptied without a word.
    if (cleaned.isEmpty()) {
        ssn->SetText(QString());
        return true;
    }
    // The covered individual's SSN rule, as the save, the imports and the e-file read it.
    const ValueReading r = ReadCoveredSsn(text);
    if (r.taken) {
        if (text != r.shown)
            ssn->SetText(r.shown);
        KeepSsnOrBirthDate();
        return true;
    }
    // "APPLIED FOR" (a holder's stand-in for an SSN) says why it is none.
    if (IsAppliedFor(text)) {
        ui::MsgBox(kInvalidSsn + QStringLiteral("  ") + r.reason + QLatin1Char('.'), ui::vbCritical + ui::vbOKOnly,
                   QStringLiteral("Invalid SSN"));
        CursorToRefused(ssn);
        return false;
    }
    const bool digits = IsNumberText(cleaned);
    const QString laidOut = digits ? FormatSsn(cleaned) : QString();
    if (digits && cleaned.size() == 9 && (TrimWhiteSpace(text) == cleaned || TrimWhiteSpace(text) == laidOut)) {
        // Nine digits the IRS never issues: shown in the layout and refused with the list of why.
        if (text != laidOut)
            ssn->SetText(laidOut);
        ShowInvalidSsnMessage();
        CursorToRefused(ssn);
        return false;
    }
    // Not nine digits in the layout: refused as written, never cut to another SSN. Too few digits
    // are laid out as far as they go ("12345" shows 123-45-).
    if (digits && cleaned.size() < 9 && text != laidOut)
        ssn->SetText(laidOut);
    ui::MsgBox(kInvalidSsn, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Invalid SSN"));
    // A number of the wrong length still gives way to the date-of-birth rule.
    if (CursorToRefused(ssn) && digits)
        KeepSsnOrBirthDate();
    return false;
}

bool CoveredRow::CheckBirthDate()
{
    ui::TextBox* birth = boxes_[2];
    if (birth->Text().isEmpty())
        return true;
    // The table's reader of a date of birth, as the save, the imports and the e-file read it.
    const ValueReading r = ReadValue(ValueKind::BirthDate, birth->Text());
    if (r.taken) {
        if (birth->Text() != r.shown)
            birth->SetText(r.shown);
        KeepSsnOrBirthDate();
        return true;
    }
    switch (r.refusal) {
    case ValueRefusal::AboveRange:
        ui::MsgBox(kYearTooLate, ui::vbInformation + ui::vbOKOnly, options_.title);
        break;
    case ValueRefusal::BelowRange:
        ui::MsgBox(kInvalidBirthDate, ui::vbInformation + ui::vbOKOnly, options_.title);
        break;
    default:
        // Says why: a date written year first ("1980-01-02") is read month first nowhere.
        ui::MsgBox(kInvalidBirthDate + QStringLiteral("\n\n") + r.reason + QLatin1Char('.'), ui::vbCritical + ui::vbOKOnly,
                   options_.title);
        break;
    }
    CursorToRefused(birth);
    return false;
}

void CoveredRow::KeepSsnOrBirthDate()
{
    if (boxes_[1]->Text().isEmpty() || boxes_[2]->Text().isEmpty())
        return;
    ui::MsgBox(kSsnOrBirthDate, ui::vbInformation + ui::vbOKOnly, options_.title);
    boxes_[2]->SetText(QString());
}

} // namespace app
