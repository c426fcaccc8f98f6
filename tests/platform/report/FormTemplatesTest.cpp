// Every tax-form template of the program folder, rendered against a fixture of the print tables:
// the fields appear at their places in the PDF, nothing falls outside the page, Forms2 masks the
// recipient's SSN, and the blank-paper pages are saved as pictures when FILARION_SHOTS is set.
#include "ReportTestSupport.h"
#include "platform/db/Database.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportJob.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace report;
using testing_support::ProgramFolder;

namespace {

// The strings go unchanged into column names, so the four-letter JUNE, JULY and SEPT matter:
// PART3_18_SEPT and PART3_18_SEP would be two different columns.
const QStringList kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};

// Column names of the print tables, as the printing and form layers name them.
QStringList Covered(const QString& prefix, int from, int to)
{
    QStringList c;
    for (int line = from; line <= to; ++line) {
        const QString p = prefix + QString::number(line);
        c << p + "A" << p + "B" << p + "C" << p + "D";
        for (const QString& m : kMonths)
            c << p + "_" + m;
    }
    return c;
}

QStringList MonthGroup(const QString& stem)
{
    QStringList c{stem + "_ALL"};
    for (const QString& m : kMonths)
        c << stem + "_" + m;
    return c;
}

// Shared by the four 1095 tables. Sample() goes by the column name alone, so a form's main row and
// its continuation row get the same key values and belong together.
const QStringList kKeys = {"COMPFEDID", "PERSID", "ID_CLIENT"};

QStringList Columns1095C()
{
    QStringList c = {"CORRECTED", "VOID", "FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE",
                     "P_POSTALCODE", "P_PHONE", "R_SSN", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_FULLNAME", "R_ADDR",
                     "R_CITY", "R_STATE", "R_POSTALCODE", "FULL_TIME", "PART3_COVERAGE"};
    c << Covered("PART3_", 17, 22) << "MONTH_START" << MonthGroup("CODE_14") << MonthGroup("AMT_15") << MonthGroup("CODE_16");
    c << kKeys << "FINISHED" << "PRINTED" << "YEAR" << "EFILE";
    return c;
}

QStringList Columns1095B()
{
    QStringList c = {"R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_ADDR", "R_CITY", "R_STATE", "R_POSTALCODE", "EMPLOYERNAME",
                     "EMPLOYER_ADDRESS", "EMPLOYER_CITY", "EMPLOYER_STATE", "EMPLOYER_POSTAL", "P_NAME", "P_ADDRLN1", "P_CITY",
                     "P_STATE", "P_POSTALCODE"};
    c << Covered("PART4_", 23, 28);
    c << "CORRECTED" << "VOID" << "R_SSN" << "R_DOB" << "R_FULLNAME" << "POLICY_ORIGIN" << "SHOP_ID" << "EMPLOYER_EIN"
      << "FEDERALID" << "P_PHONE" << "P_NAME2" << "P_ADDRLN2" << kKeys << "FINISHED" << "PRINTED" << "YEAR" << "EFILE";
    return c;
}

QStringList Columns1094C()
{
    QStringList c = {"COMPFEDID", "FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE", "P_POSTALCODE",
                     "P_CONTACT", "P_PHONE", "GOV_NAME", "GOV_TIN", "GOV_ADDR", "GOV_CITY", "GOV_STATE", "GOV_POSTALCODE",
                     "GOV_CONTACT", "TOTAL1095C", "BOX19", "BOX20", "BOX21_YES", "BOX21_NO", "BOX22_A", "BOX22_B", "BOX22_C",
                     "BOX22_D", "TITLE", "GOV_PHONE"};
    // Thirteen lines with six suffixes each make 78 columns, from BOX23_YES to BOX35_E.
    for (int line = 23; line <= 35; ++line)
        for (const char* s : {"_YES", "_NO", "_B", "_C", "_D", "_E"})
            c << QStringLiteral("BOX%1%2").arg(line).arg(s);
    for (int line = 36; line <= 65; ++line)
        c << QStringLiteral("BOX%1_NAME").arg(line) << QStringLiteral("BOX%1_EIN").arg(line);
    c << "CORRECTED";
    return c;
}

// Sample() looks names up with case counted, so totCount must be spelled here exactly as in its
// table of fixed values.
const QStringList kColumns1094B = {"COMPFEDID", "FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE",
                                    "P_POSTALCODE", "P_CONTACT", "P_PHONE", "totCount", "TITLE"};

