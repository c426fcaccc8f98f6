// The grid's rows staged in y151095C and y151095B: row counts, the column rules, apostrophes
// stored intact through bound values, all rows or none.
#include "StagingFixture.h"
#include "data/TableCatalog.h"
#include "import/StagingCopy.h"
#include "import/modAppend1095B.h"
#include "import/modAppend1095C.h"

using namespace import_test;
using import_staging::StagingColumn;

namespace {

class CopyGridToStagingTest : public StagingTest {
protected:
    // Reads the workbook (n records) and stages it for the form.
    void ReadAndCopy(const QString& form, int n)
    {
        this->form->txtExcelRecord->SetText(QString::number(n));
        const ImportStepResult read = form == "1095C" ? ReadExcelSheet1095C(*this->form) : ReadExcelSheet1095B(*this->form);
        ASSERT_TRUE(read.ok) << read.message.toStdString();
        const ImportStepResult copy = form == "1095C" ? CopyGridToStaging1095C(*this->form) : CopyGridToStaging1095B(*this->form);
        ASSERT_TRUE(copy.ok) << copy.message.toStdString();
    }
    // The staged rows of a table, each as its columns' texts, in the order they were stored.
    std::vector<QStringList> Staged(const QString& table, const std::vector<StagingColumn>& cols)
    {
        std::vector<QStringList> rows;
        auto rs = Db().OpenRecordset("SELECT * FROM " + table + " ORDER BY rowid", db::dbOpenSnapshot);
        while (!rs->Eof()) {
            QStringList row;
            for (const StagingColumn& c : cols)
                row << rs->Fields(c.name).value().toString();
            rows.push_back(row);
            rs->MoveNext();
        }
        return rows;
    }
    static int IndexOf(const std::vector<StagingColumn>& cols, const QString& name)
    {
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name == name)
                return int(i);
        return -1;
    }
};

TEST_F(CopyGridToStagingTest, NRecordsGiveNPlusSixRowsOfTheCompany)
{
    Workbook("y151095C", {{1, 1, "First"}, {10, 1, "Ann"}, {10, 5, "234-56-7890"}, {11, 1, "Bob"}, {12, 1, "Cy"}});
    ReadAndCopy("1095C", 3);
    EXPECT_EQ(form->SSPanel->Caption(), "Copying 1095-C tax...");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 9);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE COMPFEDID = 7"), 9);
    const auto rows = Staged("y151095C", import_staging::Columns1095C());
    EXPECT_EQ(rows[0][0], "Ann");
    EXPECT_EQ(rows[0][4], "234-56-7890");
    EXPECT_EQ(rows[2][0], "Cy");
    for (size_t r = 3; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].join(""), "") << "row " << r;  // the six empty rows, text never null
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE R_FNAME IS NULL OR PART3_22_DEC IS NULL"), 0);

    Workbook("y151095B", {{10, 1, "Dee"}}, "b.xlsx");
    ReadAndCopy("1095B", 1);
    EXPECT_EQ(form->SSPanel->Caption(), "Copying 1095-B tax...");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095B WHERE COMPFEDID = 7"), 7);
}

TEST_F(CopyGridToStagingTest, ColumnRules)
{
    const QString longName = QString(45, 'L');
    const struct {
        const char* form;
        QString column;
        QString cell;
        QString staged;
    } cases[] = {
        {"1095C", "R_FNAME", "  Ann  ", "Ann"},
        {"1095C", "R_LNAME", "  " + longName, QString(40, 'L')},
        {"1095C", "R_LNAME", "O'Neil", "O\"Neil"},
        {"1095C", "R_MNAME", "joseph", "J"},
        {"1095C", "R_MNAME", " joseph", "J"},   // white space at the ends of a cell is none of its value
        {"1095C", "R_MNAME", "", ""},
        {"1095C", "R_SSN", "123-45-67890", "123-45-6789"},
        {"1095C", "R_SUFFIX", "Jr'", "Jr'"},
        {"1095C", "AMT_15_JAN", "1234.567", "1234.56"},
        {"1095C", "CODE_14_ALL", " 1A ", "1A"},
        {"1095C", "FULL_TIME", "t", "t"},
        {"1095C", "PART3_17A", "Mary O'Hara", "Mary O\"Hara"},
        {"1095C", "PART3_22_DEC", "T", "T"},
        {"1095C", "R_POSTALCODE", "\t02134 ", "02134"},  // white space around a value, a tab too
        {"1095B", "R_FNAME", "  Ann  ", "Ann"},
        {"1095B", "R_MNAME", "joseph", "J"},
        {"1095B", "R_MNAME", " joseph", "J"},
        {"1095B", "R_DOB", "01/02/1980 00:00:00", "01/02/1980"},
        {"1095B", "EMPLOYERNAME", QString(80, 'E'), QString(75, 'E')},
        {"1095B", "EMPLOYER_ADDR", "1 King's Rd", "1 King\"s Rd"},
        {"1095B", "PART4_23_JAN", "t", "t"},
        {"1095B", "PART4_28A", "Al O'Day", "Al O\"Day"},
        {"1095B", "PART4_28_DEC", "T", "T"},
    };
    for (const char* formCode : {"1095C", "1095B"}) {
        const bool c = QString(formCode) == "1095C";
        const auto& cols = c ? import_staging::Columns1095C() : import_staging::Columns1095B();
        std::vector<Cell> cells;
        std::vector<std::pair<int, int>> expected;  // case, staged row
        int row = 10;
        for (int i = 0; i < int(std::size(cases)); ++i) {
            if (QString(cases[i].form) != formCode)
                continue;
            const int col = IndexOf(cols, cases[i].column);
            ASSERT_GE(col, 0) << cases[i].column.toStdString();
            cells.push_back({row, cols[size_t(col)].sheetColumn, cases[i].cell});
            expected.emplace_back(i, row - 10);
            ++row;
        }
        Workbook(c ? "y151095C" : "y151095B", cells, QString(formCode) + ".xlsx");
        ReadAndCopy(formCode, int(expected.size()));
        const auto rows = Staged(c ? "y151095C" : "y151095B", cols);
        for (const auto& [i, r] : expected)
            EXPECT_EQ(rows[size_t(r)][IndexOf(cols, cases[i].column)], cases[i].staged)
                << formCode << " " << cases[i].column.toStdString() << " from '" << cases[i].cell.toStdString() << "'";
    }
}

