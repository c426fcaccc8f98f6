// The worksheet read into the import grid: layout, the rows read and not read, displayed texts,
// and the refusals the import road shows.
#include "StagingFixture.h"
#include "import/modAppend1095B.h"
#include "import/StagingCopy.h"
#include "import/modAppend1095C.h"
#include "support/Screenshots.h"

using namespace import_test;

namespace {

class ReadExcelSheetTest : public StagingTest {};

// A worksheet with something in each zone the reader treats differently: headings in row 1, a note
// in row 5 to be skipped, records from row 10 on, and a row 12 that lies outside a count of 2.
std::vector<Cell> Sheet1095C()
{
    // Numeric cells carry a format code because the grid must show what the spreadsheet shows:
    // 123456789 under "000-00-0000" is 123-45-6789, and 2134 under "00000" is 02134. The number
    // 29222 is the day serial of January 2, 1980.
    std::vector<Cell> cells = {
        {1, 1, "First Name"}, {1, 2, "Middle"}, {1, 3, "Last Name"}, {1, 5, "SSN"}, {1, 147, "Line 22 Dec"}, {1, 148, "beyond"},
        {5, 1, "instructions, never read"},
        {10, 1, "  Ann  "}, {10, 3, "O'Neil"}, {10, 5, 123456789.0, "000-00-0000"}, {10, 9, 2134.0, "00000"},
        {10, 25, 1234.5}, {10, 54, 29222.0, "m/d/yy"},
        {11, 1, "Bob"}, {11, 5, "234-56-7890"},
        {12, 1, "beyond the count"},
    };
    return cells;
}

TEST_F(ReadExcelSheetTest, ReadsTheHeaderAndTheCountedRecordsAsShown)
{
    Workbook("y151095C", Sheet1095C());
    form->txtExcelRecord->SetText("2");
    const ImportStepResult result = ReadExcelSheet1095C(*form);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    ui::Grid* g = form->gridExcel;
    // The grid has nine rows more than the count: 2 records give 11. Row 0 holds the column
    // letters, row 1 the worksheet's headings, and the records start at row 2.
    EXPECT_EQ(g->Rows(), 11);
    // Column 0 holds the row numbers, and columns 1 to 148 those of the worksheet.
    EXPECT_EQ(g->Cols(), 149);
    EXPECT_EQ(g->ColWidth(0), 480);  // 475 twips, on whole pixels
    EXPECT_EQ(g->TextMatrix(0, 1), "A");
    // EQ is column 147: E is 5 and Q is 17, so 5 * 26 + 17.
    EXPECT_EQ(g->TextMatrix(0, 147), "EQ");
    // The last column is read but gets no letter.
    EXPECT_EQ(g->TextMatrix(0, 148), "");
    // Row numbers cover the heading row and the two records, then stop.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString::number(r));
    EXPECT_EQ(g->TextMatrix(4, 0), "");
    EXPECT_EQ(g->TextMatrix(1, 1), "First Name");
    EXPECT_EQ(g->TextMatrix(1, 147), "Line 22 Dec");
    EXPECT_EQ(g->TextMatrix(1, 148), "beyond");
    EXPECT_EQ(g->TextMatrix(2, 1), "  Ann  ");  // untrimmed
    EXPECT_EQ(g->TextMatrix(2, 3), "O'Neil");
    EXPECT_EQ(g->TextMatrix(2, 5), "123-45-6789");
    EXPECT_EQ(g->TextMatrix(2, 9), "02134");
    EXPECT_EQ(g->TextMatrix(2, 25), "1234.5");
    // The cell's own format is m/d/yy, yet the date arrives with two-digit month and day and a
    // four-digit year.
    EXPECT_EQ(g->TextMatrix(2, 54), "01/02/1980");
    // Worksheet row 11 lands in grid row 3, as row 10 lands in row 2.
    EXPECT_EQ(g->TextMatrix(3, 1), "Bob");
    for (int r = 4; r <= 10; ++r)
        EXPECT_EQ(g->TextMatrix(r, 1), "") << r;  // rows 2-9 and 12 of the worksheet never arrive
    EXPECT_EQ(form->SSPanel->Caption(), "Reading: 2 records");
    // The mouse pointer must be back to normal once the reader returns.
    EXPECT_EQ(ui::ScreenMousePointer(), ui::vbDefault);
    testing_support::Settle();
    testing_support::SaveScreenshot(form, "import-grid-1095c");
}

TEST_F(ReadExcelSheetTest, The1095BSheetFillsItsOwnColumns)
{
    // Column 119 is DO, 4 * 26 + 15, the last one with a letter here. The number 42369 is the day
    // serial of December 31, 2015; its long format is replaced by 12/31/2015 in the grid.
    Workbook("y151095B", {{1, 1, "First"}, {1, 119, "DO"}, {1, 120, "last read"}, {10, 1, "Cara"}, {10, 6, 42369.0, "mmmm d, yyyy"}});
    form->txtExcelRecord->SetText("1 record");  // the leading number counts
    ASSERT_TRUE(ReadExcelSheet1095B(*form).ok);
    ui::Grid* g = form->gridExcel;
    EXPECT_EQ(g->Rows(), 10);
    EXPECT_EQ(g->Cols(), 121);
    EXPECT_EQ(g->TextMatrix(0, 119), "DO");
    EXPECT_EQ(g->TextMatrix(0, 120), "");
    EXPECT_EQ(g->TextMatrix(1, 120), "last read");
    EXPECT_EQ(g->TextMatrix(2, 1), "Cara");
    EXPECT_EQ(g->TextMatrix(2, 6), "12/31/2015");
    EXPECT_EQ(form->SSPanel->Caption(), "Reading: 1 records");
}

TEST_F(ReadExcelSheetTest, ACountOfZeroLeavesAnEarlierGridAlone)
{
    Workbook("y151095C", Sheet1095C());
    form->txtExcelRecord->SetText("1");
    ASSERT_TRUE(ReadExcelSheet1095C(*form).ok);
    form->SSPanel->SetCaption("before");
    // Zero, empty and non-numeric counts all mean nothing to read. The path names a file that does
    // not exist, so a result of ok shows that the reader returned before looking for the workbook,
    // and grid and caption keep the earlier import.
    for (const QString& count : QStringList{"0", "", "none"}) {
        form->txtExcelRecord->SetText(count);
        form->lblDirectory->SetCaption(folder->file("missing.xlsx"));
        EXPECT_TRUE(ReadExcelSheet1095C(*form).ok);
        EXPECT_EQ(form->gridExcel->Rows(), 10);
        EXPECT_EQ(form->gridExcel->TextMatrix(2, 3), "O'Neil");
        EXPECT_EQ(form->SSPanel->Caption(), "before");
    }
}

TEST_F(ReadExcelSheetTest, AnUnreadableWorkbookLeavesTheLayoutEmptyAndSaysWhy)
{
    // Workbook also points lblDirectory at this file, but the loop sets the path again for each
    // case.
    const QString other = Workbook("RecipientList", {{10, 1, "someone"}});
    const QString missing = folder->file("gone.xlsx");
    const QString text = folder->file("notes.xlsx");
    {
        // The inner block closes the file, so its text is on disk before the reader opens it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing, "The file " + missing + " does not exist."},
        {text, "The file " + text + " is not an Excel workbook."},
        {other, "The workbook " + other + " has no worksheet named \"y151095C\"."},
    };
    // In all three cases the grid is laid out for 3 records, 12 rows with column letters, before
    // the workbook is refused, and no cell text follows.
    for (const auto& c : cases) {
        form->lblDirectory->SetCaption(c.path);
        form->txtExcelRecord->SetText("3");
        const ImportStepResult result = ReadExcelSheet1095C(*form);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(form->gridExcel->Rows(), 12);
        EXPECT_EQ(form->gridExcel->Cols(), 149);
        EXPECT_EQ(form->gridExcel->TextMatrix(2, 1), "");
        EXPECT_EQ(form->gridExcel->TextMatrix(0, 1), "A");
    }
    // lblDirectory still names the workbook without the right worksheet. Getting the message about
    // the limit instead shows that the count is checked before the file.
    form->txtExcelRecord->SetText("40000");
    const ImportStepResult tooMany = ReadExcelSheet1095C(*form);
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.message, "An import reads at most 32,759 records. Please split the worksheet into smaller workbooks.");
    EXPECT_EQ(form->gridExcel->Rows(), 12);  // refused before the grid was touched
}

} // namespace