// A plausible value for a column: marks "X", codes, amounts, names.
QString Sample(const QString& column)
{
    // R_SSN holds the full number and R_FULLNAME the masked one, and the first-page checks look
    // for these two strings. AMT_15_ALL and MONTH_START are stored unformatted, "95.5" and "1",
    // because the tests expect the report to turn them into "95.50" and "01".
    static const QHash<QString, QString> fixed = {
        {"R_FNAME", "JANE"}, {"R_MNAME", "Q"}, {"R_LNAME", "O'CONNOR"}, {"R_SUFFIX", "JR"}, {"R_SSN", "123-45-6789"},
        {"R_FULLNAME", "***-**-6789"}, {"R_ADDR", "12 ELM STREET APT 4"}, {"R_CITY", "SPRINGFIELD"}, {"R_STATE", "IL"},
        {"R_POSTALCODE", "62701"}, {"R_DOB", "04/01/1980"}, {"P_NAME", "ACME WIDGETS INC"}, {"P_NAME2", ""},
        {"P_ADDRLN1", "500 MARKET ST"}, {"P_ADDRLN2", ""}, {"P_CITY", "CHICAGO"}, {"P_STATE", "IL"}, {"P_POSTALCODE", "60601"},
        {"P_PHONE", "(312) 555-0100"}, {"FEDERALID", "36-1234567"}, {"P_CONTACT", "MARY CLERK"}, {"MONTH_START", "1"},
        {"CORRECTED", ""}, {"VOID", ""}, {"PART3_COVERAGE", "X"}, {"EMPLOYERNAME", "ACME WIDGETS INC"},
        {"EMPLOYER_EIN", "36-1234567"}, {"POLICY_ORIGIN", "B"}, {"SHOP_ID", ""}, {"TOTAL1095C", "42"}, {"BOX20", "42"},
        {"BOX19", "X"}, {"BOX21_NO", "X"}, {"BOX22_A", "X"}, {"TITLE", "CONTROLLER"}, {"totCount", "17"},
        {"GOV_NAME", ""}, {"CODE_14_ALL", "1E"}, {"AMT_15_ALL", "95.5"}, {"CODE_16_ALL", "2C"}, {"COMPFEDID", "7"},
        {"PERSID", "3"}, {"ID_CLIENT", "1"}, {"FINISHED", "-1"},
    };
    // The fixed values come before the patterns: BOX21_NO would otherwise match the box pattern
    // below and come out empty instead of "X". Asking contains() rather than looking at the value
    // lets a column listed as empty end here too.
    if (fixed.contains(column))
        return fixed.value(column);
    // Splits a name into line number and part: PART3_18B gives 18 and "B", PART4_24_JAN gives 24
    // and "_JAN". PART3_COVERAGE has no digits and cannot match.
    static const QRegularExpression covered(QStringLiteral("^PART[34]_(\\d+)(A|B|C|D|_\\w+)$"));
    const auto m = covered.match(column);
    if (m.hasMatch()) {
        const int line = m.captured(1).toInt();
        if (line % 6 == 5)                    // a few lines left empty
            return QString();
        const QString part = m.captured(2);
        if (part == "A") return QStringLiteral("PERSON%1 DOE").arg(line);
        if (part == "B") return QStringLiteral("123-45-%1").arg(6700 + line);
        if (part == "C") return QString();
        if (part == "D") return line % 2 ? QStringLiteral("X") : QString();
        return line % 2 ? QString() : QStringLiteral("X");
    }
    static const QRegularExpression box(QStringLiteral("^BOX(\\d+)_(YES|NO|B|C|D|E|NAME|EIN)$"));
    const auto b = box.match(column);
    if (b.hasMatch()) {
        const int line = b.captured(1).toInt();
        const QString s = b.captured(2);
        if (s == "YES" || s == "D") return QStringLiteral("X");
        // Numbers made from the line show which row a value came from: BOX35_B is "135" and
        // BOX35_C is "235". The test of the transmittals looks for that "135".
        if (s == "B") return QString::number(100 + line);
        if (s == "C") return QString::number(200 + line);
        if (s == "NAME") return line < 40 ? QStringLiteral("MEMBER%1 LLC").arg(line) : QString();
        if (s == "EIN") return line < 40 ? QStringLiteral("12-34567%1").arg(line) : QString();
        return QString();
    }
    // A column known to neither the fixed values nor the patterns is empty without any error, as
    // YEAR and GOV_TIN are. A new column that should show something needs a value above.
    return QString();
}

class FormTemplatesTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one folder and one database. They must
    // leave the tables as they are, or the outcome would depend on the order of the tests.
    static void SetUpTestSuite()
    {
        folder = new ProgramFolder(true);
        // release() takes the database out of its smart pointer; from here TearDownTestSuite() has
        // to delete it.
        database = testing_support::CreateEmptyDatabase(*folder).release();
        table(QStringLiteral("Print1095C"), Columns1095C());
        // kKeys is constant and << changes the list it is applied to, hence the copy.
        table(QStringLiteral("Print1095C2"), QStringList(kKeys) << Covered("PART3_", 23, 34));
        table(QStringLiteral("Print1095B"), Columns1095B());
        table(QStringLiteral("Print1095B2"), QStringList(kKeys) << Covered("PART4_", 29, 40));
        table(QStringLiteral("TempPrint1094C"), Columns1094C());
        table(QStringLiteral("TempPrint1094B"), kColumns1094B);
        // The 1095 rows can be read under both names, Print and TempPrint. The two 1094 tables are
        // created as TempPrint directly and need no view.
        for (const char* t : {"1095C", "1095C2", "1095B", "1095B2"})
            database->Execute(QStringLiteral("CREATE VIEW TempPrint%1 AS SELECT * FROM Print%1").arg(t));
    }
    static void TearDownTestSuite()
    {
        // The reverse of the order of creation: the database was made in the folder and must be
        // gone before it.
        delete database;
        delete folder;
    }
    // Creates the table and puts exactly one row in it, which is why the tests can expect one page
    // from each template. A column list must not repeat a name, since SQL refuses such a table.
    static void table(const QString& name, const QStringList& columns)
    {
        // The three lists grow in step. The INSERT names no columns, so each value finds its
        // column by position only.
        QStringList defs, marks;
        std::vector<db::Value> values;
        for (const QString& c : columns) {
            defs << QStringLiteral("[%1] TEXT").arg(c);
            marks << QStringLiteral("?");
            values.push_back(db::Value(Sample(c)));
        }
        database->Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(name, defs.join(", ")));
        database->Execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(name, marks.join(", ")), values);
    }

    static ProgramFolder* folder;
    static db::Database* database;
};

ProgramFolder* FormTemplatesTest::folder = nullptr;
db::Database* FormTemplatesTest::database = nullptr;

// The text is placed on the page, starting with the caption, and the PDF shows it inside its box.
bool ReadsAt(const Page& page, const std::vector<report_testing::PdfWord>& words, const QString& caption)
{
    // An item that begins with the caption but cannot be read back near its place does not end the
    // search; a later item may still pass. Because only the beginning is compared, a caption may
    // be the start of a longer text.
    for (const PlacedItem& p : page.items)
        if (p.text.startsWith(caption) && report_testing::WordsIn(words, 0, p.rect.adjusted(-60, -60, 60, 60)).simplified().contains(caption.simplified()))
            return true;
    return false;
}

// The templates the print screen names.
QStringList FormTemplateNames()
{
    // Two forms with nine layouts each and four transmittals make 22 names, tried in both folders.
    // The test reads "_pre.rpt", "rpt95" and "_p1_" out of these names to choose its checks, so a
    // new name has to follow the pattern.
    QStringList names;
    for (const char* form : {"b", "c"})
        for (const char* rest : {"a_hor_p1_pre", "a_hor_p3_pre", "b_vert_p1_pre", "b_vert_p2_pre", "b_hor_p1_lazer",
                                 "c_hor_p1_lazer", "a_hor_p3_lazer", "b_vert_p1_lazer", "b_vert_p2_lazer"})
            names << QStringLiteral("rpt95%1_%2.rpt").arg(form, rest);
    names << "rpt94c_hor_p1_pre.rpt" << "rpt94c_hor_p2_pre.rpt" << "rpt94c_hor_p3_pre.rpt" << "rpt94b_pre.rpt";
    return names;
}

