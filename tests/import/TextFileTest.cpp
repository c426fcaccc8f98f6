// Delimited text files as the text import reads them: text or not, UTF-8 or Windows-1252, the line ends, the
// one splitter (the preview's rules and the load's qualifier), the progress text, field-name
// clean-up, and the load into a table with what it could not store counted.
#include "import/FrmImportTextFile.h"
#include "import/LoadTextFile.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QFileInfo>
#include <random>
#include <gtest/gtest.h>

using namespace text_import;

namespace {

QString WriteFile(const testing_support::ProgramFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.file(name);
    testing_support::WriteFile(path, bytes);
    return path;
}

QStringList Lines(const QString& path)
{
    LineReader reader(path);
    EXPECT_TRUE(reader.Open(nullptr));
    QStringList lines;
    QString line;
    while (reader.Next(line))
        lines << line;
    return lines;
}

TEST(TextFile, LinesEndAtCrLfLfOrCrAndBytesAreUtf8OrElseWindows1252)
{
    testing_support::ProgramFolder folder(false);
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},   // mixed: LF then CR is two line ends
        {"\r\n\r\nx", {"", "", "x"}},
        {"", {}},
        {"last line without end", {"last line without end"}},
        // Not valid UTF-8: Windows-1252, the five undefined bytes keeping their own code.
        {QByteArray("\x80\x92\xE9\x81" "z of a line long enough\r"),
         {QString(QChar(0x20AC)) + QChar(0x2019) + QChar(0xE9) + QChar(0x81) + "z of a line long enough"}},
        // Valid UTF-8, with or without a byte-order mark, which is dropped.
        {"Jos\xC3\xA9 Mu\xC3\xB1oz\nO\xE2\x80\x99" "Brien\n", {QString::fromUtf8("José Muñoz"), QString::fromUtf8("O’Brien")}},
        {"\xEF\xBB\xBFJos\xC3\xA9\r\n", {QString::fromUtf8("José")}},
        {"\xEF\xBB\xBF", {}},
        // Each line on its own: a line that UTF-8 does not allow is Windows-1252, the others stay
        // UTF-8; within one line one such byte makes the whole line Windows-1252.
        {"Jos\xC3\xA9\nJos\xE9\r\nJos\xC3\xA9\r", {QString::fromUtf8("José"), QString::fromUtf8("José"), QString::fromUtf8("José")}},
        {"Jos\xC3\xA9 Jos\xE9\n\xE7\x8E\x8B\n", {QString::fromUtf8("JosÃ© José"), QString::fromUtf8("王")}},
        {"\xED\xA0\x80\n", {QString(QChar(0xED)) + QChar(0xA0) + QChar(0x20AC)}},   // an encoded surrogate is no UTF-8
        {"\xC0\xAF\n", {QString(QChar(0xC0)) + QChar(0xAF)}},                          // nor an overlong form
        {"\xE2\x82\n", {QString(QChar(0xE2)) + QChar(0x201A)}},                        // nor a cut sequence
        // A stray control character is text (its row's check finds it); a few too many are not.
        {"An\x07n,Lee,1,2,3,4,5,6,7,8,9\n", {"An\an,Lee,1,2,3,4,5,6,7,8,9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(Lines(WriteFile(folder, "f.txt", c.bytes)), c.lines);
    }
    // A carriage return as the last byte of one read chunk and its line feed as the first of the next.
    QByteArray big(64 * 1024 - 1, 'x');
    big += "\r\ny\r\n";
    const QStringList lines = Lines(WriteFile(folder, "big.txt", big));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 64 * 1024 - 1);
    EXPECT_EQ(lines[1], "y");
    // A multi-byte character across two chunks.
    QByteArray split(64 * 1024 - 1, 'x');
    split += "\xC3\xA9\n";
    EXPECT_EQ(Lines(WriteFile(folder, "split.txt", split)).value(0).right(2), QString::fromUtf8("xé"));
}

QByteArray RandomAfter(const char* mark, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(mark);
    for (int i = 0; i < 4096; ++i)
        bytes += char(std::uniform_int_distribution<int>(1, 255)(random));
    return bytes;
}

