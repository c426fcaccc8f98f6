// Workbooks read as the spreadsheet shows them: a table of cells (value and format) written with
// WorkbookWriter and read back, the ".xls" rules over a BIFF8 fixture, and the refusals.
#include "Fixtures.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace workbook_test;

namespace {

// Writes small workbooks into a temporary folder, reads them back through wb::Workbook and
// compares the text each cell shows. Where the writer does not produce what a test needs, the test
// patches a part of the finished package with ReadPart and WritePart, or builds an ".xls" file
// from BiffCell records. Data thus runs from writer to closed file, to an optional patch, to Open,
// ReadSheet and Cell. The writer must be closed before a part is patched or the file opened. The
// NumberFormat tests need no file and call the formatter directly, from tables of code, value and
// shown text.
struct CellCase {
    const char* what;
    // Receives the sheet and row from the test and must write into column 1, since that is the
    // only column the table test reads back.
    std::function<void(wb::WorkbookWriter&, int sheet, int row)> write;
    QString shown;
};

// The lambda captures by copy, because it runs long after this call has returned and its arguments
// are gone. Without a code the cell carries no format of its own, which is how the General rows of
// the table are written.
auto Number(double v, const QString& code = QString())
{
    return [=](wb::WorkbookWriter& w, int s, int r) { w.WriteNumber(s, r, 1, v, code); };
}
// Sends the number of a built-in format instead of a code, so the reader has to know itself what
// that number means: 10 with 0.125 must show "12.50%" though this helper passes no format code.
auto BuiltIn(double v, int id)
{
    return [=](wb::WorkbookWriter& w, int s, int r) { w.WriteNumberBuiltIn(s, r, 1, v, id); };
}
auto Text(const QString& t)
{
    return [=](wb::WorkbookWriter& w, int s, int r) { w.WriteString(s, r, 1, t); };
}

// Built on the first call and then kept, so the writing loop and the checking loop index the same
// rows. A case's place in the list decides its row in the sheet, index 0 being row 1.
const std::vector<CellCase>& Cases()
{
    // Dates show as mm/dd/yyyy and times as 24-hour hh:mm:ss whatever layout the format asks for:
    // 42369 under "mmmm d, yyyy" is 12/31/2015, and 0.75 of a day is 18:00:00. Serial 60 is the
    // 02/29/1900 that spreadsheets count though it never existed, so 59 and 61 pin the days around
    // it. 1.005 has no exact double and lies just below, so a plain binary rounding would show
    // 1.00 and not 1.01.
    static const std::vector<CellCase> cases = {
        {"SSN format", Number(123456789, "000-00-0000"), "123-45-6789"},
        {"SSN format keeps a leading zero", Number(12345678, "000-00-0000"), "012-34-5678"},
        {"ZIP 00000", Number(2134, "00000"), "02134"},
        {"ZIP+4 format", Number(21341234, "00000-0000"), "02134-1234"},
        {"General decimal", Number(1234.5), "1234.5"},
        {"General sum without binary noise", Number(0.1 + 0.2), "0.3"},
        {"General to 15 digits", Number(1.0 / 3.0), "0.333333333333333"},
        {"General negative", Number(-2.25), "-2.25"},
        {"General amount", Number(1234.567), "1234.567"},
        {"9-digit integer (SSN)", Number(123456789), "123456789"},
        {"9-digit integer (EIN)", Number(201234567), "201234567"},
        {"integer with no .0", Number(42), "42"},
        {"built-in 1", BuiltIn(2.5, 1), "3"},
        {"built-in 2 rounds as shown", BuiltIn(1.005, 2), "1.01"},
        {"built-in 3", BuiltIn(1234567, 3), "1,234,567"},
        {"built-in 4", BuiltIn(1234.5, 4), "1,234.50"},
        {"percent 9", BuiltIn(0.5, 9), "50%"},
        {"percent 10", BuiltIn(0.125, 10), "12.50%"},
        {"custom literal prefix", Number(12, "\"ID\"0000"), "ID0012"},
        {"escaped literal", Number(5, "0\\x"), "5x"},
        {"negative section", Number(-1.5, "0.00;(0.00)"), "(1.50)"},
        {"zero section", Number(0, "0;-0;\"none\""), "none"},
        {"optional decimals", Number(2.5, "0.0#"), "2.5"},
        {"date built-in 14", BuiltIn(29222, 14), "01/02/1980"},
        {"date built-in 15", BuiltIn(29222, 15), "01/02/1980"},
        {"date built-in 17", BuiltIn(29222, 17), "01/02/1980"},
        {"date m/d/yy", Number(29222, "m/d/yy"), "01/02/1980"},
        {"date long", Number(42369, "mmmm d, yyyy"), "12/31/2015"},
        {"date ISO", Number(27579, "yyyy-mm-dd"), "07/04/1975"},
        {"date and time built-in 22", BuiltIn(29222.5, 22), "01/02/1980 12:00:00"},
        {"time built-in 21", BuiltIn(0.75, 21), "18:00:00"},
        {"1900 leap day", BuiltIn(60, 14), "02/29/1900"},
        {"day before the leap day", BuiltIn(59, 14), "02/28/1900"},
        {"day after the leap day", BuiltIn(61, 14), "03/01/1900"},
        {"text format 49 keeps text", [](wb::WorkbookWriter& w, int s, int r) { w.WriteString(s, r, 1, "00123"); }, "00123"},
        {"number under @", BuiltIn(42, 49), "42"},
        {"boolean true", [](wb::WorkbookWriter& w, int s, int r) { w.WriteBoolean(s, r, 1, true); }, "TRUE"},
        {"boolean false", [](wb::WorkbookWriter& w, int s, int r) { w.WriteBoolean(s, r, 1, false); }, "FALSE"},
        {"shared string", Text("Ann"), "Ann"},
        {"blanks kept", Text("  Ann  "), "  Ann  "},
        {"apostrophe kept", Text("O'Neil"), "O'Neil"},
        {"rich text runs joined", [](wb::WorkbookWriter& w, int s, int r) { w.WriteRichString(s, r, 1, {"Mc", "Donald", " Jr"}); }, "McDonald Jr"},
    };
    return cases;
}

class ReaderTest : public ::testing::Test {
protected:
    // Joins the name to the test's own folder. It neither creates nor checks the file, which is
    // why the refusal test can use it for a file that must not exist.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Removes the folder and its files when the fixture ends. Each TEST_F gets a new fixture, so
    // file names need to be unique only within one test.
    QTemporaryDir dir;
};

TEST_F(ReaderTest, XlsxCellsShowAsTheSpreadsheetShowsThem)
{
    const QString path = Path("cases.xlsx");
    {
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet("Cases");
        // Rows count from 1 here, so case 0 goes to row 1. The loop that reads back uses the same
        // shift, and the two must change together.
        for (size_t i = 0; i < Cases().size(); ++i)
            Cases()[i].write(out, sheet, int(i) + 1);
        QString error;
        // Nothing can be read before Close has succeeded, so a failure ends the test here with the
        // writer's own message.
        ASSERT_TRUE(out.Close(&error)) << error.toStdString();
    }
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status);
    ASSERT_TRUE(book) << status.message.toStdString();
    auto sheet = book->ReadSheet("cases", &status);  // letter case ignored
    ASSERT_TRUE(sheet) << status.message.toStdString();
    // EXPECT rather than ASSERT: one wrong cell does not hide the rest, and the label tells which
    // case failed.
    for (size_t i = 0; i < Cases().size(); ++i)
        EXPECT_EQ(sheet->Cell(int(i) + 1, 1), Cases()[i].shown) << Cases()[i].what;
}

