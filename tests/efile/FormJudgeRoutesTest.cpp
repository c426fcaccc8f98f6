// One judge per form kind: the value as stored goes through the e-file copy and the print alike.
// Each required value of a 1095-C and a 1095-B, stored in the kinds an older version or another
// tool leaves (empty, blanks, direction marks alone, an inner zero-width space, full-width,
// mathematical-bold and Arabic-Indic digits, a letter inside, "APPLIED FOR" in either case), is
// either read and laid out the same way in the upload and on paper, or refused by name with the
// same words by the e-file copy and the print, neither sending nor printing it.
#include "EfileFixture.h"
#include "app/FormJudge.h"
#include "efile/modCreateEfileIRS.h"
#include "printing/modTaxPrint.h"

using namespace efile_test;

namespace {

const QString kMarks = QString::fromUtf8("\u200E\u200F");
const QString kZeroWidth = QString::fromUtf8("\u200B");
const QString kRefused = QStringLiteral("!");

// Mathematical-bold and Arabic-Indic digits of a text of ASCII digits.
QString Bold(const QString& digits)
{
    QString out;
    for (QChar c : digits)
        out += c.isDigit() ? QString::fromUcs4(std::u32string(1, char32_t(0x1D7CE + c.digitValue())).data(), 1) : QString(c);
    return out;
}
QString ArabicIndic(const QString& digits)
{
    QString out;
    for (QChar c : digits)
        out += c.isDigit() ? QChar(0x0660 + c.digitValue()) : c;
    return out;
}
QString FullWidth(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.isDigit() ? QChar(0xFF10 + c.digitValue()) : c;
    return out;
}

class FormJudgeRoutes : public EfileTest {
protected:
    void SetUp() override
    {
        EfileTest::SetUp();
        AddCompany(7);
        Exec("UPDATE COMPANY SET COUNTRYNAME = 'UNITED STATES' WHERE COMPANYID = 7");
        AddPerson(1, 7);
        Add1095C(7, 1, "1");
        // A 1095-B of employer-sponsored coverage (B): the issuer and the employer are required.
        Exec("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, P_NAME, P_STATE, "
             "P_POSTALCODE, EMPLOYERNAME, EMPLOYER_EIN, EMPLOYER_ADDRESS, R_SSN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, R_DOB, "
             "POLICY_ORIGIN, PART4_23A, PART4_23C, PART4_23_MAY, R_ADDR, R_CITY, R_STATE, R_POSTALCODE) VALUES "
             "(7, 1, '1', -1, '', 'N', '20-1234567', 'Issuer', 'NY', '12207', 'Employer', '30-7654321', '3 Oak St', "
             "'234-56-7890', 'Ann', 'B', 'Lee', 'Jr', '02/03/1980', 'B', 'Kid', '04/05/2010', 'X', '1 Elm St', 'Albany', "
             "'NY', '12207')");
        Exec("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
    }

    static IRSRecordResult Copy(const QString& formLink)
    {
        IRSRecordInput in;
        in.formLink = formLink;
        in.companyId = 7;
        in.mode = EfileMode::MultipleCompanies;
        return CreateIRSRecord(in);
    }

    static taxprint::FormKey Key() { return taxprint::FormKey{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7")}; }
};

struct RouteCase {
    const char* form;        // "1095C" or "1095B"
    const char* column;      // of the form row
    QString value;           // as stored
    QString expected;        // laid out as sent and printed, or kRefused
    const char* words = "";  // the refusal's words begin so
    const char* transfer = "";
};

std::vector<RouteCase> Cases()
{
    const char* empState = "the employee's state";
    const char* empZip = "the employee's ZIP code";
    const char* empSsn = "the employee's SSN";
    const char* erState = "the employer's state";
    const char* erZip = "the employer's ZIP code";
    const char* erEin = "the employer's EIN";
    const char* isEin = "the issuer's EIN";
    const char* hoZip = "the policy holder's ZIP code";
    const char* hoSsn = "the policy holder's SSN";
    std::vector<RouteCase> cases;
    // The kinds of value every required value is tried with: the ZIP codes and states as
    // addresses hold them, the TINs as numbers.
    const auto zipKinds = [&](const char* form, const char* column, const char* words, const char* transfer) {
        const std::vector<std::pair<QString, QString>> kinds{
            {QString(), kRefused}, {QStringLiteral("   "), kRefused}, {kMarks, kRefused},
            {QStringLiteral("122") + kZeroWidth + QStringLiteral("07"), QStringLiteral("12207")},
            {FullWidth(QStringLiteral("12207")), QStringLiteral("12207")}, {Bold(QStringLiteral("12207")), kRefused},
            {ArabicIndic(QStringLiteral("12207")), kRefused}, {QStringLiteral("75O01"), kRefused},
            {QStringLiteral("2134"), QStringLiteral("02134")}};
        for (const auto& [value, expected] : kinds)
            cases.push_back({form, column, value, expected, words, transfer});
    };
    const auto stateKinds = [&](const char* form, const char* column, const char* words, const char* transfer) {
        const std::vector<std::pair<QString, QString>> kinds{
            {QString(), kRefused}, {QStringLiteral("  "), kRefused}, {kMarks, kRefused}, {QStringLiteral("T0"), kRefused},
            {QString::fromUtf8("\U0001D413\U0001D417"), kRefused}, {QString::fromUtf8("\uFF34\uFF38"), QStringLiteral("TX")},
            {QStringLiteral("tx"), QStringLiteral("TX")}};
        for (const auto& [value, expected] : kinds)
            cases.push_back({form, column, value, expected, words, transfer});
    };
    const auto einKinds = [&](const char* form, const char* column, const char* words, const char* transfer) {
        const std::vector<std::pair<QString, QString>> kinds{
            {QString(), kRefused}, {kMarks, kRefused}, {Bold(QStringLiteral("12-3456789")), kRefused},
            {ArabicIndic(QStringLiteral("12-3456789")), kRefused}, {QStringLiteral("12-34O6789"), kRefused},
            {QStringLiteral("APPLIED FOR"), kRefused}, {QStringLiteral("applied for"), kRefused},
            {FullWidth(QStringLiteral("12-3456789")), QStringLiteral("12-3456789")},
            {QStringLiteral("123456789"), QStringLiteral("12-3456789")}};
        for (const auto& [value, expected] : kinds)
            cases.push_back({form, column, value, expected, words, transfer});
    };
    const auto ssnKinds = [&](const char* form, const char* column, const char* words, bool required) {
        const std::vector<std::pair<QString, QString>> kinds{
            {kMarks, required ? kRefused : QString()}, {Bold(QStringLiteral("234-56-7890")), kRefused},
            {ArabicIndic(QStringLiteral("234-56-7890")), kRefused}, {QStringLiteral("APPLIED FOR"), QStringLiteral("APPLIED FOR")},
            {QStringLiteral(" applied  for "), QStringLiteral("APPLIED FOR")}, {QStringLiteral("applied for"), QStringLiteral("APPLIED FOR")},
            {QStringLiteral("234567890"), QStringLiteral("234-56-7890")}};
        for (const auto& [value, expected] : kinds)
            cases.push_back({form, column, value, expected, words, "rfin"});
    };
    // A covered individual's SSN: "APPLIED FOR" is none (a covered individual without an SSN is
    // given by the date of birth), as the form screens' saves refuse it.
    const auto coveredSsnKinds = [&](const char* form, const char* column, const char* words) {
        const std::vector<std::pair<QString, QString>> kinds{
            {QStringLiteral("APPLIED FOR"), kRefused}, {QStringLiteral(" applied  for "), kRefused},
            {QStringLiteral("234-56-78O0"), kRefused}, {QStringLiteral("234567890"), QStringLiteral("234-56-7890")}};
        for (const auto& [value, expected] : kinds)
            cases.push_back({form, column, value, expected, words, "cTIN1"});
    };
    coveredSsnKinds("1095B", "PART4_23B", "the SSN of covered individual 1 (line 23) is refused");
    coveredSsnKinds("1095C", "PART3_17B", "the SSN of covered individual 1 (line 17) is refused");
    stateKinds("1095C", "R_STATE", empState, "rstate");
    zipKinds("1095C", "R_POSTALCODE", empZip, "rzip");
    stateKinds("1095C", "P_STATE", erState, "pstate");
    zipKinds("1095C", "P_POSTALCODE", erZip, "pzip");
    einKinds("1095C", "FEDERALID", erEin, "pfin");
    ssnKinds("1095C", "R_SSN", empSsn, true);
    zipKinds("1095B", "R_POSTALCODE", hoZip, "rzip");
    einKinds("1095B", "FEDERALID", isEin, "ifin");
    einKinds("1095B", "EMPLOYER_EIN", erEin, "pfin");
    ssnKinds("1095B", "R_SSN", hoSsn, false);
    return cases;
}

TEST_F(FormJudgeRoutes, EachRequiredValueIsReadAlikeOrRefusedAlikeByTheEfileAndThePrint)
{
    for (const RouteCase& c : Cases()) {
        const QString form = QLatin1String(c.form);
        const bool b = form == QLatin1String("1095B");
        SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(form, QLatin1String(c.column), c.value).toStdString());
        // Each case on a fresh row: the rest of the form is one every route takes.
        db::Transaction work(&Db());
        // A value its column cannot hold (longer than the column) never reaches a route.
        try {
            Exec(QStringLiteral("UPDATE [%1] SET %2 = ?").arg(form, QLatin1String(c.column)), {c.value});
        } catch (const db::Error&) {
            continue;
        }
        if (b && QLatin1String(c.column) == QLatin1String("R_SSN"))
            Exec("UPDATE [1095B] SET R_DOB = '02/03/1980'");
        const app::JudgedForm judged = b ? app::JudgedForm::F1095B : app::JudgedForm::F1095C;
        const app::Verdict verdict = app::JudgeStored(judged, 7, 1, QStringLiteral("1"));
        ASSERT_TRUE(verdict.error.isEmpty()) << verdict.error.toStdString();
        const IRSRecordResult sent = Copy(form);
        const QString notPrinted = taxprint::WhyNotPrintable(b ? taxprint::TaxForm::F1095B : taxprint::TaxForm::F1095C, Key());
        if (c.expected == kRefused) {
            ASSERT_TRUE(verdict.refused.has_value());
            EXPECT_EQ(verdict.refused->column, QLatin1String(c.column));
            EXPECT_TRUE(verdict.refused->reason.startsWith(QLatin1String(c.words))) << verdict.refused->reason.toStdString();
            // The e-file names it in the judge's words and sends nothing.
            ASSERT_EQ(sent.status, IRSRecordStatus::Refused) << sent.error.toStdString();
            EXPECT_EQ(sent.refused->column, verdict.refused->column);
            EXPECT_EQ(sent.refused->reason, verdict.refused->reason);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_%1").arg(form)), 0);
            // The print names it in the same words and prints nothing.
            EXPECT_EQ(notPrinted, app::RefusalText(judged, *verdict.refused, QStringLiteral("print the form again")));
            EXPECT_TRUE(notPrinted.contains(verdict.refused->reason.mid(1))) << notPrinted.toStdString();
        } else {
            ASSERT_FALSE(verdict.refused.has_value()) << verdict.refused->reason.toStdString();
            ASSERT_EQ(sent.status, IRSRecordStatus::Copied) << sent.error.toStdString();
            EXPECT_EQ(notPrinted, QString());
            ASSERT_TRUE(FinishIRSRecords(form));
            // Sent and printed as the judge laid it out.
            EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM IRS_%2").arg(QLatin1String(c.transfer), form)), c.expected);
            ASSERT_TRUE(b ? taxprint::CopyPrint1095B(Key(), false) : taxprint::CopyPrint1095C(Key(), false));
            EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM Print%2").arg(QLatin1String(c.column), form)), c.expected);
        }
        work.Rollback();
    }
}

// A 1095-B covered individual needs an SSN or a date of birth; the e-file and the print refuse one
// with neither, naming the line.
TEST_F(FormJudgeRoutes, ACoveredIndividualWithNeitherSsnNorBirthDateIsRefusedOnBothRoutes)
{
    Exec("UPDATE [1095B] SET PART4_23B = '', PART4_23C = ?", {kMarks});
    const IRSRecordResult sent = Copy(QStringLiteral("1095B"));
    ASSERT_EQ(sent.status, IRSRecordStatus::Refused);
    EXPECT_EQ(sent.refused->column, "PART4_23B");
    EXPECT_EQ(sent.refused->reason, "covered individual 1 (line 23) has neither an SSN nor a date of birth; the form takes either");
    EXPECT_TRUE(taxprint::WhyNotPrintable(taxprint::TaxForm::F1095B, Key()).startsWith(
        "Covered individual 1 (line 23) has neither an SSN nor a date of birth"));
    Exec("UPDATE [1095B] SET PART4_23C = '4/5/2010'");
    EXPECT_EQ(Copy(QStringLiteral("1095B")).status, IRSRecordStatus::Copied);
}

// A Null middle initial or suffix (an older version's row) reads as empty: the upload holds the
// recipient's first and last name.
TEST_F(FormJudgeRoutes, ANullMiddleInitialOrSuffixLeavesTheNameWhole)
{
    for (const char* form : {"1095C", "1095B"}) {
        SCOPED_TRACE(form);
        Exec(QStringLiteral("UPDATE [%1] SET R_MNAME = NULL, R_SUFFIX = NULL").arg(QLatin1String(form)));
        ASSERT_EQ(Copy(QLatin1String(form)).status, IRSRecordStatus::Copied);
        ASSERT_TRUE(FinishIRSRecords(QLatin1String(form)));
        EXPECT_EQ(Rows(QStringLiteral("SELECT rname1, rname2 FROM IRS_%1").arg(QLatin1String(form))), QStringList{"Ann|Lee"});
    }
}

// The transmittals' judge: the filer's EIN, and in the United States its state and ZIP code.
TEST_F(FormJudgeRoutes, TheTransmittalJudgeReadsTheFilerValues)
{
    const struct {
        const char* column;
        QString value;
        const char* refusal;   // "" for taken
    } cases[] = {
        {"FEDERALID", QString(), "the filer's EIN is empty"},
        {"FEDERALID", QStringLiteral("applied for"), "the filer's EIN is refused: \"APPLIED FOR\""},
        {"FEDERALID", Bold(QStringLiteral("12-3456789")), "the filer's EIN is refused"},
        {"P_STATE", kMarks, "the filer's state is empty"},
        {"P_POSTALCODE", QStringLiteral("75O01"), "the filer's ZIP code is refused"},
        {"P_POSTALCODE", FullWidth(QStringLiteral("12207")), ""},
    };
    for (const char* table : {"1094C", "1094B"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(table), QLatin1String(c.column), c.value).toStdString());
            Exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
            Exec(QStringLiteral("INSERT INTO [%1] (COMPFEDID, FEDERALID, P_STATE, P_POSTALCODE) VALUES (7, '20-1234567', 'NY', '12207')")
                     .arg(QLatin1String(table)));
            Exec(QStringLiteral("UPDATE [%1] SET %2 = ?").arg(QLatin1String(table), QLatin1String(c.column)), {c.value});
            const app::JudgedForm judged = QLatin1String(table) == QLatin1String("1094C") ? app::JudgedForm::F1094C : app::JudgedForm::F1094B;
            const app::Verdict v = app::JudgeStored(judged, 7, 0, QString());
            ASSERT_TRUE(v.found);
            if (*c.refusal == '\0') {
                EXPECT_FALSE(v.refused.has_value());
            } else {
                ASSERT_TRUE(v.refused.has_value());
                EXPECT_EQ(v.refused->column, QLatin1String(c.column));
                EXPECT_TRUE(v.refused->reason.startsWith(QLatin1String(c.refusal))) << v.refused->reason.toStdString();
                // Whose value it is says where it is mended.
                EXPECT_TRUE(app::RefusalText(judged, *v.refused, QStringLiteral("print the form again"))
                                .endsWith("on the company screen (Edit Company), then print the form again."));
            }
        }
    }
}

// A row as a screen would store it is judged as the stored one: the save's verdict is the print's.
TEST_F(FormJudgeRoutes, ARowAsItWouldBeStoredIsJudgedAsTheStoredOne)
{
    QHash<QString, QString> row;
    auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM [1095C] WHERE PERSID = 1"), {}, db::dbOpenSnapshot);
    for (int i = 0; i < rs->FieldCount(); ++i)
        row.insert(rs->Fields(i).Name(), rs->Fields(i).value().isNull() ? QString() : rs->Fields(i).value().toString());
    EXPECT_TRUE(app::JudgeRow(app::JudgedForm::F1095C, row, 7, 1).taken());
    row.insert(QStringLiteral("P_POSTALCODE"), ArabicIndic(QStringLiteral("12207")));
    const app::Verdict asTyped = app::JudgeRow(app::JudgedForm::F1095C, row, 7, 1);
    Exec("UPDATE [1095C] SET P_POSTALCODE = ?", {ArabicIndic(QStringLiteral("12207"))});
    const app::Verdict stored = app::JudgeStored(app::JudgedForm::F1095C, 7, 1, QStringLiteral("1"));
    ASSERT_TRUE(asTyped.refused && stored.refused);
    EXPECT_EQ(asTyped.refused->reason, stored.refused->reason);
    EXPECT_EQ(asTyped.refused->column, "P_POSTALCODE");
}

} // namespace

