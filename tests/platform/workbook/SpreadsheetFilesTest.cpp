// ".xls" files saved by a spreadsheet program (from the sources fixtures/make_fixtures.py states):
// each cell reads as the program showed it, through the workbook's own formats, shared strings
// that run on through CONTINUE records, formulas' results and the 1904 date system. Workbooks that
// four programs saved (fixtures/make_section_fixtures.py) read as the spreadsheet program showed
// them through codes of several sections and with conditions, and each condition picks its section
// at its edge as the spreadsheet program picked it (fixtures/make_condition_fixtures.py). Files of
// the other kinds a user may pick, each saved by a real writer of that kind
// (fixtures/make_kind_fixtures.py), are read or named for what they are.
#include "Fixtures.h"
#include "platform/workbook/Workbook.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using workbook_test::FixturePath;

std::unique_ptr<wb::Sheet> Read(const QString& file, const QString& sheetName)
{
    wb::Status status;
    auto book = wb::Workbook::Open(FixturePath(file), &status);
    EXPECT_TRUE(book) << status.message.toStdString();
    if (!book)
        return nullptr;
    auto sheet = book->ReadSheet(sheetName, &status);
    EXPECT_TRUE(sheet) << status.message.toStdString();
    return sheet;
}

TEST(SpreadsheetFiles, XlsCellsReadAsShown)
{
    wb::Status status;
    auto book = wb::Workbook::Open(FixturePath("formats.xls"), &status);
    ASSERT_TRUE(book) << status.message.toStdString();
    EXPECT_EQ(book->SheetNames(), (QStringList{"y151095C", QString::fromUtf8("Données")}));

    auto sheet = Read("formats.xls", "y151095C");
    ASSERT_TRUE(sheet);
    const struct {
        int row, col;
        const char* shown;
    } cells[] = {
        {1, 1, "First"},
        {1, 2, "012-34-5678"},          // 000-00-0000
        {1, 3, "20-1234567"},           // 00-0000000
        {1, 4, "00501"},                // 00000
        {1, 5, "12/31/2015"},           // mm/dd/yyyy
        {1, 6, "1234.5"},               // General
        {1, 7, "99.50"},                // 0.00
        {1, 8, "FirstX"},               // a formula's text
        {1, 9, "00502"},                // a formula's number, through the cell's format
        {1, 10, "TRUE"},
        {1, 11, "#DIV/0!"},
        {1, 12, "12.50%"},
        {1, 13, "12/31/2015 18:00:00"},
        {2, 1, "José Muñoz"},
        {2, 2, "O’Brien"},
        {2, 3, "Zoë 北京"},
        {2, 4, "  padded  "},
        {2, 5, "00123"},
        {2, 6, "-7"},
        {2, 7, "1.5"},
        {2, 8, "123456789"},
        {3, 1, "1"},
        {3, 5, "5"},
        {4, 1, ""},
        {5, 3, "after a gap"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(sheet->Cell(c.row, c.col), QString::fromUtf8(c.shown)) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(sheet->LastRow(), 5);
    EXPECT_EQ(sheet->LastCol(), 13);
}

TEST(SpreadsheetFiles, XlsSharedStringsRunOnThroughContinueRecords)
{
    auto sheet = Read("formats.xls", QString::fromUtf8("données"));
    ASSERT_TRUE(sheet);
    for (int r = 1; r <= 400; ++r)
        ASSERT_EQ(sheet->Cell(r, 1), QStringLiteral("Employee number %1 of the shared string table").arg(r, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(sheet->Cell(401, 1), QString::fromUtf8("Ωμέγα ").repeated(1500));
    EXPECT_EQ(sheet->Cell(402, 1), "last");
}

TEST(SpreadsheetFiles, XlsDatesOfA1904Workbook)
{
    auto sheet = Read("date1904.xls", "Dates");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), "01/01/1904");
    EXPECT_EQ(sheet->Cell(1, 2), "01/02/1980");
    EXPECT_EQ(sheet->Cell(1, 3), "01/02/1980 06:00:00");
    EXPECT_EQ(sheet->Cell(1, 4), "27760");
}

// A ZIP code and a phone number kept as numbers under the formats spreadsheets offer for them
// ("[<=99999]00000;00000-0000", "[<=9999999]###-####;(###) ###-####"), and a table of codes of
// several sections, conditions and text sections beside the values they format: each cell of it
// reads as the spreadsheet program showed it (sections_shown.txt, one cell a line), whichever
// program saved the file and in its own way.
TEST(SpreadsheetFiles, CellsOfSeveralSectionsAndConditionsReadAsShown)
{
    QStringList shown = QString::fromUtf8(workbook_test::ReadFile(FixturePath("sections_shown.txt"))).split(QLatin1Char('\n'));
    ASSERT_EQ(shown.takeLast(), "");
    ASSERT_GT(shown.size(), 100);
    for (const char* file : {"lo_sections.xlsx", "lo_sections.xls", "gn_sections.xlsx", "gn_sections.xls", "op_sections.xlsx", "xw_sections.xlsx"}) {
        SCOPED_TRACE(file);
        auto formats = Read(file, "Formats");
        ASSERT_TRUE(formats);
        ASSERT_EQ(formats->LastRow(), shown.size());
        for (int r = 1; r <= int(shown.size()); ++r)
            EXPECT_EQ(formats->Cell(r, 2), shown[r - 1]) << "row " << r << ", code " << formats->Cell(r, 1).toStdString();

        auto employees = Read(file, "RecipientList");
        ASSERT_TRUE(employees);
        EXPECT_EQ(employees->Cell(2, 11), "02134-1234");
        EXPECT_EQ(employees->Cell(3, 11), "02134");
        EXPECT_EQ(employees->Cell(2, 15), "(614) 555-0100");
        EXPECT_EQ(employees->Cell(3, 15), "(617) 555-0100");
        auto forms = Read(file, "y151095C");
        ASSERT_TRUE(forms);
        EXPECT_EQ(forms->Cell(10, 9), "02134-1234");
        EXPECT_EQ(forms->Cell(11, 9), "02134");
    }
}

// Each comparison a condition may make ("<", "<=", ">", ">=", "=", "<>"), at its limit, just below
// and just above it, with one condition (and two or three sections, a positive or a negative
// limit) and with two (a third section for the rest, or none): every cell as the spreadsheet
// program showed it, in the file openpyxl wrote and in the program's own .xlsx and .xls. Among
// them the Phone Number format: a seven-digit number up to 9999999 shows as ###-####.
TEST(SpreadsheetFiles, EachConditionPicksItsSectionAtItsEdge)
{
    QStringList shown = QString::fromUtf8(workbook_test::ReadFile(FixturePath("conditions_shown.txt"))).split(QLatin1Char('\n'));
    ASSERT_EQ(shown.takeLast(), "");
    ASSERT_GT(shown.size(), 200);
    EXPECT_TRUE(shown.contains("555-1234"));
    for (const char* file : {"op_conditions.xlsx", "lo_conditions.xlsx", "lo_conditions.xls"}) {
        SCOPED_TRACE(file);
        auto sheet = Read(file, "Conditions");
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->LastRow(), shown.size());
        for (int r = 1; r <= int(shown.size()); ++r)
            EXPECT_EQ(sheet->Cell(r, 2), shown[r - 1]) << "row " << r << ", code " << sheet->Cell(r, 1).toStdString();
    }
}

// A macro-enabled workbook is the .xlsx package under another content type: it reads alike. A
// workbook saved with a password (.xlsx: its package encrypted inside a compound file; .xls: a
// password record in its stream), a binary workbook and an OpenDocument spreadsheet are sound
// files of kinds not read: each is named for what it is, whatever its name says, and never called
// damaged or no workbook.
TEST(SpreadsheetFiles, EachKindOfFileIsReadOrNamedForWhatItIs)
{
    auto list = Read("lo_macros.xlsm", "RecipientList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Cell(2, 2), "Ann");
    EXPECT_EQ(list->Cell(2, 15), "555-1234");
    EXPECT_EQ(list->Cell(3, 15), "(614) 555-0100");

    QTemporaryDir dir;
    const QString password = QStringLiteral(" is protected by a password. Remove the password and try again.");
    const QString saveAsXlsx = QStringLiteral(", which cannot be read. Open it in the spreadsheet program, save it as \"Excel Workbook (.xlsx)\" "
                                              "and try again.");
    const struct {
        const char* file;
        wb::StatusCode code;
        QString before, after;  // the message around the file's name
    } refused[] = {
        {"lo_password.xlsx", wb::StatusCode::Protected, "The workbook ", password},
        {"lo_password.xls", wb::StatusCode::Protected, "The workbook ", password},
        {"sj_binary.xlsb", wb::StatusCode::BinaryWorkbook, "The workbook ", " is an Excel binary workbook (.xlsb)" + saveAsXlsx},
        {"lo_open.ods", wb::StatusCode::OpenDocument, "The file ", " is an OpenDocument spreadsheet (.ods)" + saveAsXlsx},
    };
    for (const auto& c : refused) {
        // As saved, and renamed to what the import's file box offers.
        for (const QString& path : {FixturePath(c.file), dir.filePath(QStringLiteral("renamed.xlsx"))}) {
            SCOPED_TRACE(std::string(c.file) + " as " + path.toStdString());
            if (path != FixturePath(c.file)) {
                QFile::remove(path);
                ASSERT_TRUE(QFile::copy(FixturePath(c.file), path));
            }
            wb::Status status;
            EXPECT_FALSE(wb::Workbook::Open(path, &status));
            EXPECT_EQ(status.code, c.code);
            EXPECT_EQ(status.message, c.before + QDir::toNativeSeparators(path) + c.after);
        }
    }
}

} // namespace