TEST_F(CopyGridToStagingTest, ColumnsWithoutAWorksheetColumnStayEmpty)
{
    // Text in every column up to the last one the reader takes (DP for 1095-B, ER for 1095-C).
    std::vector<Cell> b;
    for (int col = 1; col <= 120; ++col)
        b.push_back({10, col, QStringLiteral("v%1").arg(col)});
    Workbook("y151095B", b, "b.xlsx");
    ReadAndCopy("1095B", 1);
    for (const QString& col : QStringList{"SHOP_ID", "P_NAME", "FEDERALID", "P_PHONE", "P_ADDR", "P_CITY", "P_STATE", "P_POSTALCODE"})
        EXPECT_EQ(Db().Scalar("SELECT " + col + " FROM y151095B ORDER BY rowid LIMIT 1").toString(), "") << col.toStdString();
    EXPECT_EQ(Db().Scalar("SELECT PART4_28_DEC FROM y151095B ORDER BY rowid LIMIT 1").toString(), "v");  // DI, cut to 1
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095B WHERE EMPLOYERNAME = 'v12'"), 1);

    std::vector<Cell> c;
    for (int col = 146; col <= 148; ++col)
        c.push_back({10, col, QStringLiteral("w%1").arg(col)});
    Workbook("y151095C", c, "c.xlsx");
    ReadAndCopy("1095C", 1);
    EXPECT_EQ(form->gridExcel->TextMatrix(2, 148), "w148");  // read into the grid, never staged
    EXPECT_EQ(Db().Scalar("SELECT PART3_22_DEC FROM y151095C ORDER BY rowid LIMIT 1").toString(), "w");
}

// Every column holds an apostrophe: names and addresses store it as a double quote, every other
// value keeps it, and no row's statement breaks on it.
TEST_F(CopyGridToStagingTest, AnApostropheInEveryColumnIsStagedIntact)
{
    for (const char* formCode : {"1095C", "1095B"}) {
        const bool isC = QString(formCode) == "1095C";
        const auto& cols = isC ? import_staging::Columns1095C() : import_staging::Columns1095B();
        std::vector<Cell> cells;
        for (const StagingColumn& col : cols)
            if (col.sheetColumn > 0)
                for (int row : {10, 11})
                    cells.push_back({row, col.sheetColumn, col.width <= 1 ? QStringLiteral("'") : QStringLiteral("'a'bcdefghij").left(col.width)});
        Workbook(isC ? "y151095C" : "y151095B", cells, QString(formCode) + ".xlsx");
        ReadAndCopy(formCode, 2);
        const auto rows = Staged(isC ? "y151095C" : "y151095B", cols);
        ASSERT_EQ(rows.size(), 8u);
        for (int r : {0, 1}) {
            for (size_t i = 0; i < cols.size(); ++i) {
                const StagingColumn& col = cols[i];
                QString want;
                if (col.sheetColumn > 0) {
                    want = col.width <= 1 ? QStringLiteral("'") : QStringLiteral("'a'bcdefghij").left(col.width);
                    if (col.apostrophes)
                        want.replace('\'', '"');
                }
                EXPECT_EQ(rows[size_t(r)][int(i)], want) << formCode << " " << col.name.toStdString();
            }
        }
    }
}