TEST_F(FormTemplatesTest, EveryTemplatePrintsItsFieldsInPlaceWithinThePage)
{
    for (const QString& folderName : {QStringLiteral("Forms1"), QStringLiteral("Forms2")}) {
        for (const QString& name : FormTemplateNames()) {
            SCOPED_TRACE((folderName + "/" + name).toStdString());
            std::unique_ptr<ReportJob> job;
            try {
                // A template that fails to load is recorded as a failure and skipped, so the
                // others are still tried.
                job = std::make_unique<ReportJob>(database, folder->file(folderName + "/" + name));
            } catch (const ReportError& e) {
                ADD_FAILURE() << e.text().toStdString();
                continue;
            }
            // Unlike the catch above, a failure here ends the whole test; at(0) below relies on
            // there being a page.
            ASSERT_EQ(job->PageCount(), 1);
            const Page page = job->Pages().at(0);
            const QRect sheet(QPoint(0, 0), job->layout().pageSize());
            int dataTexts = 0, formItems = 0;
            for (const PlacedItem& p : page.items) {
                // normalized() turns round a rectangle of negative width or height, so that
                // contains() judges the area it really covers.
                EXPECT_TRUE(sheet.contains(p.rect.normalized())) << p.text.toStdString() << " at " << p.rect.x() << "," << p.rect.y();
                if (p.item->layer == QLatin1String("form"))
                    ++formItems;
                else if (p.item->kind == ItemKind::Text)
                    ++dataTexts;
            }
            EXPECT_GT(dataTexts, 3);
            // Pre-printed paper gets the data alone; blank paper the whole form.
            if (name.endsWith(QLatin1String("_pre.rpt")))
                EXPECT_EQ(formItems, 0);
            else
                EXPECT_GT(formItems, 100);

            // Every template writes to the same file, so its words must be read before the next
            // turn of the loop.
            const QString pdf = folder->file(QStringLiteral("out.pdf"));
            job->WritePdf(pdf);
            const auto words = report_testing::PdfWords(pdf);
            // Every data text is read back inside its own box.
            for (const PlacedItem& p : page.items) {
                // An empty text is contained in any string, so checking it would prove nothing.
                if (p.item->layer != QLatin1String("data") || p.item->kind != ItemKind::Text || p.text.trimmed().isEmpty())
                    continue;
                // The margin of 60 layout units on each side forgives small shifts but not a field
                // printed elsewhere. It may take in neighbouring words, hence contains() below and
                // not equality.
                const QRect box = p.rect.adjusted(-60, -60, 60, 60);
                const QString found = report_testing::WordsIn(words, 0, box).simplified();
                EXPECT_TRUE(found.contains(p.text.simplified())) << p.text.toStdString() << " at " << p.rect.x() << "," << p.rect.y()
                                                                  << " reads " << found.toStdString();
            }
            const QString text = report_testing::PdfPageText(pdf, 0);
            if (name.startsWith(QLatin1String("rpt95")) && (name.contains(QLatin1String("_p1_")))) {
                const bool masked = folderName == QLatin1String("Forms2");
                // Both spellings are checked, so a Forms2 page showing the full number fails even
                // if the masked one is there as well.
                EXPECT_EQ(text.contains(QStringLiteral("***-**-6789")), masked);
                EXPECT_EQ(text.contains(QStringLiteral("123-45-6789")), !masked);
                EXPECT_TRUE(text.contains(QStringLiteral("O'CONNOR")));
            }
        }
    }
}