// The same serial means another day in a workbook that counts from 1904. Its day 0 is 01/01/1904,
// which is 1462 in the 1900 count, so 27760 here is the 29222 of the table above: 01/02/1980.
TEST_F(ReaderTest, DatesOfA1904WorkbookCountFrom1904)
{
    const QString path = Path("1904.xlsx");
    {
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet("Dates");
        out.WriteNumberBuiltIn(sheet, 1, 1, 27760, 14);
        out.WriteNumber(sheet, 2, 1, 0, "mm/dd/yyyy");
        // The fraction is the time of day and does not depend on the start date: .25 of 24 hours
        // is 06:00:00.
        out.WriteNumber(sheet, 3, 1, 27760.25, "m/d/yyyy h:mm");
        out.WriteNumber(sheet, 4, 1, 27760);  // not a date: a plain number stays one
        ASSERT_TRUE(out.Close());
    }
    // The date system is a workbook property, so it is patched into the finished file. The cells
    // keep their serials, and only the way they are read changes.
    QByteArray xml = ReadPart(path, "xl/workbook.xml");
    // QByteArray::replace does nothing when it finds no match. Without this check a changed writer
    // would leave a 1900 workbook, and the date checks below would fail with no hint why.
    ASSERT_TRUE(xml.contains("<workbookPr"));
    xml.replace("<workbookPr", "<workbookPr date1904=\"1\"");
    ASSERT_TRUE(WritePart(path, "xl/workbook.xml", xml));

    auto book = wb::Workbook::Open(path);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet("Dates");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), "01/02/1980");
    EXPECT_EQ(sheet->Cell(2, 1), "01/01/1904");
    EXPECT_EQ(sheet->Cell(3, 1), "01/02/1980 06:00:00");
    EXPECT_EQ(sheet->Cell(4, 1), "27760");
}

TEST_F(ReaderTest, GapsInlineStringsErrorCellsAndSheetsByName)
{
    const QString path = Path("gaps.xlsx");
    {
        wb::WorkbookWriter out(path, true);  // streaming: texts stored inline in the cells
        const int first = out.AddSheet("First");
        const int second = out.AddSheet("y151095C");
        // Sits in the same cell as "Header" on the other sheet, so reading the wrong sheet shows
        // at once.
        out.WriteString(first, 1, 1, "other sheet");
        out.WriteString(second, 1, 1, "Header");
        // Column 2 is left out and so are rows 2 to 4. The reader must place cells by their
        // addresses, not by counting the ones it meets.
        out.WriteString(second, 1, 3, "after a gap");
        out.WriteString(second, 5, 2, "row 5");
        ASSERT_TRUE(out.Close());
    }
    // An error value and a formula's text, as a spreadsheet stores them.
    QByteArray xml = ReadPart(path, "xl/worksheets/sheet2.xml");
    // The new row goes in just before this end tag, so the tag must be there in exactly this form
    // for the replacement to happen.
    ASSERT_TRUE(xml.contains("</sheetData>"));
    // Row 7 follows the last written row, 5. Its third cell has no address and takes C7, the
    // column after B7, while the next one names D7 itself. The escape _x000D_ stands for a
    // carriage return.
    xml.replace("</sheetData>", "<row r=\"7\"><c r=\"A7\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                                "<c r=\"B7\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
                                "<c t=\"inlineStr\"><is><t>Line_x000D_</t></is></c>"
                                // An error value no spreadsheet names, and a formula saved without any value.
                                "<c r=\"D7\" t=\"e\"><v>#WHAT?</v></c><c r=\"E7\" t=\"e\"><v>#spill!</v></c>"
                                "<c r=\"F7\"><f>UPPER(A1)</f><v></v></c></row></sheetData>");
    ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet2.xml", xml));
    ASSERT_TRUE(xml.contains("inlineStr"));

    auto book = wb::Workbook::Open(path);
    ASSERT_TRUE(book);
    // Names come back in the order in which the sheets were added and with their letter case
    // unchanged.
    EXPECT_EQ(book->SheetNames(), (QStringList{"First", "y151095C"}));
    auto sheet = book->ReadSheet("y151095C");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), "Header");
    EXPECT_EQ(sheet->Cell(1, 2), "");
    EXPECT_EQ(sheet->Cell(1, 3), "after a gap");
    EXPECT_EQ(sheet->Cell(3, 1), "");  // a missing row
    EXPECT_EQ(sheet->Cell(5, 2), "row 5");
    EXPECT_EQ(sheet->Cell(7, 1), "#DIV/0!");
    EXPECT_EQ(sheet->Cell(7, 2), "ab");
    EXPECT_EQ(sheet->Cell(7, 3), "Line\r");  // a cell without an address follows the one before
    EXPECT_EQ(sheet->Cell(7, 4), "#N/A");    // still an error, never a value
    EXPECT_EQ(sheet->Cell(7, 5), "#spill!");
    EXPECT_EQ(sheet->Cell(7, 6), "");        // no value saved: none shown
    // An address outside the written cells reads as empty text, so callers need no bounds check
    // for it.
    EXPECT_EQ(sheet->Cell(100, 100), "");
    // The row patched into the XML counts too, though the writer itself stopped at row 5.
    EXPECT_EQ(sheet->LastRow(), 7);
    // Counts rows that show some text, from the given row to the end: 1, 5 and 7 make three, from
    // 5 on two remain, and from 8 on none. The missing rows between add nothing.
    EXPECT_EQ(sheet->RowsWithText(1), 3);
    EXPECT_EQ(sheet->RowsWithText(5), 2);
    EXPECT_EQ(sheet->RowsWithText(8), 0);
}