TEST_F(CopyGridToStagingTest, ARowTheDatabaseRefusesStagesNothing)
{
    Workbook("y151095C", {{10, 1, "Ann"}, {11, 1, "Boom"}, {12, 1, "Cy"}});
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON y151095C WHEN NEW.R_FNAME = 'Boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    form->txtExcelRecord->SetText("3");
    ASSERT_TRUE(ReadExcelSheet1095C(*form).ok);
    const ImportStepResult result = CopyGridToStaging1095C(*form);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith("Row 11 of the worksheet could not be staged: ")) << result.message.toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);  // not Ann's row either
}

TEST_F(CopyGridToStagingTest, WithoutACompanyNothingIsStaged)
{
    Workbook("y151095C", {{10, 1, "Ann"}});
    form->txtExcelRecord->SetText("1");
    ASSERT_TRUE(ReadExcelSheet1095C(*form).ok);
    for (const QString& id : QStringList{"", "7a", "1 OR 1=1"}) {
        form->txtCompID->SetText(id);
        const ImportStepResult result = CopyGridToStaging1095C(*form);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "Please choose the company whose forms you import.");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
}

TEST_F(CopyGridToStagingTest, AGridOfFewerThanFourRowsStagesNothing)
{
    form->gridExcel->SetRows(3);
    ASSERT_TRUE(CopyGridToStaging1095B(*form).ok);
    EXPECT_EQ(form->SSPanel->Caption(), "Copying 1095-B tax...");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095B"), 0);
}

// The copies name their columns in the order and within the sizes of the delivered tables, which
// the text import fills by position.
TEST(StagingColumns, FollowTheDeliveredTables)
{
    for (const auto& [table, cols] : {std::pair{QString("y151095C"), &import_staging::Columns1095C()},
                                      std::pair{QString("y151095B"), &import_staging::Columns1095B()}}) {
        const db::TableLayout* layout = nullptr;
        data::Catalog catalog;
        data::AddImportTables(catalog);
        for (const data::CatalogTable& t : catalog)
            if (t.layout.name == table)
                layout = &t.layout;
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->fields.size(), cols->size() + 1) << table.toStdString();
        for (size_t i = 0; i < cols->size(); ++i) {
            EXPECT_EQ(layout->fields[i].name, (*cols)[i].name);
            EXPECT_LE((*cols)[i].width, layout->fields[i].size) << (*cols)[i].name.toStdString();
        }
        EXPECT_EQ(layout->fields.back().name, "COMPFEDID");
    }
    EXPECT_EQ(import_staging::Columns1095C().back().sheetColumn, 147);
    EXPECT_EQ(import_staging::Columns1095B().back().sheetColumn, 113);
}

} // namespace