// Each refusal names the screen that holds the value: the countries are the company's and the
// employee's (the employee's on the employee screen), a policy holder's date of birth is the
// form's own (the employee screen holds none), the company's telephone is the company's. Only the
// values of the form's row are ones a box of the form mends.
TEST_F(FormJudgeRoutes, EachRefusalNamesTheScreenThatHoldsTheValue)
{
    const struct {
        const char* form;
        const char* sql;
        const char* column;
        const char* screen;
        bool onForm;
    } cases[] = {
        {"1095C", "UPDATE PERSON SET COUNTRYCODE = 'QQ', COUNTRYNAME = ''", "COUNTRYCODE", "on the employee screen (Edit Employee)", false},
        {"1095C", "UPDATE COMPANY SET COUNTRYCODE = 'QQ', COUNTRYNAME = ''", "COUNTRYCODE", "on the company screen (Edit Company)", false},
        {"1095B", "UPDATE PERSON SET COUNTRYCODE = 'QQ', COUNTRYNAME = ''", "COUNTRYCODE", "on the employee screen (Edit Employee)", false},
        {"1095B", "UPDATE COMPANY SET COUNTRYCODE = 'QQ', COUNTRYNAME = ''", "COUNTRYCODE", "on the company screen (Edit Company)", false},
        {"1095C", "UPDATE COMPANY SET TELEPHONE = ?", "TELEPHONE", "on the company screen (Edit Company)", false},
        {"1095C", "UPDATE [1095C] SET R_STATE = 'T0'", "R_STATE", "on the employee screen (Edit Employee)", true},
        {"1095B", "UPDATE [1095B] SET R_DOB = '13/45/1980'", "R_DOB", "on the form", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + ": " + c.sql);
        db::Transaction work(&Db());
        // A telephone in mathematical-bold digits, as a word processor may give it.
        if (QByteArray(c.sql).contains('?'))
            Exec(QLatin1String(c.sql), {Bold(QStringLiteral("(518) 555-0100"))});
        else
            Exec(QLatin1String(c.sql));
        const app::JudgedForm judged = QLatin1String(c.form) == QLatin1String("1095B") ? app::JudgedForm::F1095B : app::JudgedForm::F1095C;
        const app::Verdict v = app::JudgeStored(judged, 7, 1, QStringLiteral("1"));
        ASSERT_TRUE(v.refused.has_value());
        EXPECT_EQ(v.refused->column, QLatin1String(c.column));
        const QString text = app::RefusalText(judged, *v.refused, QStringLiteral("save the form again"));
        EXPECT_TRUE(text.endsWith(QLatin1String(c.screen) + QStringLiteral(", then save the form again."))) << text.toStdString();
        EXPECT_EQ(app::FormHolds(*v.refused), c.onForm);
        work.Rollback();
    }
}