// "Unicode Text" as spreadsheet programs save it: UTF-16 behind its byte-order mark, either byte
// order, any line end; characters beyond the first plane too, when a pair of surrogates falls
// across two of the reader's chunks.
TEST(TextFile, Utf16WithAByteOrderMarkIsReadInEitherByteOrder)
{
    testing_support::ProgramFolder folder(false);
    const QString text = QString::fromUtf8("José\tNúñez\r\n王\t小明\nKenji\t𠮷田\rlast");
    const QStringList lines = {QString::fromUtf8("José\tNúñez"), QString::fromUtf8("王\t小明"), QString::fromUtf8("Kenji\t𠮷田"), "last"};
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        le += char(u & 0xFF);
        le += char(u >> 8);
        be += char(u >> 8);
        be += char(u & 0xFF);
    }
    for (const QByteArray& bytes : {le, be}) {
        const QString path = WriteFile(folder, "u.txt", bytes);
        LineReader reader(path);
        ASSERT_TRUE(reader.Open(nullptr));
        EXPECT_TRUE(reader.Kind().text);
        EXPECT_EQ(reader.Kind().bom, 2);
        EXPECT_EQ(reader.Size(), text.size());   // in characters, for the progress
        QStringList read;
        QStringList ends;
        QString line;
        while (reader.Next(line)) {
            read << line;
            ends << reader.LineEnd();
        }
        EXPECT_EQ(read, lines);
        EXPECT_EQ(ends, QStringList({"\r\n", "\n", "\r", ""}));
    }
    // A mark alone is an empty file.
    EXPECT_EQ(Lines(WriteFile(folder, "empty.txt", "\xFF\xFE")), QStringList());
    // A pair of surrogates cut by the end of a chunk of 64 KiB.
    QByteArray big = "\xFF\xFE" + QByteArray("x\0", 2).repeated(32 * 1024 - 1);
    big += QByteArray("\x42\xD8\xB7\xDF\x30\x75", 6);   // 𠮷田: D842 DFB7 7530
    const QStringList cut = Lines(WriteFile(folder, "cut.txt", big));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].size(), 32 * 1024 - 1 + 3);
    EXPECT_EQ(cut[0].right(4), QString::fromUtf8("x𠮷田"));
}

TEST(TextFile, AFileThatIsNotTextIsRefusedByName)
{
    testing_support::ProgramFolder folder(false);
    const QByteArray refused[] = {
        QByteArray("An\0n,Lee\r\n", 10),                      // a NUL byte
        QByteArray("\xFF\xFE\0\0A\0\0\0", 8),                  // UTF-32, whose mark begins as UTF-16's
        QByteArray("\xFE\xFF\0A\0\0", 6),                       // UTF-16 holding a NUL
        QByteArray("a\x01\x02\x03\x04\x05" "b\r\n"),              // more than one byte in twenty a control
        QByteArray("PK\x03\x04\x14\0\x06\0\x08\0", 10),         // a workbook picked by mistake
        // Random bytes, without a NUL, behind either UTF-16 mark: lone surrogates, private-use and
        // unassigned characters, as no text holds them.
        RandomAfter("\xFF\xFE", 1u),
        RandomAfter("\xFE\xFF", 2u),
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString path = WriteFile(folder, "bin.txt", bytes);
        LineReader reader(path);
        QString why;
        EXPECT_FALSE(reader.Open(&why));
        EXPECT_FALSE(reader.Kind().text);
        EXPECT_EQ(why, NotTextMessage(path));
        EXPECT_EQ(why, "The file " + path + " is not a text file. Nothing was imported.");
        QString line;
        EXPECT_FALSE(reader.Next(line));
    }
}

