#include "import/RequiredValues.h"
#include "employees/EmployeeRules.h"
#include "forms/1095b/mod1095B.h"
#include "forms/1095c/mod1095C.h"
#include "data/StreetLines.h"
#include "data/TextRoutines.h"
#include "import/ImportRules.h"
#include "import/StagingCopy.h"
#include "import/StagingPasses.h"
#include "platform/ui/Events.h"
#include "platform/workbook/Workbook.h"
#include <algorithm>
#include <functional>

using namespace import_staging;

namespace import_checks {

namespace {

const QString kRecipientColumns[] = {QStringLiteral("R_SSN"),  QStringLiteral("R_FNAME"), QStringLiteral("R_LNAME"),
                                     QStringLiteral("R_ADDR"), QStringLiteral("R_CITY"),  QStringLiteral("R_STATE"),
                                     QStringLiteral("R_POSTALCODE")};

// The messages a staged row earns. Each finding is recorded under the row's SSN (or the row
// alone) with a code that names its message, since a message is longer than a code may be.
ImportStepResult RecordMessages(ErrorList& list, const QStringList& columns, const QString& where, bool byRowAlone,
                                const std::function<QStringList(const StagedRow&)>& messagesOf)
{
    ImportStepResult r = list.StartPass();
    if (!r.ok)
        return r;
    std::vector<StagedRow> rows;
    QString error;
    if (!ReadStagedRows(list.StagingTable(), columns, where, columns.first(), rows, &error))
        return ImportStepResult::Failed(QStringLiteral("The required values could not be read: ") + error);
    QStringList messages;
    for (const StagedRow& row : rows) {
        for (const QString& message : messagesOf(row)) {
            qsizetype index = messages.indexOf(message);
            if (index < 0) {
                index = messages.size();
                messages << message;
            }
            r = list.Record(row.rowid, byRowAlone ? QString() : row[0], QStringLiteral("Required%1").arg(index),
                            QStringLiteral("Record Missing Value"));
            if (!r.ok)
                return r;
        }
    }
    ui::DoEvents();
    return list.List(ErrorList::Notes::InListing, [&messages](const QString& code) {
        return messages.value(code.mid(int(qstrlen("Required"))).toInt());
    });
}

// The recipient as the employee screen requires an employee of a tax form: names (given, and
// without the characters the screen refuses in them), then the address as the commit stores it
// (state in capitals, a ZIP of four digits with its zero).
QStringList RecipientProblems(const StagedRow& row)
{
    QStringList problems;
    if (employee_rules::NamePartMissing(row[1]))
        problems << employee_rules::kFirstNameMissing;
    if (employee_rules::FullNameMissing(row[2], QString()))
        problems << employee_rules::kFullNameMissing;
    // The names as the commit stores them, judged as the screen judges a tax form's employee.
    const auto refused = [](const QString& part) {
        return employee_rules::HasRefusedNameCharacter(QuoteToApostrophe(import_rules::StoredName(part)));
    };
    if (refused(row[1]) || refused(row[2]))
        problems << employee_rules::kNameCharactersRefused;
    problems << employee_rules::UsAddressProblems(row[3].trimmed(), row[4].trimmed(), import_rules::LaidOut(::ValueKind::State, row[5]),
                                                  import_rules::PaddedZip(row[6].trimmed()));
    // An imported street is one line (the commit copies it into the employee's first line), so it
    // is at most the e-file's street line. A cell that held a spreadsheet error is listed for that.
    if (!wb::IsErrorValue(row[3]))
        if (const QString why = import_rules::RefusedBecause(::ValueKind::StreetLine, row[3]); !why.isEmpty())
            problems << why;
    return problems;
}

QString Upper(const QString& s) { return s.toUpper(); }

} // namespace

ImportStepResult CheckRequired1095C(ErrorList& list)
{
    QStringList columns(std::begin(kRecipientColumns), std::end(kRecipientColumns));
    const qsizetype codes = columns.size();
    for (const QString& stem : {QStringLiteral("CODE_14_"), QStringLiteral("AMT_15_"), QStringLiteral("CODE_16_")}) {
        columns << stem + QStringLiteral("ALL");
        for (const QString& m : MonthParts())
            columns << stem + m;
    }
    const qsizetype month = columns.size();
    columns << QStringLiteral("MONTH_START");
    const qsizetype coverage = columns.size();
    columns << QStringLiteral("PART3_COVERAGE");
    const qsizetype lines = columns.size();
    for (int line = 17; line <= 22; ++line) {
        const QString p = QStringLiteral("PART3_") + QString::number(line);
        columns << p + QStringLiteral("A") << p + QStringLiteral("B") << p + QStringLiteral("C") << p + QStringLiteral("D");
        for (const QString& m : MonthParts())
            columns << p + QLatin1Char('_') + m;
    }
    return RecordMessages(list, columns, QString(), false, [&](const StagedRow& row) {
        QStringList problems = RecipientProblems(row);
        // The form as the 1095-C screen would hold it: the SSN the commit stores, the codes in
        // capitals, lines 17 to 22 as staged.
        Entries1095C form;
        form.ssn = row[0].isEmpty() ? QStringLiteral("APPLIED FOR") : row[0];
        for (size_t i = 0; i < 13; ++i) {
            form.code14[i] = Upper(row[int(codes + qsizetype(i))]);
            form.amount15[i] = row[int(codes + 13 + qsizetype(i))];
            form.code16[i] = Upper(row[int(codes + 26 + qsizetype(i))]);
        }
        form.monthStart = row[int(month)];
        form.selfInsured = row[int(coverage)];
        for (size_t line = 0; line < 6; ++line)
            for (size_t box = 0; box < 16; ++box)
                form.lines[line][box] = row[int(lines + qsizetype(line * 16 + box))];
        if (const std::optional<CheckFailure1095C> refused = Check1095C(form))
            problems << refused->message;
        return problems;
    });
}

ImportStepResult CheckRequired1095B(ErrorList& list)
{
    QStringList columns(std::begin(kRecipientColumns), std::end(kRecipientColumns));
    columns << QStringLiteral("R_DOB") << QStringLiteral("POLICY_ORIGIN") << QStringLiteral("EMPLOYERNAME")
            << QStringLiteral("EMPLOYER_EIN") << QStringLiteral("EMPLOYER_ADDR") << QStringLiteral("EMPLOYER_CITY")
            << QStringLiteral("EMPLOYER_STATE") << QStringLiteral("EMPLOYER_POSTAL");
    const long long companyId = list.CompanyId();
    return RecordMessages(list, columns, QString(), false, [companyId](const StagedRow& row) {
        QStringList problems = RecipientProblems(row);
        if (f1095b::HolderDobMissing(row[0], row[7]))
            problems << f1095b::kHolderDobMissing;
        // Part II as the file gives it (one the company fills or the origin empties is not the
        // file's): whole under code A, as the screen asks, and a state and ZIP code by their rule.
        const import_rules::IssuerFill fill = import_rules::IssuerFillFor(row[8], row[9].isEmpty(), true);
        if (!fill.fillEmployer && !fill.clearEmployer) {
            const QStringList part2 = row.values.mid(9, 6);
            if (row[8].toUpper() == QLatin1String("A")
                && std::any_of(part2.begin(), part2.end(), [](const QString& v) { return v.isEmpty(); }))
                problems << f1095b::kEmployerRequiredListed;
            if (!f1095b::IsBox11Ein(row[10]))
                problems << f1095b::kEmployerEinWrong;
            problems << f1095b::EmployerAddressProblems(row[13], row[14]);
            // The employer's street goes to the e-file as one street line, unless it is the
            // company's own two lines, which go apart.
            if (!wb::IsErrorValue(row[11]))
                if (const QString why = import_rules::RefusedBecause(::ValueKind::StreetLine, row[11]);
                    !why.isEmpty() && !IsCompanysOwnStreet(companyId, ApostropheToQuote(row[11].trimmed())))
                    problems << why;
        }
        return problems;
    });
}

ImportStepResult CheckRequiredEmployee(ErrorList& list)
{
    const QStringList columns = {QStringLiteral("EE_SSN"),   QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME"),
                                 QStringLiteral("NAME2"),    QStringLiteral("ADDRESS1"),  QStringLiteral("CITY"),
                                 QStringLiteral("STATE"),    QStringLiteral("ZIP"),       QStringLiteral("COUNTRYCODE"),
                                 QStringLiteral("POSTALCODE"), QStringLiteral("PHONE"), QStringLiteral("PROVINCE"),
                                 QStringLiteral("SUFFIX")};
    const QString company = QStringLiteral("COMPANYID = ") + QString::number(list.CompanyId());
    // Rows of one TIN may be different people: a name missing on one lists that row alone.
    return RecordMessages(list, columns, company, true, [&list](const StagedRow& row) {
        QStringList problems;
        // The screen takes an EIN, and "APPLIED FOR", as a TIN that may belong to a company.
        const bool mayBeCompany = row[0].size() == 10 || import_rules::IsAppliedFor(row[0]);
        if (mayBeCompany ? employee_rules::FullOrCompanyNameMissing(row[1], row[2], row[3])
                         : employee_rules::FullNameMissing(row[2], row[3]))
            problems << (mayBeCompany ? employee_rules::kFullOrCompanyNameMissing : employee_rules::kFullNameMissing);
        // The address as the employee screen requires it of the employee's country; the state as
        // the commit stores it, in capitals. A cell that held a spreadsheet error has been listed
        // for that error, which is its whole reason.
        const QStringList address = employee_rules::AddressProblems(row[4], row[5], import_rules::LaidOut(::ValueKind::State, row[6]), row[7], row[8], row[9]);
        const std::pair<int, QStringList> ofCell[] = {
            {4, {employee_rules::kStreetMissing}},
            {5, {employee_rules::kCityMissing}},
            {6, {employee_rules::kStateMissing, employee_rules::kStateUnknown}},
            {7, {employee_rules::kZipMissing}},
            {9, {employee_rules::kPostalCodeMissing}},
        };
        for (const QString& problem : address) {
            const bool saidByItsCell = std::any_of(std::begin(ofCell), std::end(ofCell), [&](const auto& cell) {
                return wb::IsErrorValue(row[cell.first]) && cell.second.contains(problem);
            });
            if (!saidByItsCell)
                problems << problem;
        }
        // The country by the one country reader (the staging has read "UK" and "United Kingdom" as
        // GB, and listed a text it refused, quoting it whole); abroad, the province as the e-file
        // will take it.
        const QStringList listed = list.ListedCodes(row.rowid);
        const bool countryListed = std::any_of(listed.begin(), listed.end(), [](const QString& code) {
            return import_staging::IsFaultOf(code, QStringLiteral("COUNTRYCODE"));
        });
        if (const CountryReading country = ReadCountry(row[8], QString()); !country.taken) {
            if (!wb::IsErrorValue(row[8]) && !countryListed)
                problems << country.reason;
        } else if (country.abroad() && !wb::IsErrorValue(row[11])) {
            if (const QString why = import_rules::RefusedBecause(::ValueKind::Province, row[11]); !why.isEmpty())
                problems << why;
        }
        // The telephone by its reader (one it takes has been laid out by the clean-up): one given
        // that it refuses is listed with what is wrong, the reader's reason, as the suffix and the
        // province are (the list's note holds little more than the reason). The list requires no
        // telephone.
        if (!wb::IsErrorValue(row[10]))
            if (const QString why = import_rules::RefusedBecause(::ValueKind::Phone, row[10]); !why.isEmpty())
                problems << why;
        // The suffix by its reader ("Jr." has been stored Jr), with why one is refused.
        if (!wb::IsErrorValue(row[12]))
            if (const QString why = import_rules::RefusedBecause(::ValueKind::Suffix, row[12]); !why.isEmpty())
                problems << why;
        return problems;
    });
}

} // namespace import_checks
