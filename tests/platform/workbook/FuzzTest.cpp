// Damaged and hostile workbooks: every open gives a workbook or a refusal with its cause, never a
// crash (the tests run under the address and undefined-behaviour sanitizers) and never an
// allocation the file merely asks for. Seeded and bounded: the same damage on every run. Format
// codes built at random show every value within the bound of a shown text, and a workbook of a
// few kilobytes whose codes repeat '@' or digits thousands of times reads small.
#include "Fixtures.h"
#include "platform/http/AllocationWatch.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriter.h"
#include "platform/workbook/XmlScan.h"
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <gtest/gtest.h>

using namespace workbook_test;

namespace {

class FuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xlsx = dir.filePath("base.xlsx");
        wb::WorkbookWriter out(xlsx);
        const int a = out.AddSheet("y151095C");
        const int b = out.AddSheet("RecipientList");
        out.WriteHeader(a, 1, {"First", "Middle", "Last", "SSN", "DOB", "ZIP"});
        for (int r = 10; r < 30; ++r) {
            out.WriteString(a, r, 1, QStringLiteral("Name%1").arg(r));
            out.WriteRichString(a, r, 2, {"M", "x"});
            out.WriteString(a, r, 3, "O'Neil");
            out.WriteNumber(a, r, 4, 123450000 + r, "000-00-0000");
            out.WriteNumber(a, r, 5, 29000 + r, "mm/dd/yyyy");
            out.WriteNumber(a, r, 6, 2100 + r, "00000");
            out.WriteBoolean(b, r, 1, r % 2);
        }
        ASSERT_TRUE(out.Close());
        xlsxBytes = ReadFile(xlsx);

        std::vector<BiffCell> cells;
        for (int r = 0; r < 30; ++r) {
            cells.push_back({BiffCell::Text, r, 0, 0, 0, QStringLiteral("Row%1").arg(r), xfGeneral});
            cells.push_back({BiffCell::Number, r, 1, 29000.0 + r, 0, {}, xfDate});
            cells.push_back({BiffCell::Integer, r, 2, 0, 123450000 + r, {}, xfGeneral});
            cells.push_back({BiffCell::Number, r, 3, r / 7.0, 0, {}, xfTwoDecimals});
        }
        xlsBytes = CompoundFile(BiffWorkbook("y151095C", cells));
    }

    // Opens the file and reads every sheet; a refusal must say why.
    void OpenAll(const QString& path, const wb::Limits& limits = wb::DefaultLimits())
    {
        wb::Status status;
        auto book = wb::Workbook::Open(path, &status, limits);
        if (!book) {
            EXPECT_NE(status.code, wb::StatusCode::Ok);
            EXPECT_FALSE(status.message.isEmpty());
            ++refused;
            return;
        }
        ++opened;
        for (const QString& name : book->SheetNames()) {
            auto sheet = book->ReadSheet(name, &status);
            if (!sheet) {
                EXPECT_FALSE(status.message.isEmpty());
                continue;
            }
            for (int r = 1; r <= std::min(sheet->LastRow(), 40); ++r)
                for (int c = 1; c <= std::min(sheet->LastCol(), 10); ++c)
                    (void)sheet->Cell(r, c);
        }
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    QString xlsx;
    QByteArray xlsxBytes;
    QByteArray xlsBytes;
    std::mt19937 rng{20151095};
    int opened = 0;
    int refused = 0;
};

QByteArray FlipBits(QByteArray bytes, std::mt19937& rng, int from, int to, int flips)
{
    std::uniform_int_distribution<int> pos(from, std::max(from, to - 1));
    std::uniform_int_distribution<int> bit(0, 7);
    for (int i = 0; i < flips; ++i)
        bytes[pos(rng)] = char(bytes[pos(rng)] ^ (1 << bit(rng)));
    return bytes;
}