TEST_F(FormTemplatesTest, BlankPaper1095CReadsLikeTheIrsForm)
{
    ReportJob job(database, folder->file(QStringLiteral("Forms1/rpt95c_b_hor_p1_lazer.rpt")));
    const QString pdf = folder->file(QStringLiteral("1095c.pdf"));
    job.WritePdf(pdf);
    const auto words = report_testing::PdfWords(pdf);
    const Page page = job.Pages().at(0);
    for (const char* caption : {"Employer-Provided Health Insurance Offer and Coverage", "OMB No. 1545-2251", "2015", "Part I",
                                "1 Name of employee", "2 Social security number (SSN)", "8 Employer identification number (EIN)",
                                "Part II", "Employee Offer and Coverage", "Plan Start Month (Enter 2-digit number):", "All 12 Months",
                                "Offer of Coverage (enter required code)", "Part III", "Covered Individuals", "(d) Covered all 12 months",
                                "Cat. No. 60705M", "Employee Copy"})
        EXPECT_TRUE(ReadsAt(page, words, QString::fromUtf8(caption))) << caption;
    // Line 14, all 12 months; line 15 as money; plan start month with two digits.
    auto rectOf = [&](const char* t) {
        // Takes the first item whose whole text matches, and gives a null rectangle if there is
        // none.
        for (const PlacedItem& p : page.items)
            if (p.text == QString::fromUtf8(t))
                return p.rect;
        return QRect();
    };
    // Two missing texts would both give a null rectangle with the same x, and the alignment check
    // below would pass on nothing; so both must be found first.
    ASSERT_FALSE(rectOf("1E").isNull());
    ASSERT_FALSE(rectOf("95.50").isNull());
    EXPECT_TRUE(ReadsAt(page, words, QStringLiteral("01")));
    EXPECT_LT(rectOf("1E").y(), rectOf("95.50").y());
    EXPECT_EQ(rectOf("1E").x(), rectOf("95.50").x());

    // The pictures are for looking at; nothing compares them, and without the variable the extra
    // reports below are not rendered.
    const QString shots = qEnvironmentVariable("FILARION_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        job.PageImage(0, 110).save(QDir(shots).filePath(QStringLiteral("report_1095c_blank_landscape.png")));
        ReportJob cont(database, folder->file(QStringLiteral("Forms2/rpt95c_a_hor_p3_lazer.rpt")));
        cont.PageImage(0, 110).save(QDir(shots).filePath(QStringLiteral("report_1095c_blank_continuation.png")));
        ReportJob portrait(database, folder->file(QStringLiteral("Forms2/rpt95c_b_vert_p1_lazer.rpt")));
        portrait.PageImage(0, 80).save(QDir(shots).filePath(QStringLiteral("report_1095c_blank_portrait.png")));
        ReportJob b(database, folder->file(QStringLiteral("Forms1/rpt95b_b_vert_p1_lazer.rpt")));
        b.PageImage(0, 90).save(QDir(shots).filePath(QStringLiteral("report_1095b_blank_portrait.png")));
        ReportJob pre(database, folder->file(QStringLiteral("Forms1/rpt95c_a_hor_p1_pre.rpt")));
        pre.PageImage(0, 80).save(QDir(shots).filePath(QStringLiteral("report_1095c_preprinted.png")));
    }
}

TEST_F(FormTemplatesTest, TheTransmittalFormsDrawnWholeReadLikeTheIrsForms)
{
    // The print screen prints the transmittals on pre-printed paper; their shared layouts also
    // draw the whole form.
    struct Case { const char* base; std::vector<const char*> captions; };
    // The last entries of each list are data, not captions: "42" is TOTAL1095C, "135" is BOX35_B
    // and "17" is totCount. They change with Sample().
    const Case cases[] = {
        {"base_1094c_p1", {"Transmittal of Employer-Provided Health Insurance Offer", "1 Name of ALE Member (Employer)",
                           "Total number of Forms 1095-C submitted", "Certifications of Eligibility", "Cat. No. 61571A", "ACME WIDGETS INC", "42"}},
        {"base_1094c_p2", {"ALE Member Information", "(b) Full-Time Employee Count for ALE Member", "All 12 Months", "Dec", "135"}},
        {"base_1094c_p3", {"Other ALE Members of Aggregated ALE Group", "MEMBER36 LLC", "12-3456736"}},
        {"base_1094b", {"Transmittal of Health Coverage Information Returns", "1 Filer's name", "Total number of Forms 1095-B submitted", "17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // Opens the shared JSON layout directly instead of one of the .rpt templates that the
        // first test goes through.
        ReportJob job(database, folder->file(QStringLiteral("Reports/%1.json").arg(QString::fromUtf8(c.base))));
        const QString pdf = folder->file(QStringLiteral("t.pdf"));
        job.WritePdf(pdf);
        const auto words = report_testing::PdfWords(pdf);
        const Page page = job.Pages().at(0);
        for (const char* caption : c.captions)
            EXPECT_TRUE(ReadsAt(page, words, QString::fromUtf8(caption))) << caption;
        const QString shots = qEnvironmentVariable("FILARION_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            job.PageImage(0, 90).save(QDir(shots).filePath(QStringLiteral("report_%1.png").arg(QString::fromUtf8(c.base))));
        }
    }
}

} // namespace