// The error values a cell can show, and texts that only look like one.
TEST(ErrorValues, AreTheSpreadsheetsOwnWhateverTheirCase)
{
    // The last two entries go beyond the listed names as spreadsheets print them: " #n/a " must
    // match in lower case and with blanks around it.
    for (const char* error : {"#N/A", "#REF!", "#VALUE!", "#DIV/0!", "#NAME?", "#NUM!", "#NULL!", "#GETTING_DATA", "#SPILL!", " #n/a "})
        EXPECT_TRUE(wb::IsErrorValue(QString::fromLatin1(error))) << error;
    // Near misses keep the test strict. "#DIV/0" lacks its final mark, "#N/A!" has one too many,
    // and "#1 Plaza" is an address line that happens to start with the sign.
    for (const char* text : {"", "N/A", "#", "#1 Plaza", "#N/A!", "REF!", "#DIV/0"})
        EXPECT_FALSE(wb::IsErrorValue(QString::fromLatin1(text))) << text;
}

// Sheet XML as the writers of workbooks write it: what a reader must read, and damage it must refuse.
TEST_F(ReaderTest, XlsxSheetXmlAsWritersWriteIt)
{
    // One valid package with an empty sheet serves as the template. Each case below copies it and
    // replaces only the sheet's XML, so a failure can come from that XML alone.
    const QString base = Path("base.xlsx");
    {
        wb::WorkbookWriter out(base);
        out.AddSheet("S");
        ASSERT_TRUE(out.Close());
    }
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Wraps rows in a complete worksheet with prolog and namespace. The prolog names no encoding,
    // which matters for the UTF-16 check at the end of this test.
    const auto sheetOf = [&](const QByteArray& rows) { return "<?xml version=\"1.0\"?>\r\n<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"; };
    // Makes an inline string cell. The inner XML goes in unescaped, so a case can hand over runs,
    // CDATA or broken references as they are.
    const auto inl = [](const QByteArray& ref, const QByteArray& inner) { return "<c r=\"" + ref + "\" t=\"inlineStr\"><is>" + inner + "</is></c>"; };
    // Some cases need tracing. In "_x005F_x0041_" the first escape gives "_" and the rest is then
    // plain text, so "_x0041_" stays and does not become "A". The halves D842 and DFB7 join into
    // U+20BB7. Style 99 does not exist in the base workbook, and the value shows as General. The
    // case cut to 90 bytes ends inside the root's namespace attribute, before any row.
    const struct {
        const char* what;
        QByteArray xml;
        std::vector<std::pair<QString, QString>> cells;  // "A1" -> shown; empty for a refusal
    } cases[] = {
        {"entities and character references",
         sheetOf("<row r=\"1\">" + inl("A1", "<t>A &amp; B &lt;x&gt; &quot;q&quot; &apos;s&apos; &#233;&#x4E2D;</t>") + "</row>"),
         {{"A1", QString::fromUtf8("A & B <x> \"q\" 's' é中")}}},
        {"_xHHHH_ escapes, an escaped underscore kept",
         sheetOf("<row r=\"1\">" + inl("A1", "<t>Tab_x0009_Here_x005F_x0041_</t>") + "</row>"), {{"A1", "Tab\tHere_x0041_"}}},
        // Half of a character pair escaped alone is handed on as it is, for the import to name
        // (stored, it would become a "?"); two escaped halves make their one character.
        {"_xHHHH_ escapes of surrogates, a lone half kept as it is",
         sheetOf("<row r=\"1\">" + inl("A1", "<t>Ann_xD800_Lee</t>") + inl("B1", "<t>_xD842__xDFB7_</t>") + "</row>"),
         {{"A1", QStringLiteral("Ann") + QChar(0xD800) + QStringLiteral("Lee")}, {"B1", QString::fromUtf8("𠮷")}}},
        {"cells and rows without addresses follow the ones before",
         sheetOf("<row><c><v>1</v></c><c><v>2</v></c></row><row><c t=\"inlineStr\"><is><t>x</t></is></c></row>"),
         {{"A1", "1"}, {"B1", "2"}, {"A2", "x"}}},
        {"namespace prefixes",
         "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData><x:row r=\"1\">"
         "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>pre</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>",
         {{"A1", "pre"}}},
        {"CDATA, comments and processing instructions",
         sheetOf("<!-- a note --><row r=\"1\">" + inl("A1", "<t><![CDATA[a<b>&c]]><!-- x --><?pi x?></t>") + "</row>"), {{"A1", "a<b>&c"}}},
        {"runs joined, phonetic runs left out",
         sheetOf("<row r=\"1\">" + inl("A1", "<r><t>Mc</t></r><r><rPr><b/></rPr><t>Donald</t></r><rPh sb=\"0\" eb=\"1\"><t>xx</t></rPh>") + "</row>"),
         {{"A1", "McDonald"}}},
        {"single quotes and blanks around =",
         sheetOf("<row r = '2' ><c r = 'B2' t = 'str' ><f>\"a\"&amp;\"b\"</f><v>ab</v></c></row>"), {{"B2", "ab"}}},
        {"line ends read as XML reads them", sheetOf("<row r=\"1\">" + inl("A1", "<t>a\r\nb\rc</t>") + "</row>"), {{"A1", "a\nb\nc"}}},
        {"a value with blanks and an unknown type read as a number",
         sheetOf("<row r=\"1\"><c r=\"A1\"><v> 42 </v></c><c r=\"B1\" t=\"zz\"><v>7</v></c><c r=\"C1\" s=\"99\"><v>1.5</v></c></row>"),
         {{"A1", "42"}, {"B1", "7"}, {"C1", "1.5"}}},
        {"a cell of a style only is empty", sheetOf("<row r=\"1\"><c r=\"A1\" s=\"0\"/><c r=\"B1\"><v>1</v></c></row>"), {{"A1", ""}, {"B1", "1"}}},
        {"end tags out of order", sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>"), {}},
        {"cut short", sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").left(90), {}},
        {"a document type with an entity", "<!DOCTYPE w [<!ENTITY e \"boom\">]>" + sheetOf("<row r=\"1\"><c r=\"A1\"><v>&e;</v></c></row>"), {}},
        {"an entity XML does not know", sheetOf("<row r=\"1\">" + inl("A1", "<t>a&nbsp;b</t>") + "</row>"), {}},
        {"a reference to NUL", sheetOf("<row r=\"1\">" + inl("A1", "<t>a&#0;b</t>") + "</row>"), {}},
        {"an attribute without quotes", sheetOf("<row r=\"1\"><c r=A1><v>1</v></c></row>"), {}},
        {"a second root", sheetOf("") + "<worksheet/>", {}},
        {"text outside the root", sheetOf("") + "junk", {}},
        {"elements nested beyond any workbook's depth", sheetOf("<row r=\"1\"><c r=\"A1\">" + QByteArray("<x>").repeated(300) + QByteArray("</x>").repeated(300) + "</c></row>"), {}},
    };
    for (const auto& c : cases) {
        const QString path = Path("case.xlsx");
        // QFile::copy refuses to overwrite, so the file of the case before must go first. On the
        // first pass there is nothing to remove and the result is ignored.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(base, path));
        ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet1.xml", c.xml));
        wb::Status status;
        auto book = wb::Workbook::Open(path, &status);
        // Opening succeeds even for the damaged cases. A sheet's XML is judged when ReadSheet
        // reads it, so that is where the Damaged status is expected.
        ASSERT_TRUE(book) << c.what;
        auto sheet = book->ReadSheet("S", &status);
        // An empty list marks a case that must be refused. There is no sheet to look into then, so
        // the loop moves on before any cell is read.
        if (c.cells.empty()) {
            EXPECT_FALSE(sheet) << c.what;
            EXPECT_EQ(status.code, wb::StatusCode::Damaged) << c.what;
            continue;
        }
        ASSERT_TRUE(sheet) << c.what << ": " << status.message.toStdString();
        for (const auto& [ref, shown] : c.cells) {
            // "B2" splits into row 2 and column 'B' - 'A' + 1 = 2. Only one column letter is
            // understood, so cases must stay within columns A to Z.
            const int row = ref.mid(1).toInt();
            const int col = ref[0].unicode() - 'A' + 1;
            EXPECT_EQ(sheet->Cell(row, col), shown) << c.what << " " << ref.toStdString();
        }
    }

    // A part stored as UTF-16 reads as the same text.
    const QString utf16 = Path("utf16.xlsx");
    ASSERT_TRUE(QFile::copy(base, utf16));
    const QString xml = QString::fromUtf8(sheetOf("<row r=\"1\">" + inl("A1", "<t>Zoë</t>") + "</row>"));
    // The byte order mark FF FE announces UTF-16 with the low byte first. With no encoding in the
    // prolog it is the only declaration the reader gets.
    QByteArray bytes("\xFF\xFE", 2);
    // Writes each 16-bit unit low byte first, to agree with the mark above: "ë" is U+00EB and
    // becomes EB 00.
    for (QChar ch : xml) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    ASSERT_TRUE(WritePart(utf16, "xl/worksheets/sheet1.xml", bytes));
    auto book = wb::Workbook::Open(utf16);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet("S");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), QString::fromUtf8("Zoë"));
}