TEST_F(FuzzTest, BitFlipsAndTruncationsOfTheFiles)
{
    std::uniform_int_distribution<int> flips(1, 24);
    for (int i = 0; i < 80; ++i) {
        OpenAll(Write("flip.xlsx", FlipBits(xlsxBytes, rng, 0, int(xlsxBytes.size()), flips(rng))));
        OpenAll(Write("flip.xls", FlipBits(xlsBytes, rng, 0, int(xlsBytes.size()), flips(rng))));
        // The compound file's header and directory, where a broken field misleads a reader most.
        OpenAll(Write("head.xls", FlipBits(xlsBytes, rng, 0, 512, flips(rng))));
        std::uniform_int_distribution<int> cutX(0, int(xlsxBytes.size()) - 1), cutB(0, int(xlsBytes.size()) - 1);
        OpenAll(Write("cut.xlsx", xlsxBytes.left(cutX(rng))));
        OpenAll(Write("cut.xls", xlsBytes.left(cutB(rng))));
    }
    EXPECT_GT(refused, 0);
}

TEST_F(FuzzTest, DamagedPartsInsideAnIntactZip)
{
    const QStringList parts = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                               "xl/styles.xml", "_rels/.rels"};
    std::uniform_int_distribution<int> pick(0, int(parts.size()) - 1);
    std::uniform_int_distribution<int> kind(0, 2);
    for (int i = 0; i < 90; ++i) {
        const QString path = Write("part.xlsx", xlsxBytes);
        const QString part = parts[pick(rng)];
        const QByteArray xml = ReadPart(path, part);
        ASSERT_FALSE(xml.isEmpty()) << part.toStdString();
        QByteArray damaged;
        switch (kind(rng)) {
        case 0: {  // cut mid-tag
            std::uniform_int_distribution<int> at(1, int(xml.size()) - 1);
            damaged = xml.left(at(rng));
            break;
        }
        case 1:
            damaged = FlipBits(xml, rng, 0, int(xml.size()), 8);
            break;
        default:  // swapped with another part
            damaged = ReadPart(path, parts[pick(rng)]);
            break;
        }
        ASSERT_TRUE(WritePart(path, part, damaged));
        OpenAll(path);
    }
    EXPECT_GT(refused + opened, 0);
}

TEST_F(FuzzTest, OversizedAndClaimingParts)
{
    wb::Limits small;
    small.maxPartBytes = 256 * 1024;
    small.maxCells = 20000;

    // A part that inflates far beyond its compressed size.
    QString path = Write("bomb.xlsx", xlsxBytes);
    QByteArray bomb = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    bomb += QByteArray(4 * 1024 * 1024, ' ');
    bomb += "</sheetData></worksheet>";
    ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet1.xml", bomb));
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status, small);
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->ReadSheet("y151095C", &status));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);

    // A shared-string table of more strings than a sheet may hold cells.
    path = Write("strings.xlsx", xlsxBytes);
    QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; i < 30000; ++i)
        strings += "<si><t>x</t></si>";
    strings += "</sst>";
    ASSERT_TRUE(WritePart(path, "xl/sharedStrings.xml", strings));
    EXPECT_FALSE(wb::Workbook::Open(path, &status, small));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);

    // A sheet that claims a million columns and rows: its claims allocate nothing.
    path = Write("claims.xlsx", xlsxBytes);
    const QByteArray claims = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                              "<dimension ref=\"A1:XFD1048576\"/><cols><col min=\"1\" max=\"16384\" width=\"9\"/></cols>"
                              "<sheetData><row r=\"1048576\" spans=\"1:16384\"><c r=\"XFD1048576\"><v>7</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet1.xml", claims));
    book = wb::Workbook::Open(path, &status, small);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet("y151095C", &status);
    ASSERT_TRUE(sheet) << status.message.toStdString();
    EXPECT_EQ(sheet->Cell(1048576, 16384), "7");
    EXPECT_EQ(sheet->LastCol(), 16384);

    // Beyond the spreadsheet's grid: damaged.
    for (const char* ref : {"XFE1", "A1048577", "A0", "1A", "a1"}) {
        path = Write("beyond.xlsx", xlsxBytes);
        QByteArray xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"";
        xml += ref;
        xml += "\"><v>1</v></c></row></sheetData></worksheet>";
        ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet1.xml", xml));
        book = wb::Workbook::Open(path, &status, small);
        ASSERT_TRUE(book);
        EXPECT_FALSE(book->ReadSheet("y151095C", &status)) << ref;
        EXPECT_EQ(status.code, wb::StatusCode::Damaged) << ref;
    }

    // Too many zip entries.
    wb::Limits fewEntries;
    fewEntries.maxEntries = 3;
    EXPECT_FALSE(wb::Workbook::Open(Write("entries.xlsx", xlsxBytes), &status, fewEntries));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);
}