TEST(TextFile, OneSplitterServesThePreviewAndTheLoad)
{
    const QString q = QStringLiteral("\"");
    const struct {
        const char* line;
        const char* delimiter;
        QString qualifier;
        bool trimRest;
        QStringList values;
    } cases[] = {
        {"a,b , c", ",", {}, false, {"a", "b", "c"}},
        {"a\tb\tc", "\t", {}, false, {"a", "b", "c"}},
        {"a;b;;c", ";", {}, false, {"a", "b", "", "c"}},
        {"a||b", "||", {}, false, {"a", "b"}},
        {"a,b,", ",", {}, false, {"a", "b", ""}},     // a line ending with the delimiter has an empty last value
        {"aXbxc", "x", {}, false, {"aXb", "c"}},      // the delimiter's letter case counts
        // Space: the load gives an empty value between two blanks, the preview does not.
        {"a  b", " ", {}, false, {"a", "", "b"}},
        {"a  b", " ", {}, true, {"a", "b"}},
        // Without a qualifier the quotes stay and a quoted comma splits (the preview's rule).
        {"\"Smith, Jr.\",x", ",", {}, false, {"\"Smith", "Jr.\"", "x"}},
        // With it a quoted value is one value, delimiters and doubled quotes inside it included.
        {"\"Smith, Jr.\",x", ",", q, false, {"Smith, Jr.", "x"}},
        {" \"a,b\" ,\"say \"\"hi\"\"\",c", ",", q, false, {"a,b", "say \"hi\"", "c"}},
        {"\"open, never closed", ",", q, false, {"open, never closed"}},
        {"5\" pipe,x", ",", q, false, {"5 pipe", "x"}},
        {"no delimiter", "", {}, false, {"no delimiter"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SplitRule rule;
        rule.delimiter = QString::fromLatin1(c.delimiter);
        rule.qualifier = c.qualifier;
        rule.trimRest = c.trimRest;
        EXPECT_EQ(SplitLine(QString::fromLatin1(c.line), rule), c.values);
    }
    SplitRule preview;
    preview.delimiter = QStringLiteral(",");
    preview.maxValues = 27;
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QString::number(i);
    EXPECT_EQ(SplitLine(thirty.join(','), preview), thirty.mid(0, 27));
}

// With a qualifier a record runs on while a quoted value is open at a line's end, the line end
// kept in the value, as spreadsheet programs write a cell of several lines; a quote that never
// closes opened nothing.
TEST(TextFile, AQuotedValueRunsOverLineEndsUntilItsQuoteCloses)
{
    testing_support::ProgramFolder folder(false);
    const QByteArray long40 = (QByteArray(1000, 'x') + "\r\n").repeated(40);
    const struct {
        const char* name;
        QByteArray bytes;
        bool qualifier;
        QStringList records;
    } cases[] = {
        {"CrLf", "a,\"b\r\nc\",d\r\ne\r\n", true, {"a,\"b\r\nc\",d", "e"}},
        {"LfAndLoneCr", "a,\"b\nc\rd\",e\nf", true, {"a,\"b\nc\rd\",e", "f"}},
        {"EmptyLinesInside", "\"1\r\n\r\n2\"\r\n", true, {"\"1\r\n\r\n2\""}},
        {"DoubledQuoteBeforeTheBreak", "\"x\"\"\r\ny\",z\r\n", true, {"\"x\"\"\r\ny\",z"}},
        {"BlanksBeforeTheQuote", "a,  \"b\r\nc\"\r\n", true, {"a,  \"b\r\nc\""}},
        {"ClosedOnItsLine", "a,\"b\",c\r\nd\r\n", true, {"a,\"b\",c", "d"}},
        {"QuoteInsideAValueOpensNothing", "5\" pipe,x\r\ny\r\n", true, {"5\" pipe,x", "y"}},
        {"WithoutAQualifierEveryLineIsARecord", "a,\"b\r\nc\"\r\n", false, {"a,\"b", "c\""}},
        {"NeverClosedBeforeTheEnd", "\"open,b\r\nc,d\r\ne\r\n", true, {"\"open,b", "c,d", "e"}},
        // A quote at the start of a later value closes an open one, as in spreadsheet programs.
        {"ClosedByALaterQuote", "\"open,b\r\nc,\"d\"\r\n", true, {"\"open,b\r\nc,\"d\""}},
        // Open longer than a spreadsheet cell holds: no cell; the lines are records again.
        {"NeverClosedWithinACell", "\"a\r\n" + long40 + "b\"\r\n", true,
         QStringList{"\"a"} + QString::fromLatin1(long40).split("\r\n", Qt::SkipEmptyParts) + QStringList{"b\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineReader lines(WriteFile(folder, "r.csv", c.bytes));
        ASSERT_TRUE(lines.Open(nullptr));
        SplitRule rule;
        rule.delimiter = ",";
        rule.qualifier = c.qualifier ? QStringLiteral("\"") : QString();
        RecordReader records(lines, rule);
        QStringList read;
        QString record;
        while (records.Next(record))
            read << record;
        EXPECT_EQ(read, c.records);
    }
    SplitRule rule;
    rule.delimiter = ",";
    rule.qualifier = "\"";
    EXPECT_EQ(SplitLine("a,\"b\r\nc\",d", rule), QStringList({"a", "b\r\nc", "d"}));
    EXPECT_EQ(SplitLine("\"x\"\"\r\ny\",z", rule), QStringList({"x\"\r\ny", "z"}));
}

TEST(TextFile, ProgressFieldNamesAndShortenedPaths)
{
    // Characters read over the file length, times 100, less 1, halves to the even number, no sign.
    EXPECT_EQ(ProgressText(404, 1000), "39% Complete");
    EXPECT_EQ(ProgressText(35, 1000), "2% Complete");    // 2.5 gives 2
    EXPECT_EQ(ProgressText(45, 1000), "4% Complete");    // 3.5 gives 4
    EXPECT_EQ(ProgressText(0, 1000), "1% Complete");     // -1 without its sign
    EXPECT_EQ(ProgressText(5, 1000), "0% Complete");     // -0.5 gives 0
    EXPECT_EQ(ProgressText(1000, 1000), "99% Complete");
    EXPECT_EQ(ProgressText(0, 0), "1% Complete");

    const struct {
        const char* name;
        const char* cleaned;
    } names[] = {{"First Name", "FirstName"}, {"Zip-Code", "ZipCode"}, {"2nd Line", ""}, {"E-mail", "Email"},
                 {"\"SSN\"", "SSN"},          {"Caf\xe9", "Caf"},      {"", ""}};
    for (const auto& n : names)
        EXPECT_EQ(CleanFieldName(QString::fromLatin1(n.name)), QString::fromLatin1(n.cleaned)) << n.name;

    EXPECT_EQ(ShortPathText("/short/path.txt"), "/short/path.txt");
    EXPECT_EQ(ShortPathText("/home/someone/imports/2015/forms.txt"), "/home/someone/imports/.../forms.txt");
    EXPECT_EQ(ShortPathText("/a-very-long-folder-name-without/x.txt"), "/a-very-long-folder-name-without/.../x.txt");
    EXPECT_EQ(ShortPathText("no-separator-anywhere-in-this-name.txt"), "no-separator-anywhere-in-this-name.txt");
}

class TextLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = testing_support::CreateEmptyDatabase(folder, "target.mdb");
        db::TableLayout t;
        t.name = "Scratch";
        t.text("A", 5).text("B", 3).longInt("N").text("REQ", 5, true, true, "'r'");
        db->CreateTable(t);
    }

    QString Dump()
    {
        QStringList rows;
        auto rs = db->OpenRecordset("SELECT coalesce(A, '~'), coalesce(B, '~'), coalesce(N, '~'), REQ FROM Scratch ORDER BY rowid",
                                    db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1|%2|%3|%4").arg(rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(),
                                                      rs->Fields(3).toString());
        return rows.join(';');
    }

    LoadRequest Request(const QByteArray& bytes)
    {
        LoadRequest r;
        r.textPath = WriteFile(folder, "load.txt", bytes);
        r.table = "scratch";   // the table's letter case does not matter
        r.delimiter = ",";
        r.qualifier = "\"";
        return r;
    }

    testing_support::ProgramFolder folder{false};
    std::unique_ptr<db::Database> db;
};

TEST_F(TextLoad, EachLineIsARowByFieldPositionAndWhatDoesNotFitIsCounted)
{
    LoadRequest r = Request("names,to,drop\r\n"
                            "abc,\"x,y\",7\r\n"          // a quoted comma stays in its value
                            "toolong,ok,notnumber\r\n"   // two values do not fit: those fields stay empty
                            "\r\n"                       // an empty line sets no field: a row of the defaults
                            "a,b,1,r,extra,more\r\n");  // values past the last field are not stored
    r.firstRowNames = true;
    std::vector<QString> progress;
    const LoadOutcome out = LoadTextFile(*db, r, [&progress](const QString& p) { progress.push_back(p); });
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(Dump(), "abc|x,y|7|r;~|ok|~|r;~|~|~|r;a|b|1|r");
    EXPECT_EQ(out.rows, 4);
    EXPECT_EQ(out.valuesNotStored, 4);
    EXPECT_EQ(out.rowsDropped, 0);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.back(), ProgressText(9 + 20 + 0 + 18, QFileInfo(r.textPath).size()));
}

TEST_F(TextLoad, ARowTheTableRefusesIsDroppedAndCountedAndAFailureToStartLoadsNothing)
{
    db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON Scratch WHEN NEW.A = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END");
    const LoadOutcome out = LoadTextFile(*db, Request("one\r\nbad\r\ntwo\r\n"));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(Dump(), "one|~|~|r;two|~|~|r");
    EXPECT_EQ(out.rowsDropped, 1);

    LoadRequest missingTable = Request("x\r\n");
    missingTable.table = "Nowhere";
    EXPECT_FALSE(LoadTextFile(*db, missingTable).ok);
    LoadRequest missingFile = Request("x\r\n");
    missingFile.textPath = folder.file("gone.txt");
    EXPECT_EQ(LoadTextFile(*db, missingFile).error, "Bad File Name");
    LoadRequest emptyWithNames = Request("");
    emptyWithNames.firstRowNames = true;
    EXPECT_FALSE(LoadTextFile(*db, emptyWithNames).ok);
    // A file of 0 bytes without a first row of names loads nothing, and that is no failure.
    const LoadOutcome empty = LoadTextFile(*db, Request(""));
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_EQ(Dump(), "one|~|~|r;two|~|~|r");
}

} // namespace