// Shared strings with references, escapes and runs; a column that repeats a value under another
// format shows each cell through its own.
TEST_F(ReaderTest, XlsxSharedStringsAndRepeatedValues)
{
    const QString path = Path("shared.xlsx");
    {
        wb::WorkbookWriter out(path);
        const int s = out.AddSheet("S");
        // These three texts only make the cells point at entries 0, 1 and 2 of the shared string
        // table. The table is replaced below, so none of them may show in the end.
        out.WriteString(s, 1, 1, "first");
        out.WriteString(s, 2, 1, "second");
        out.WriteString(s, 3, 1, "third");
        // The same value under two formats in turn. A reader that reused the shown text for an
        // equal value alone would give "00501" in row 2 as well, and 502 checks that an equal
        // format alone is not enough either.
        out.WriteNumber(s, 1, 2, 501, "00000");
        out.WriteNumber(s, 2, 2, 501);
        out.WriteNumber(s, 3, 2, 501, "00000");
        out.WriteNumber(s, 4, 2, 502, "00000");
        ASSERT_TRUE(out.Close());
    }
    // Keeps three entries in the same order, so the cells' indexes still fit. The second joins its
    // runs, keeps the blank before "two" and drops the phonetic "p". The third is an empty text
    // and must show as such, not shift the entries.
    ASSERT_TRUE(WritePart(path, "xl/sharedStrings.xml",
                          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
                          "<si><t>O&apos;Neil &amp; Sons</t></si>"
                          "<si><r><t>Line_x000A_</t></r><r><t xml:space=\"preserve\"> two</t></r><rPh><t>p</t></rPh></si>"
                          "<si><t/></si></sst>"));
    auto book = wb::Workbook::Open(path);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet("S");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(1, 1), "O'Neil & Sons");
    EXPECT_EQ(sheet->Cell(2, 1), "Line\n two");
    EXPECT_EQ(sheet->Cell(3, 1), "");
    EXPECT_EQ(sheet->Cell(1, 2), "00501");
    EXPECT_EQ(sheet->Cell(2, 2), "501");
    EXPECT_EQ(sheet->Cell(3, 2), "00501");
    EXPECT_EQ(sheet->Cell(4, 2), "00502");
}