TEST_F(FuzzTest, XlsCellsAtTheGridsEndAllocateNothingAndTooManyCellsAreRefused)
{
    wb::Limits small;
    small.maxCells = 20000;
    wb::Status status;
    auto book = wb::Workbook::Open(Write("corner.xls", CompoundFile(BiffWorkbook("y151095C", {{BiffCell::Integer, 65535, 255, 0, 1, {}, xfGeneral}}))),
                                   &status, small);
    ASSERT_TRUE(book) << status.message.toStdString();
    auto sheet = book->ReadSheet("y151095C", &status);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(65536, 256), "1");

    std::vector<BiffCell> many;
    for (int r = 0; r < 101; ++r)
        many.push_back({BiffCell::Integer, r, 0, 0, r, {}, xfGeneral});
    small.maxCells = 100;
    book = wb::Workbook::Open(Write("many.xls", CompoundFile(BiffWorkbook("y151095C", many))), &status, small);
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->ReadSheet("y151095C", &status));
    EXPECT_EQ(status.code, wb::StatusCode::TooLarge);
}

// Fields of the compound file and the workbook stream that a reader follows, each set to a value
// that points elsewhere: out of the file, back on itself, or claiming far more than is there.
TEST_F(FuzzTest, XlsFieldsThatPointAstrayAreRefusedAsDamage)
{
    const auto set32 = [](QByteArray b, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const int fatAt = int(xlsBytes.size()) - 512;          // the fixture's allocation table is its last sector
    const int dirAt = int(xlsBytes.size()) - 1024;         // and its directory the one before
    const struct {
        const char* what;
        QByteArray bytes;
        wb::StatusCode code;
    } cases[] = {
        {"sector size not 512 or 4096", set32(xlsBytes, 28, 0x0008FFFE), wb::StatusCode::Damaged},
        {"FAT sector beyond the file", set32(xlsBytes, 76, 0x00FFFFFF), wb::StatusCode::Damaged},
        {"more FAT sectors than the file holds", set32(xlsBytes, 44, 0x7FFFFFFF), wb::StatusCode::Damaged},
        {"directory beyond the file", set32(xlsBytes, 48, 0x00FFFFFF), wb::StatusCode::Damaged},
        {"stream chain that loops", set32(xlsBytes, fatAt + 4, 0), wb::StatusCode::Damaged},
        {"stream chain into a free sector", set32(xlsBytes, fatAt + 4, 0xFFFFFFFF), wb::StatusCode::Damaged},
        {"stream longer than its chain", set32(xlsBytes, dirAt + 128 + 120, 0x7FFFFFFF), wb::StatusCode::Damaged},
        {"stream in a mini stream that is not there", set32(xlsBytes, dirAt + 128 + 120, 100), wb::StatusCode::Damaged},
        {"no workbook stream", [&] {
             QByteArray b = xlsBytes;
             b[dirAt + 128] = 'X';
             return b;
         }(),
         wb::StatusCode::NotWorkbook},
        {"record longer than the stream", set32(xlsBytes, 512, 0xFFFF0809), wb::StatusCode::Damaged},
        {"not a workbook stream", set32(xlsBytes, 512, 0x12345678), wb::StatusCode::Damaged},
    };
    for (const auto& c : cases) {
        wb::Status status;
        EXPECT_FALSE(wb::Workbook::Open(Write("astray.xls", c.bytes), &status)) << c.what;
        EXPECT_EQ(status.code, c.code) << c.what;
    }

    // A workbook protected by a password says so.
    {
        QByteArray stream = BiffWorkbook("y151095C", {});
        stream.insert(20, QByteArray("\x2f\x00\x00\x00", 4));  // FILEPASS after the BOF record
        wb::Status status;
        EXPECT_FALSE(wb::Workbook::Open(Write("protected.xls", CompoundFile(stream)), &status));
        EXPECT_EQ(status.code, wb::StatusCode::Protected);
    }

    // A sheet whose last records are cut is refused by name.
    for (int cut : {1, 3, 9}) {
        const QByteArray stream = BiffWorkbook("y151095C", {{BiffCell::Text, 0, 0, 0, 0, "x", xfGeneral}});
        wb::Status status;
        auto book = wb::Workbook::Open(Write("cut.xls", CompoundFile(stream.left(stream.size() - cut))), &status);
        ASSERT_TRUE(book) << status.message.toStdString();
        EXPECT_FALSE(book->ReadSheet("y151095C", &status)) << cut;
        EXPECT_EQ(status.code, wb::StatusCode::Damaged) << cut;
        EXPECT_TRUE(status.message.contains("y151095C"));
    }
}

// Random bytes inside the workbook stream only (the compound file intact): every record type and
// length the reader meets may be garbage.
TEST_F(FuzzTest, XlsDamagedRecordsInAnIntactCompoundFile)
{
    std::vector<BiffCell> cells;
    for (int r = 0; r < 40; ++r) {
        cells.push_back({BiffCell::Text, r, 0, 0, 0, QStringLiteral("Name %1 Zoë").arg(r), xfGeneral});
        cells.push_back({BiffCell::Number, r, 1, 12345678.0 + r, 0, {}, xfSsn});
        cells.push_back({BiffCell::Boolean, r, 2, 0, r % 2, {}, xfGeneral});
    }
    const QByteArray stream = BiffWorkbook("y151095C", cells);
    const QByteArray old = BiffWorkbook("y151095C", cells, true);  // Excel 5/95: 8-bit texts in LABEL records
    std::uniform_int_distribution<int> flips(1, 16);
    std::uniform_int_distribution<int> cut(0, int(stream.size()));
    for (int i = 0; i < 150; ++i) {
        OpenAll(Write("records.xls", CompoundFile(FlipBits(stream, rng, 0, int(stream.size()), flips(rng)))));
        OpenAll(Write("records.xls", CompoundFile(stream.left(cut(rng)))));
        OpenAll(Write("old.xls", CompoundFile(FlipBits(old, rng, 0, int(old.size()), flips(rng)), "Book")));
    }
    // The spreadsheet program's own file, whose shared strings run on through CONTINUE records.
    const QByteArray saved = ReadFile(FixturePath("formats.xls"));
    ASSERT_FALSE(saved.isEmpty());
    for (int i = 0; i < 60; ++i)
        OpenAll(Write("saved.xls", FlipBits(saved, rng, 512, int(saved.size()), flips(rng))));
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// The XML scanner under the sheets and shared strings, on thousands of damaged sheets: every scan
// ends (in the end or an error) within as many tokens as the bytes allow, and reads nothing
// outside them (the sanitizers watch).
TEST_F(FuzzTest, XmlScannerOnDamagedSheetXml)
{
    const QByteArray xml = ReadPart(xlsx, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(xml.isEmpty());
    const char pieces[] = {'<', '>', '/', '&', ';', '"', '\'', '=', '!', '?', '[', ']', '-', ':', ' ', '#', 'x', '\0', '\r'};
    std::uniform_int_distribution<int> edits(1, 12);
    std::uniform_int_distribution<int> at(0, int(xml.size()) - 1);
    std::uniform_int_distribution<int> piece(0, int(sizeof pieces) - 1);
    std::uniform_int_distribution<int> kind(0, 2);
    int errors = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = xml;
        for (int e = edits(rng); e > 0; --e) {
            const int pos = at(rng) % int(bytes.size());
            switch (kind(rng)) {
            case 0:
                bytes[pos] = pieces[piece(rng)];
                break;
            case 1:
                bytes.insert(pos, pieces[piece(rng)]);
                break;
            default:
                bytes.remove(pos, 1 + pos % 7);
                break;
            }
        }
        // Held in a buffer of its own size, so that a read past its end is caught.
        std::unique_ptr<char[]> exact(new char[size_t(bytes.size())]);
        std::memcpy(exact.get(), bytes.constData(), size_t(bytes.size()));
        wb::detail::XmlScan scan(exact.get(), exact.get() + bytes.size());
        std::string text;
        wb::detail::XmlScan::Token t;
        qint64 tokens = 0;
        while ((t = scan.Next()) != wb::detail::XmlScan::End && t != wb::detail::XmlScan::Error) {
            if (t == wb::detail::XmlScan::Text) {
                text.clear();
                (void)scan.AppendText(text);
            }
            std::string_view value;
            (void)scan.Attribute("r", value);
            ASSERT_LE(++tokens, bytes.size()) << "case " << i;
        }
        errors += t == wb::detail::XmlScan::Error;
        EXPECT_EQ(scan.Next(), t) << "a scan stays where it ended";
    }
    EXPECT_GT(errors, 0);
}

// A workbook of a few kilobytes whose cell formats ask for far more than a cell can show: texts
// under a code of 200 '@' (each would copy the text 200 times), numbers under "#," and 32,000 zeros
// (longer than any spreadsheet program's codes) and under "#," and 1,000 zeros. Every cell reads
// within the bound, and the whole read asks the heap for a few megabytes at most.
TEST_F(FuzzTest, SmallWorkbookWhoseFormatsAskForGigabytesReadsSmall)
{
    const QString path = Write("formats.xlsx", xlsxBytes);
    const QByteArray ats(200, '@');
    const QByteArray tooLong = "#," + QByteArray(32000, '0');
    const QByteArray thousand = "#," + QByteArray(1000, '0');
    ASSERT_TRUE(WritePart(path, "xl/styles.xml",
                          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"3\">"
                          "<numFmt numFmtId=\"164\" formatCode=\"" + ats + "\"/><numFmt numFmtId=\"165\" formatCode=\"" + tooLong +
                              "\"/><numFmt numFmtId=\"166\" formatCode=\"" + thousand +
                              "\"/></numFmts><cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                              "<xf numFmtId=\"166\"/></cellXfs></styleSheet>"));
    // A text of 280 characters, another in each row: 56,000 characters a cell through 200 '@'.
    const auto text = [](int row) { return QStringLiteral("Employee %1 ").arg(row, 4, 10, QLatin1Char('0')).repeated(20); };
    QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; r <= 500; ++r) {
        const QByteArray row = QByteArray::number(r);
        sheet += "<row r=\"" + row + "\"><c r=\"A" + row + "\" s=\"1\" t=\"inlineStr\"><is><t>" + text(r).toUtf8() + "</t></is></c>";
        sheet += "<c r=\"B" + row + "\" s=\"2\"><v>" + row + "</v></c><c r=\"C" + row + "\" s=\"3\"><v>" + row + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    ASSERT_TRUE(WritePart(path, "xl/worksheets/sheet1.xml", sheet));
    ASSERT_LT(ReadFile(path).size(), 64 * 1024);

    http_test::AllocationWatch watch;
    std::unique_ptr<wb::Sheet> read;
    {
        http_test::AllocationWatch::During during(watch);
        wb::Status status;
        auto book = wb::Workbook::Open(path, &status);
        ASSERT_TRUE(book) << status.message.toStdString();
        read = book->ReadSheet("y151095C", &status);
        ASSERT_TRUE(read) << status.message.toStdString();
    }
    ASSERT_EQ(read->LastRow(), 500);
    EXPECT_EQ(read->Cell(7, 1), text(7).repeated(200).left(wb::kMaxShownLength));
    EXPECT_EQ(read->Cell(7, 2), "7");  // the code is not followed: General
    EXPECT_EQ(read->Cell(7, 3).size(), wb::kMaxShownLength);
    EXPECT_TRUE(read->Cell(7, 3).startsWith("0,000,000,")) << read->Cell(7, 3).left(20).toStdString();
    if (http_test::AllocationWatch::Available()) {
        // Shown whole, the texts alone would take 56 MB.
        EXPECT_LT(watch.Total(), size_t(16) * 1024 * 1024) << "the formats made texts far beyond what is shown";
    }
}

// Format codes built at random from the pieces codes are made of (placeholders, separators,
// quotes, escapes, brackets, conditions, colours, locales, dates, sections, '@'), some pieces
// repeated thousands of times, each shown for numbers at the edges of what a cell holds and for
// short and long texts. Nothing fails under the sanitizers, every shown number stays within the
// bound, a text within the bound or as it is, and no single allocation grows with the code.
TEST(FormatFuzz, RandomCodesShowEveryValueWithinTheBound)
{
    static const char* const pieces[] = {
        "0", "#", "?", ".", ",", "%", "@", "\"lit\"", "\"", "\\", "\\x", "_)", "*-", "[", "]", "[Red]", "[<=", "[>", "[=", "[<>", "[<",
        "[>=", "99999]", "-5]", "0]", "1e308]", "[$\u20ac-407]", "[$-409]", "[h]", "[mm]", "General", "E+", "e-", "/", ";", ";;", "y",
        "m", "d", "h", "s", "AM/PM", " ", "-", "(", ")", "$", "[<=9999999]###-####;(###) ###-####", "000-00-0000", "mm/dd/yyyy",
    };
    const double values[] = {0, -0.0, 1, -1, 0.5, -0.5, 5551234, 6145550100, 99999.5, 1e15, -1e15, 1e308, -1e308, 4.9e-324, 1e-300,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 42369.75, 2958466, -42369};
    const QString texts[] = {QString(), QStringLiteral("abc"), QStringLiteral("x").repeated(5000)};
    std::mt19937 rng(20151231);
    std::uniform_int_distribution<int> count(1, 40);
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> repeat(0, 19);
    std::uniform_int_distribution<int> many(2, 1200);
    http_test::AllocationWatch watch;
    int followed = 0;
    for (int i = 0; i < 1000; ++i) {
        QString code;
        for (int n = count(rng); n > 0; --n) {
            const QString p = QString::fromUtf8(pieces[piece(rng)]);
            code += repeat(rng) == 0 ? p.repeated(many(rng)) : p;
        }
        SCOPED_TRACE("code " + std::to_string(i) + ": " + code.left(200).toStdString());
        http_test::AllocationWatch::During during(watch);
        (void)wb::ClassifyFormat(code);
        const wb::NumberFormat format(code);
        followed += code.size() <= wb::kMaxCodeLength;
        for (const double v : values) {
            ASSERT_LE(format.Format(v, false).size(), wb::kMaxShownLength) << v;
            ASSERT_LE(format.Format(v, true).size(), wb::kMaxShownLength) << v;
        }
        for (const QString& t : texts) {
            const QString shown = format.FormatText(t);
            if (format.ShowsTextAsIs())
                ASSERT_EQ(shown, t);
            else
                ASSERT_LE(shown.size(), wb::kMaxShownLength);
        }
    }
    EXPECT_GT(followed, 500);  // most codes were within the bound and so were followed
    if (http_test::AllocationWatch::Available()) {
        // The largest: the 5,000-character text or a code of a few thousand characters.
        EXPECT_LT(watch.Largest(), size_t(256 * 1024));
    }
}

} // namespace
