// The files of an upload run: the log's readiness, its lines, the quoting of the command line's
// paths and the "[UPLOAD DATA]" entry.
#include "efile/modUploadFiles.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Exercises the upload helpers on real files in a program folder that each test gets afresh from
// the fixture's member. Write lays a file down under a name relative to that folder; the helpers
// are then handed its path, or find their file there themselves, as LogUploadData finds
// EfileLog.txt. What they report or append is compared with exact sizes, line numbers and line
// ends, so the bytes written here are part of each check.
class UploadFilesTest : public ::testing::Test {
protected:
    // Makes the parent folders first, since opening a QFile for writing creates the file but no
    // folder. The file closes when f goes out of scope, so the bytes are on disk before the caller
    // uses the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.file(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    testing_support::ProgramFolder folder{false};
};

TEST_F(UploadFilesTest, TheLogIsReadyFrom200Bytes)
{
    // Nothing has been written yet: a log that does not exist counts as not ready, like one that
    // is too short.
    EXPECT_TRUE(UploadLogNotReady());
    const struct {
        int size;
        bool notReady;
    } cases[] = {{0, true}, {199, true}, {200, false}, {4000, false}};
    // WriteOnly truncates, so each turn leaves a log of exactly c.size bytes; 199 and 200 are the
    // two sides of the limit. The close flushes the buffer before the size is looked at.
    for (const auto& c : cases) {
        QFile log(UploadLogPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(c.size, 'x'));
        log.close();
        // The argument is not looked at: the log is always the present run's.
        EXPECT_EQ(UploadLogNotReady(QStringLiteral("/nowhere/log.txt")), c.notReady) << c.size;
        // 7 is neither answer, so the function has to set the result in both cases: -1 for too
        // small, 0 for large enough.
        short result = 7;
        UploadLogTooSmall(result);
        EXPECT_EQ(result, c.notReady ? -1 : 0) << c.size;
    }
}

TEST_F(UploadFilesTest, ReadLineCountsFromOneAndLetsTheFileGo)
{
    const QString path = Write(QStringLiteral("E-file/Upload_Log.txt"),
                               "one\r\ntwo\r\nthree\nfour\r\nfive\r\nResult 10\r\nPartnerWebAddress = https://p.example/x\r\n");
    const struct {
        long line;
        const char* text;
    } cases[] = {{1, "one"}, {3, "three"}, {6, "Result 10"}, {7, "PartnerWebAddress = https://p.example/x"},
                 {8, ""}, {100, ""}, {0, ""}, {-2, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadLine(path, c.line).value_or(QStringLiteral("<none>")), QString::fromLatin1(c.text)) << c.line;
    // A repeated read gives the same line: no position is kept from one call to the next.
    EXPECT_EQ(ReadLine(path, 7), ReadLine(path, 7));
    // Closed after each read: the run removes the log at once.
    EXPECT_TRUE(QFile::remove(path));
    // An absent value is kept for a file that cannot be read, so a caller can tell it from an
    // empty line.
    EXPECT_FALSE(ReadLine(path, 1).has_value());
}

TEST_F(UploadFilesTest, QuoteText)
{
    EXPECT_EQ(QuoteText(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(QuoteText(QStringLiteral("/opt/Filarion 2015/E-file/1095-C.xlsx")),
              QStringLiteral("\"/opt/Filarion 2015/E-file/1095-C.xlsx\""));
}

TEST_F(UploadFilesTest, EachUploadAppendsOneEntryToTheExchangeLog)
{
    Write(QStringLiteral("EfileLog.txt"), "[RETRIEVE ACCOUNT]\r\n");
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(LogUploadData(QStringLiteral("https://svc.example/ws"), QStringLiteral("https://p.example/x&tok"),
                                  QStringLiteral("\"EfileUpload\" \"1095-C.xlsx\"")));
    QFile f(folder.file(QStringLiteral("EfileLog.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // 1 + 24 + 1 = 26: the split yields one empty text after the last CRLF.
    ASSERT_EQ(lines.size(), 1 + 2 * 12 + 1);   // the earlier entry, two of twelve lines, the end
    EXPECT_EQ(lines[0], "[RETRIEVE ACCOUNT]");
    for (int entry = 0; entry < 2; ++entry) {
        const int at = 1 + entry * 12;
        EXPECT_EQ(lines[at], "[UPLOAD DATA]");
        EXPECT_TRUE(lines[at + 1].startsWith("DATE = ")) << lines[at + 1].toStdString();
        // "DATE = " alone is 7 characters, so more than 12 means a value follows, without tying
        // the test to the clock.
        EXPECT_GT(lines[at + 1].size(), 12);
        const QStringList rest = lines.mid(at + 2, 10);
        EXPECT_EQ(rest, (QStringList{"", "Web service address = https://svc.example/ws", "",
                                     "Partner address = https://p.example/x&tok", "",
                                     "Upload String = \"EfileUpload\" \"1095-C.xlsx\"", "", QString(90, '='), "", ""}));
    }
}

} // namespace