TEST_F(ReaderTest, RefusalsNameTheirCause)
{
    const QString text = Path("notes.xlsx");
    // The name ends in .xlsx but the content is no zip. The content decides, and the answer is
    // NotWorkbook, not Damaged.
    ASSERT_TRUE(WriteFile(text, "just some text"));
    const QString zipNoBook = Path("other.xlsx");
    {
        wb::WorkbookWriter out(zipNoBook);
        out.AddSheet("A");
        ASSERT_TRUE(out.Close());
    }
    // A zip that holds no workbook part (as a word-processor document would).
    QByteArray rels = ReadPart(zipNoBook, "_rels/.rels");
    // Points the package's main relationship away from the workbook part. The zip itself stays
    // intact, which is what separates this case from the cut one.
    rels.replace("xl/workbook.xml", "word/document.xml");
    ASSERT_TRUE(WritePart(zipNoBook, "_rels/.rels", rels));
    const QString cut = Path("cut.xlsx");
    // A zip keeps its directory at the end, so the first 200 bytes still begin like a zip but can
    // no longer be listed. That counts as damage, not as a foreign file.
    ASSERT_TRUE(WriteFile(cut, ReadFile(zipNoBook).left(200)));

    const struct {
        QString path;
        wb::StatusCode code;
        QString message;
    } cases[] = {
        {Path("missing.xlsx"), wb::StatusCode::NoFile, "The file " + QDir::toNativeSeparators(Path("missing.xlsx")) + " does not exist."},
        {text, wb::StatusCode::NotWorkbook, "The file " + text + " is not an Excel workbook."},
        {zipNoBook, wb::StatusCode::NotWorkbook, "The file " + zipNoBook + " is not an Excel workbook."},
        {cut, wb::StatusCode::Damaged, "The workbook " + cut + " is damaged and cannot be read."},
    };
    // Code and message are both compared in full, so a change to the wording of a refusal has to
    // be made here too.
    for (const auto& c : cases) {
        wb::Status status;
        EXPECT_FALSE(wb::Workbook::Open(c.path, &status)) << c.path.toStdString();
        EXPECT_EQ(status.code, c.code) << c.path.toStdString();
        EXPECT_EQ(status.message, c.message);
    }

    const QString good = Path("good.xlsx");
    {
        wb::WorkbookWriter out(good);
        // The file is sound and opens. Only the sheet asked for is absent, and the message must
        // quote the name that was asked for, not one that exists.
        out.AddSheet("RecipientList");
        ASSERT_TRUE(out.Close());
    }
    auto book = wb::Workbook::Open(good);
    ASSERT_TRUE(book);
    wb::Status status;
    EXPECT_FALSE(book->ReadSheet("y151095B", &status));
    EXPECT_EQ(status.code, wb::StatusCode::NoSuchSheet);
    EXPECT_EQ(status.message, "The workbook " + good + " has no worksheet named \"y151095B\".");
}

// Each limit is set alone, with the others at their defaults, to show at which step it takes
// effect: the cell and part limits when the sheet is read, the file limit already at Open.
TEST_F(ReaderTest, LimitsRefuseWhatWouldOverflowThem)
{
    const QString path = Path("big.xlsx");
    {
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet("Big");
        for (int r = 1; r <= 50; ++r)
            for (int c = 1; c <= 4; ++c)
                out.WriteNumber(sheet, r, c, r * c);
        ASSERT_TRUE(out.Close());
    }
    wb::Limits cells;
    // The sheet holds 50 x 4 = 200 cells, twice what is allowed here. The workbook still opens,
    // since its cells are not counted until ReadSheet.
    cells.maxCells = 100;
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status, cells);
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->ReadSheet("Big", &status));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);

    wb::Limits part;
    // 200 cells of XML take several thousand bytes, each one needing its own tags and address.
    part.maxPartBytes = 1000;  // the sheet's XML inflates beyond this
    book = wb::Workbook::Open(path, &status, part);
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->ReadSheet("Big", &status));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);

    wb::Limits file;
    file.maxFileBytes = 100;
    EXPECT_FALSE(wb::Workbook::Open(path, &status, file));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);
    EXPECT_EQ(status.message, "The workbook " + path + " is too large to be read.");

    // The same file under the default limits reads to its last cell, 50 x 4 = 200, so the refusals
    // above came from the limits and not from the file.
    book = wb::Workbook::Open(path, &status);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet("Big", &status);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(50, 4), "200");
}

// ".xls" cells go through their XF record's number format, custom or built in, as ".xlsx" cells do.
TEST_F(ReaderTest, XlsCellsShowThroughTheirNumberFormats)
{
    using C = BiffCell;
    // The fields run: kind, row, column, double value, integer value, text, XF index, and the kind
    // decides which of the values counts. Rows and columns start at 0 here but at 1 in Cell, so
    // the record of row 0 is read back as Cell(1, 1).
    const std::vector<BiffCell> cells = {
        {C::Number, 0, 0, 29222, 0, {}, xfDate},          // built-in 14
        {C::Number, 1, 0, 29222, 0, {}, xfCustomDate},    // FORMAT record mm/dd/yyyy
        {C::Number, 2, 0, 29222.5, 0, {}, xfDateTime},    // built-in 22
        {C::Number, 3, 0, 0.75, 0, {}, xfTime},           // built-in 21
        {C::Integer, 4, 0, 0, 123456789, {}, xfGeneral},  // an RK integer
        {C::Integer, 5, 0, 0, 2134, {}, xfZip},           // FORMAT record 00000 keeps the leading zero
        {C::Number, 6, 0, 1234.5, 0, {}, xfGeneral},
        {C::Number, 7, 0, 1.0 / 3.0, 0, {}, xfTwoDecimals},  // built-in 2
        {C::Number, 8, 0, 987654321, 0, {}, xfGeneral},   // a 9-digit number stored as a double
        {C::Text, 9, 0, 0, 0, "00123", xfGeneral},        // text unchanged
        {C::Text, 10, 0, 0, 0, "  O'Neil ", xfGeneral},
        {C::Boolean, 11, 0, 0, 1, {}, xfGeneral},
        {C::Number, 12, 0, 12345678, 0, {}, xfSsn},       // FORMAT record 000-00-0000
        {C::Integer, 13, 0, 0, -7, {}, xfGeneral},        // a negative RK integer
        {C::Number, 14, 0, 42, 0, {}, 300},               // an XF index the workbook lacks: General
        {C::Text, 15, 0, 0, 0, QStringLiteral("Ann") + QChar(0xDC00) + QStringLiteral("Lee"), xfGeneral},   // a lone half, handed on
    };
    // Lines up with the records above by position, so a record added there needs its text at the
    // same place here. The last row is compared with this list's size as well.
    const QStringList shown = {"01/02/1980", "01/02/1980", "01/02/1980 12:00:00", "18:00:00", "123456789", "02134",
                               "1234.5",     "0.33",       "987654321",           "00123",    "  O'Neil ",  "TRUE",
                               "012-34-5678", "-7",        "42",          QStringLiteral("Ann") + QChar(0xDC00) + QStringLiteral("Lee")};
    const QString path = Path("rules.xls");
    // A BIFF stream does not stand alone on disk. CompoundFile puts it into the container that an
    // ".xls" file is, and the reader has to unpack both layers.
    ASSERT_TRUE(WriteFile(path, CompoundFile(BiffWorkbook("y151095C", cells))));
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status);
    ASSERT_TRUE(book) << status.message.toStdString();
    EXPECT_EQ(book->SheetNames(), QStringList{"y151095C"});
    auto sheet = book->ReadSheet("y151095C", &status);
    ASSERT_TRUE(sheet) << status.message.toStdString();
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(sheet->Cell(i + 1, 1), shown[i]) << "row " << i + 1;
    EXPECT_EQ(sheet->Cell(1, 2), "");
    EXPECT_EQ(sheet->LastRow(), shown.size());
}