namespace {

// With a preparer every value is stored as it makes it, and what is not stored whole is a fault
// of its row, by the row's identity: the preparer's own, a text cut to its field, values past the
// last field.
TEST_F(TextLoad, APreparerStagesEachValueAndEveryValueNotStoredWholeIsAFaultOfItsRow)
{
    LoadRequest r = Request("ok,b\r\n"
                            "toolong,b,5\r\n"
                            "bad,b,1,r,extra\r\n");
    r.prepare = [](const QString& field, const QString& value) -> PreparedValue {
        if (field == "A" && value == "bad")
            return {"BAD", "Bad A"};
        return {field == "B" ? value.toUpper() : value, {}};
    };
    r.extraValuesFault = "Extra";
    r.tooLongFault = "Long %1";
    const LoadOutcome out = LoadTextFile(*db, r);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(Dump(), "ok|B|~|r;toolo|B|5|r;BAD|B|1|r");
    EXPECT_EQ(out.valuesNotStored, 0);
    std::vector<std::pair<long long, QString>> faults;
    for (const RowFault& f : out.faults)
        faults.emplace_back(f.rowid, f.fault);
    const long long second = db->Scalar("SELECT rowid FROM Scratch WHERE A = 'toolo'").toLongLong();
    const long long third = db->Scalar("SELECT rowid FROM Scratch WHERE A = 'BAD'").toLongLong();
    EXPECT_EQ(faults, (std::vector<std::pair<long long, QString>>{{second, "Long A"}, {third, "Extra"}, {third, "Bad A"}}));
}

// A value that holds a line break is stored as the file holds it, the preparer sees it whole;
// a quote that never closes is a fault of its row.
TEST_F(TextLoad, AQuotedLineBreakStaysInItsValueAndAQuoteThatNeverClosesIsAFault)
{
    LoadRequest r = Request("\"a\r\nb\",x\r\n\"c,d\r\n");
    QStringList seen;
    r.prepare = [&seen](const QString& field, const QString& value) -> PreparedValue {
        seen << field + "=" + value;
        return {value, {}};
    };
    r.unclosedFault = "Unclosed %1";
    const LoadOutcome out = LoadTextFile(*db, r);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(Dump(), "a\r\nb|x|~|r;c,d|~|~|r");
    EXPECT_EQ(seen, QStringList({"A=a\r\nb", "B=x", "A=c,d"}));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(out.faults[0].rowid, db->Scalar("SELECT rowid FROM Scratch WHERE A = 'c,d'").toLongLong());
    EXPECT_EQ(out.faults[0].fault, "Unclosed A");
}

} // namespace