namespace {

// A cell far longer than any column is shown cut, so that painting the grid costs what a short
// cell costs; the copy takes it whole, and finds it too long for its column.
TEST_F(ReadExcelSheetTest, ALongCellIsShownCutAndCopiedWhole)
{
    const QString longest = QString(32767, QLatin1Char('x'));   // the most a workbook cell holds
    Workbook("y151095C", {{10, 1, longest}, {10, 3, "Lee"}, {10, 5, "301-22-3333"}});
    form->txtExcelRecord->SetText("1");
    ASSERT_TRUE(ReadExcelSheet1095C(*form).ok);
    // Grid row 2 is the first record. The grid keeps the first kShownCellChars characters and
    // three dots.
    EXPECT_EQ(form->gridExcel->TextMatrix(2, 1), QString(import_staging::kShownCellChars, QLatin1Char('x')) + "...");
    EXPECT_EQ(form->gridExcel->TextMatrix(2, 3), "Lee");
    // Only the cut cell is kept in full, under its grid row and column; "Lee" has no entry.
    ASSERT_EQ(form->longCells.size(), 1u);
    EXPECT_EQ(form->longCells.at({2, 1}), longest);

    // The copy works on what the reader left in the same form, the grid and longCells, so it has
    // to follow a successful read.
    ASSERT_TRUE(CopyGridToStaging1095C(*form).ok);
    // The record is not dropped: R_FNAME stores the first 40 of the 32,767 characters, and the
    // fault table notes the column that was too long.
    EXPECT_EQ(gDatabase().GetDBHandle()->Scalar("SELECT R_FNAME FROM y151095C WHERE R_LNAME = 'Lee'").toString(), QString(40, QLatin1Char('x')));
    EXPECT_EQ(gDatabase().GetDBHandle()->Scalar("SELECT Fault FROM temp.ImportStagingFaults").toString(), "Long R_FNAME");
}

} // namespace