// An Excel 5/95 workbook: its texts in the workbook's code page, its formats as in later ones.
TEST_F(ReaderTest, Excel95WorkbooksReadThroughTheirCodePage)
{
    using C = BiffCell;
    // All four cells are in row 0, in columns 0 to 3. The euro sign has no place in Latin-1, so a
    // reader that took the bytes for Latin-1 instead of using the workbook's code page could not
    // give it back.
    const std::vector<BiffCell> cells = {
        {C::Text, 0, 0, 0, 0, QString::fromUtf8("Müller €5"), xfGeneral},
        {C::Number, 0, 1, 12345678, 0, {}, xfSsn},
        {C::Integer, 0, 2, 0, 501, {}, xfZip},
        {C::Number, 0, 3, 42369, 0, {}, xfCustomDate},
    };
    const QString path = Path("old.xls");
    // Excel 5/95 keeps its workbook in a stream named "Book", where later versions use "Workbook".
    // The last argument of BiffWorkbook selects the older records, and both have to agree.
    ASSERT_TRUE(WriteFile(path, CompoundFile(BiffWorkbook(QString::fromUtf8("Blatt ä"), cells, true), "Book")));
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status);
    ASSERT_TRUE(book) << status.message.toStdString();
    // The sheet's name goes through the code page too, or the lookup by name below would find
    // nothing.
    EXPECT_EQ(book->SheetNames(), QStringList{QString::fromUtf8("Blatt ä")});
    auto sheet = book->ReadSheet(QString::fromUtf8("Blatt ä"), &status);
    ASSERT_TRUE(sheet) << status.message.toStdString();
    EXPECT_EQ(sheet->Cell(1, 1), QString::fromUtf8("Müller €5"));
    EXPECT_EQ(sheet->Cell(1, 2), "012-34-5678");
    EXPECT_EQ(sheet->Cell(1, 3), "00501");
    EXPECT_EQ(sheet->Cell(1, 4), "12/31/2015");
}