namespace {

// Seeded and bounded: byte strings heavy in UTF-8's lead and continuation bytes, judged whole and
// fed in random chunks, give one verdict, and it is valid UTF-8 exactly when the bytes survive a
// trip through UTF-16 unchanged.
TEST(TextFile, TheJudgeOfUtf8HoldsAcrossChunksAndAgreesWithARoundTrip)
{
    std::mt19937 random(1095045u);
    const unsigned char alphabet[] = {'a', ',', '\n', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF,
                                      0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF, 0xBB};
    std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 1);
    int valid = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n)
            bytes += char(alphabet[pick(random)]);
        TextJudge whole;
        whole.Feed(bytes);
        TextJudge chunked;
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = std::uniform_int_distribution<qsizetype>(1, bytes.size() - at)(random);
            chunked.Feed(bytes.mid(at, n));
            at += n;
        }
        const bool roundTrip = QString::fromUtf8(bytes).toUtf8() == bytes;
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(whole.Verdict().utf8, roundTrip);
        EXPECT_EQ(chunked.Verdict().utf8, whole.Verdict().utf8);
        EXPECT_EQ(chunked.Verdict().text, whole.Verdict().text);
        valid += roundTrip;
    }
    EXPECT_GT(valid, 200);   // the alphabet gives both kinds
}

} // namespace