namespace {

// A cell staged by its column's rule: the value kept, and the fault that lists its row, with the
// reason the error list shows.
TEST(StagingColumns, ACellThatCannotBeStoredAsItStandsIsAFaultWithItsReason)
{
    const auto& c = import_staging::Columns1095C();
    const struct {
        const char* column;
        QString cell;
        QString staged;
        QString reason;   // empty: no fault
    } cases[] = {
        {"R_FNAME", "  Ann ", "Ann", ""},
        {"R_LNAME", "O'Neil", "O\"Neil", ""},
        {"R_FNAME", QString(41, 'N'), QString(40, 'N'), "The R_FNAME is longer than 40 characters"},
        // A non-breaking space around a value is trimmed before the value is measured.
        {"R_FNAME", QChar(0xA0) + QString(40, 'N') + QChar(0xA0), QString(40, 'N'), ""},
        {"R_LNAME", QString("Jos") + QChar(0xE9) + QChar(0xA0), QString("Jos") + QChar(0xE9), ""},
        {"R_ADDR", QString(950, 'S'), QString(50, 'S'), "The R_ADDR is longer than 50 characters"},
        {"R_FNAME", "An\tn", "An\tn", "The R_FNAME holds a control character"},
        {"R_CITY", QString("Spring") + QChar(0x202E) + "field", QString("Spring") + QChar(0x202E) + "field", "The R_CITY holds a writing-direction mark (not printed or e-filed)"},
        {"R_MNAME", "q", "Q", ""},
        {"AMT_15_ALL", "$1,234.50", "1234.50", ""},
        {"AMT_15_ALL", "12,50", "12,50", "Amount in Part II, Box 15 for All 12 Month is not a number"},
        {"AMT_15_SEPT", "N/A", "N/A", "Amount in Part II, Box 15 for September is not a number"},
        {"AMT_15_JAN", "12345.00", "12345.0", "The AMT_15_JAN is longer than 7 characters"},
        {"CODE_14_ALL", "1E", "1E", ""},
        // Tick boxes take the template's "T" (either case) and nothing else: any other mark would
        // be stored as no tick. Blanks alone are an empty cell; blanks and a tab around a tick are
        // white space at the ends of the cell, as in any value.
        {"PART3_COVERAGE", "T", "T", ""},
        {"PART3_17D", "t", "t", ""},
        {"PART3_17_JAN", "   ", "", ""},
        {"PART3_17_JAN", "X", "X", "The PART3_17_JAN holds a mark other than T"},
        {"PART3_COVERAGE", "Y", "Y", "The PART3_COVERAGE holds a mark other than T"},
        {"PART3_22_DEC", "1", "1", "The PART3_22_DEC holds a mark other than T"},
        {"PART3_18D", " T", "T", ""},
        {"PART3_19_SEPT", "Tt", "T", "The PART3_19_SEPT holds a mark other than T"},   // never "longer than 1"
        {"PART3_20_MAY", "T\t", "T", ""},
        {"PART3_20_JUNE", "T\tT", "T", "The PART3_20_JUNE holds a control character"},
        {"PART3_17B", "X", "X", ""},   // not a tick box
        // A spreadsheet's error value is a fault in any column, before any other.
        {"R_SSN", "#N/A", "#N/A", "The R_SSN holds the spreadsheet error #N/A"},
        {"R_LNAME", " #ref! ", "#ref!", "The R_LNAME holds the spreadsheet error #REF!"},
        {"AMT_15_ALL", "#DIV/0!", "#DIV/0!", "The AMT_15_ALL holds the spreadsheet error #DIV/0!"},
        {"PART3_17_JAN", "#NAME?", "#", "The PART3_17_JAN holds the spreadsheet error #NAME?"},
        {"R_MNAME", "#NULL!", "#", "The R_MNAME holds the spreadsheet error #NULL!"},
        {"PART3_22_SEPT", "#GETTING_DATA", "#", "The PART3_22_SEPT holds the spreadsheet error #GETTING_DATA"},
        {"R_CITY", "#1 Plaza", "#1 Plaza", ""},   // a text that only begins like one
        // A cell copied from a word processor or a web page is read as the user saw it (the entry
        // step every route shares): ends of white space and zero-width characters go, a no-break
        // space inside is a blank, a curly apostrophe the stored apostrophe, full-width digits and a
        // word processor's dashes in a number plain ones; a dash in a name stays as written.
        {"R_FNAME", "Ann\r\n", "Ann", ""},
        {"R_LNAME", QStringLiteral("\u200BLee\uFEFF"), "Lee", ""},
        {"R_LNAME", QStringLiteral("O\u2019Neil"), "O\"Neil", ""},
        {"R_LNAME", QStringLiteral("Smith\u2013Jones"), QStringLiteral("Smith\u2013Jones"), ""},
        {"R_CITY", QStringLiteral("Winston\u00A0Salem"), "Winston Salem", ""},
        {"R_SSN", QStringLiteral("123\u201345\u20146780"), "123-45-6780", ""},
        {"R_SSN", QStringLiteral("\uFF11\uFF12\uFF13-\uFF14\uFF15-\uFF16\uFF17\uFF18\uFF10"), "123-45-6780", ""},
        {"R_POSTALCODE", QStringLiteral("02134\u20131234\r\n"), "02134-1234", ""},
        {"AMT_15_ALL", QStringLiteral("\u22125.00"), "-5.00", "Amount in Part II, Box 15 for All 12 Month is less than zero"},
        {"R_ADDR", "1 Elm St\r\nApt 2", "1 Elm St\r\nApt 2", "The R_ADDR holds a line break"},
    };
    for (const auto& k : cases) {
        const auto col = std::find_if(c.begin(), c.end(), [&k](const auto& s) { return s.name == QLatin1String(k.column); });
        ASSERT_NE(col, c.end()) << k.column;
        const import_staging::StagedCell staged = import_staging::StageCell(*col, k.cell);
        EXPECT_EQ(staged.value, k.staged) << k.column;
        EXPECT_EQ(staged.fault.isEmpty() ? QString() : import_staging::StagingFaultMessage(c, staged.fault), k.reason) << k.column;
        EXPECT_EQ(import_staging::StagedValue(*col, k.cell), k.staged) << k.column;
    }
    EXPECT_EQ(import_staging::StagingFaultMessage(c, import_staging::kExtraValues), "The line has more values than the template has columns");
    // Every reason fits the error list's 75-character NOTES.
    for (const auto& col : c)
        for (const QString& kind : {QStringLiteral("Long "), QStringLiteral("Control "), QStringLiteral("Amount "), QStringLiteral("Mark ")})
            EXPECT_LE(import_staging::StagingFaultMessage(c, kind + col.name).size(), 75) << col.name.toStdString();
}

} // namespace