// General keeps 15 significant digits. 999999999999999 just fits and stays plain, while 1e15 needs
// a 16th digit and turns to "1E+15". 2.675 is slightly less as a double, but at 15 digits it shows
// as typed.
TEST(NumberFormat, GeneralKeepsDigitsAndUsesExponentsOnlyAtTheEnds)
{
    const struct {
        double v;
        const char* shown;
    } cases[] = {
        {0, "0"}, {1e14, "100000000000000"}, {999999999999999, "999999999999999"}, {1e15, "1E+15"},
        {1.5e20, "1.5E+20"}, {0.000001, "0.000001"}, {1e-10, "1E-10"}, {-0.5, "-0.5"}, {2.675, "2.675"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wb::FormatGeneral(c.v), c.shown) << c.v;
}

// Which section a number takes and how it shows there; every line as the spreadsheet program
// showed the same code and value (fixtures/sections_shown.txt holds these and more).
TEST(NumberFormat, SectionsAndTheirConditionsChooseAsSpreadsheetsDo)
{
    // The section is chosen by the unrounded value: 9999999.5 is above 9999999, takes the second
    // section and only then rounds to 10000000, shown as "(1) 000-0000". Digits fill the
    // placeholders from the right, so 6145550100 gives 0100, then 555, then 614. A "#" without a
    // digit shows nothing, which leaves just "-" for 0. In the accounting codes "_(" shows one
    // blank, the "* " fill shows nothing and each spare "?" shows a blank, hence " $-   " for
    // zero.
    const struct {
        const char* code;
        double value;
        const char* shown;
    } cases[] = {
        // A condition: the first section when it holds, else the second.
        {"[<=99999]00000;00000-0000", 21341234, "02134-1234"},
        {"[<=99999]00000;00000-0000", 2134, "02134"},
        {"[<=99999]00000;00000-0000", 99999.4, "00009-9999"},  // the value decides, not its rounding
        {"[<=99999]00000;00000-0000", -5, "-00005"},
        {"[<=9999999]###-####;(###) ###-####", 6145550100, "(614) 555-0100"},
        {"[<=9999999]###-####;(###) ###-####", 5550100, "555-0100"},
        {"[<=9999999]###-####;(###) ###-####", 5551234, "555-1234"},
        {"[<=9999999]###-####;(###) ###-####", 9999999, "999-9999"},
        {"[<=9999999]###-####;(###) ###-####", 9999999.5, "(1) 000-0000"},
        {"[<=9999999]###-####;(###) ###-####", 10000000, "(1) 000-0000"},
        {"[<=9999999]###-####;(###) ###-####", 0, "-"},
        {"[Red][<=99999]00000;00000-0000", 21341234, "02134-1234"},
        {"[$-409][<=99999]00000;00000-0000", 21341234, "02134-1234"},
        {"[>5][Blue]\"a\"0;\"b\"0", 3, "b3"},
        {"[=1]\"one\";\"other\"", 1, "one"},
        {"[=-5]\"m\"0;[>0]\"p\"0", -5, "-m5"},
        {"[=-5]\"mfive\";\"other\"", -5, "mfive"},  // no number shown, no sign
        {"[<>5]\"ne\"0;\"eq\"0", -3, "-ne3"},
        {"[>=1.5]\"a\"0.0;\"b\"0.0", 1.5, "a1.5"},
        // The second section with no condition takes the rest; with a third section it takes the
        // negative numbers and the third the rest. Sections after the first show no minus.
        {"[>100]\"big\";\"small\"", 100, "small"},
        {"[>100]\"big\";\"small\"", -50, "small"},
        {"[>5]\"a\"0;\"b\"0;\"c\"0", 3, "c3"},
        {"[>5]\"a\"0;\"b\"0;\"c\"0", -3, "b3"},
        {"[>100]0;[>50]\"mid\"0;\"low\"0", 70, "mid70"},
        {"[>100]0;[>50]\"mid\"0;\"low\"0", -20, "low20"},
        {"[>5]0;General", -3.5, "3.5"},
        // No section left for the number: General, without a minus.
        {"[>5]\"gt\"0;[<-5]\"lt\"0", -3, "3"},
        {"[=5]\"five\";[=6]\"six\"", 7, "7"},
        {"[>5]0.00", 3.25, "3.25"},
        // A first section whose condition says the number is negative shows no minus either.
        {"[<0]\"neg\"0;\"pos\"0", -5, "neg5"},
        {"[<0]0", -5, "5"},
        {"[<=0]\"n\"0;\"p\"0", -5, "n5"},
        {"[<0]\"n\"0;[>0]\"p\"0", 0, "0"},
        {"[<0]\"neg\"0;[>5]\"gt\"0;\"rest\"0", -5, "-neg5"},
        {"[<=0]\"a\"0;[>=0]\"b\"0", -3, "-a3"},
        {"[<-5]\"lt\"0;\"rest\"0", -7, "-lt7"},
        {"[>0]\"p\"0", 0, "p0"},
        // Without conditions: positive and zero, then negative; three sections: positive, negative, zero.
        {"0;(0)", -5, "(5)"},
        {"0;(0)", 0, "0"},
        {"0.00;-0.00", -5, "-5.00"},
        {"0;-0;\"zero\"", 0, "zero"},
        {"0;\"neg\"", -3, "neg"},
        {"0;;", -1, ""},
        {"General;(General)", -3.5, "(3.5)"},
        {"0;mm/dd/yyyy", -42369, "12/31/2015"},
        {"[=0]\"none\";mm/dd/yyyy", 42369, "12/31/2015"},
        // A last section with '@' is for text: the numbers have the sections before it.
        {"0;\"x\"@", -3, "-3"},
        {"\"x\"@", 5, "5"},
        // Colours, locales, currencies, fills and padding.
        {"[Red]0.00;[Blue]-0.00", -1.5, "-1.50"},
        {"[$\u20ac-407] #,##0.00", 1234.5, "\u20ac 1,234.50"},
        {"#,##0.00 [$\u20ac-407]", -1234.5, "-1,234.50 \u20ac"},
        {"[$-409]0;[$-409](0)", -7, "(7)"},
        {"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", -1234.5, " $(1,234.50)"},
        {"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", 0, " $-   "},
        {"[h]:mm:ss", 0.75, "18:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wb::NumberFormat(QString::fromUtf8(c.code)).Format(c.value, false), QString::fromUtf8(c.shown)) << c.code << " " << c.value;
}

// Text shows through the fourth section, or through a last one that holds '@'; without one it
// shows as it is.
TEST(NumberFormat, TextShowsThroughTheTextSection)
{
    // Each '@' is replaced by the whole text, so two of them repeat it: "a", abc, "b", abc. A
    // fourth section without '@' shows its literal in place of the text, and an empty one, as in
    // ";;;", hides it. Codes with no text section leave the text alone, blanks included.
    const struct {
        const char* code;
        const char* text;
        const char* shown;
    } cases[] = {
        {"0;0;\"z\";\"t \"@", "abc", "t abc"},
        {"0;\"x\"@", "abc", "xabc"},
        {"@\" x\"", "abc", "abc x"},
        {"\"a\"@\"b\"@", "abc", "aabcbabc"},
        {"\"a\";\"b\";\"c\";\"d\"", "x", "d"},
        {";;;", "abc", ""},
        {"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", "abc", " abc "},
        {"@", "00123", "00123"},
        {"m/d/yyyy;@", "abc", "abc"},
        {"[<=99999]00000;00000-0000", "ab", "ab"},
        {"0;(0)", "  padded ", "  padded "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wb::NumberFormat(QString::fromUtf8(c.code)).FormatText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.code;
}

// A code may repeat its '@' and its digit placeholders at will: what it shows is cut at the bound,
// and a code longer than any spreadsheet program writes is not followed (General). A text shown as
// it is keeps its length, and so does a number's own long rendering within the bound.
TEST(NumberFormat, ShownTextsStayWithinTheirBound)
{
    const QString longText = QStringLiteral("Ann Lee ").repeated(500);  // 4,000 characters
    const QString ats = QStringLiteral("@").repeated(200);
    EXPECT_EQ(wb::NumberFormat(ats).FormatText("abc"), QStringLiteral("abc").repeated(200));
    // Uncut this would be 200 x 4,000 = 800,000 characters. The result must equal the start of the
    // text, so the cut is taken from the end.
    EXPECT_EQ(wb::NumberFormat(ats).FormatText(longText), longText.left(wb::kMaxShownLength));
    EXPECT_EQ(wb::NumberFormat("\"x\"@").FormatText(longText), ("x" + longText).left(wb::kMaxShownLength));
    // A lone '@' adds nothing to the text, so the bound does not apply and all 4,000 characters
    // come back.
    EXPECT_EQ(wb::NumberFormat("@").FormatText(longText), longText);
    EXPECT_EQ(wb::NumberFormat(ats.repeated(10)).FormatText("abc"), "abc");  // beyond the codes' bound

    // The code itself is over 32,000 characters and is not followed, so the value shows as General
    // and not as a row of zeros.
    const QString zeros = "#," + QStringLiteral("0").repeated(32000);
    EXPECT_EQ(wb::NumberFormat(zeros).Format(1234.5, false), "1234.5");
    // 1,000 digits with 333 separators would make 1,333 characters. Grouping counts from the right
    // and leaves a single digit in front, hence "0,000,000,". The 5 stands at the far end and
    // falls to the cut.
    const QString shown = wb::NumberFormat("#," + QStringLiteral("0").repeated(1000)).Format(5, false);
    EXPECT_EQ(shown.size(), wb::kMaxShownLength);
    EXPECT_TRUE(shown.startsWith("0,000,000,")) << shown.left(20).toStdString();
    EXPECT_EQ(wb::NumberFormat("0." + QStringLiteral("0").repeated(600)).Format(0.5, false), "0.5" + QStringLiteral("0").repeated(599));
    // The double nearest to 1e308 is not exactly a 1 with 308 zeros. The test asks for zeros after
    // the significant digits, not for the digits of the binary value.
    EXPECT_EQ(wb::NumberFormat("0").Format(1e308, false), "1" + QStringLiteral("0").repeated(308));
    // Each percent sign multiplies by 100, so 200 of them make 5 x 10^400, more than a double can
    // hold.
    EXPECT_EQ(wb::NumberFormat(QStringLiteral("0%").repeated(200)).Format(5, false), "5");  // beyond any number's range: General
    EXPECT_EQ(wb::NumberFormat("#,##0").Format(1234567, false), "1,234,567");
    // The four digits of 1234 take the last four placeholders. The three "?" in front have none
    // and show a blank each, without separators between them.
    EXPECT_EQ(wb::NumberFormat("???#,##0").Format(1234, false), "   1,234");
}

// The strict flavour of the package (as the spreadsheet program's "Strict Open XML Spreadsheet"
// saves it): the same parts under other namespaces and relationship types.
TEST_F(ReaderTest, StrictOpenXmlReadsAsTransitional)
{
    // Written in the ordinary flavour first and then rewritten part by part, so the cells hold
    // shared strings and custom formats as in the other tests.
    const QString path = Path("strict.xlsx");
    {
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet("RecipientList");
        out.WriteString(sheet, 1, 1, "Ann");
        out.WriteNumber(sheet, 1, 2, 12345678, "000-00-0000");
        out.WriteNumber(sheet, 1, 3, 42369, "mm/dd/yyyy");
        out.WriteNumber(sheet, 1, 4, 5551234, "[<=9999999]###-####;(###) ###-####");
        ASSERT_TRUE(out.Close());
    }
    int rewritten = 0;
    for (const char* part : {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml", "xl/styles.xml",
                             "xl/sharedStrings.xml"}) {
        QByteArray xml = ReadPart(path, part);
        // A part the package lacks reads as empty and is passed over, which is why the rewritten
        // ones are counted.
        if (xml.isEmpty())
            continue;
        xml.replace("http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main");
        // Only the common beginning is replaced, so this covers the namespace of the r: attributes
        // as well as each relationship type that continues with a further name.
        xml.replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                    "http://purl.oclc.org/ooxml/officeDocument/relationships");
        // The blank after the name keeps "<workbookPr" out of the match. In parts without this
        // element nothing changes.
        xml.replace("<workbook ", "<workbook conformance=\"strict\" ");
        ASSERT_TRUE(WritePart(path, part, xml)) << part;
        ++rewritten;
    }
    // At least five of the six parts must have been found. Otherwise the test could pass on a file
    // that is still mostly in the ordinary flavour.
    ASSERT_GE(rewritten, 5);
    // Makes sure the replacement really took hold in the workbook part, since replace gives no
    // sign when nothing matched.
    ASSERT_TRUE(ReadPart(path, "xl/workbook.xml").contains("purl.oclc.org/ooxml/officeDocument/relationships"));
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status);
    ASSERT_TRUE(book) << status.message.toStdString();
    auto sheet = book->ReadSheet("RecipientList", &status);
    ASSERT_TRUE(sheet) << status.message.toStdString();
    EXPECT_EQ(sheet->Cell(1, 1), "Ann");
    EXPECT_EQ(sheet->Cell(1, 2), "012-34-5678");
    EXPECT_EQ(sheet->Cell(1, 3), "12/31/2015");
    EXPECT_EQ(sheet->Cell(1, 4), "555-1234");
}

// The kind follows from the letters that act as placeholders. Colour and locale brackets are
// skipped, so the "d" in [Red] makes no date, while [h] in brackets still counts as hours.
TEST(NumberFormat, KindsOfCodes)
{
    EXPECT_EQ(wb::ClassifyFormat(""), wb::FormatKind::General);
    EXPECT_EQ(wb::ClassifyFormat("General"), wb::FormatKind::General);
    EXPECT_EQ(wb::ClassifyFormat("@"), wb::FormatKind::Text);
    EXPECT_EQ(wb::ClassifyFormat("000-00-0000"), wb::FormatKind::Number);
    EXPECT_EQ(wb::ClassifyFormat("[Red]0.00"), wb::FormatKind::Number);
    EXPECT_EQ(wb::ClassifyFormat("\"day\" 0"), wb::FormatKind::Number);  // letters in quotes are no date
    EXPECT_EQ(wb::ClassifyFormat("[$-409]mmmm d, yyyy"), wb::FormatKind::Date);
    EXPECT_EQ(wb::ClassifyFormat("mmm"), wb::FormatKind::Date);
    // An "m" next to hours means minutes, so this is a time and not a date with a time. In
    // "m/d/yyyy h:mm" the first "m" is a month and the later ones are minutes, which gives
    // DateTime.
    EXPECT_EQ(wb::ClassifyFormat("h:mm AM/PM"), wb::FormatKind::Time);
    EXPECT_EQ(wb::ClassifyFormat("[h]:mm:ss"), wb::FormatKind::Time);
    EXPECT_EQ(wb::ClassifyFormat("m/d/yyyy h:mm"), wb::FormatKind::DateTime);
}

} // namespace
