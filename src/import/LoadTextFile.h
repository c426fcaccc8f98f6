// Delimited text files as the text import reads them, and their load into a table.
//
// A file is looked at whole before a line is read: a file with a NUL, or with more control
// characters than text of any encoding holds, is no text file and is refused. A file that begins
// with a UTF-16 byte-order mark (little or big endian, as spreadsheet programs save "Unicode Text")
// is read as UTF-16. Any other file is read line by line: a line whose bytes are valid UTF-8 as
// UTF-8, another as Windows-1252 through our own table, so that one line written by an older
// program garbles no other line (a UTF-8 byte-order mark at the start is dropped). A line ends at
// CR LF, LF or a lone CR. One splitter serves the wizard's preview and the load: the preview splits
// lines without a text qualifier, as it always did; the load keeps a qualified value whole,
// delimiters and line ends inside it included, as spreadsheet programs write CSV.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace text_import {

// The character of one Windows-1252 byte.
QChar DecodeByte(unsigned char byte);
QString Decode1252(const QByteArray& bytes);

// How a file's characters are written.
enum class Encoding {
    Bytes,     // each line UTF-8 when its bytes are, else Windows-1252
    Utf16LE,   // after the byte-order mark FF FE
    Utf16BE,   // after the byte-order mark FE FF
};
// The encoding that a file's first bytes announce.
Encoding EncodingOf(const QByteArray& head);

// Whether bytes fed one at a time are well-formed UTF-8 as the Unicode standard lays it out: no
// overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short.
class Utf8Check {
public:
    void Feed(unsigned char byte);
    bool Valid() const { return ok_ && pending_ == 0; }

private:
    int pending_ = 0;          // continuation bytes the current sequence still needs
    unsigned char lowest_ = 0x80;   // the least and greatest byte allowed next within a sequence
    unsigned char highest_ = 0xBF;
    bool ok_ = true;
};

// What the bytes of a whole file are.
struct TextKind {
    bool text = true;     // false: NULs, or too many control characters for text
    bool utf8 = false;    // every line valid UTF-8 (ASCII included)
    int bom = 0;          // bytes of a byte-order mark at the start, dropped
    Encoding encoding = Encoding::Bytes;
};
// Judges a file's bytes, fed from its first byte in chunks in their order.
class TextJudge {
public:
    explicit TextJudge(Encoding encoding = Encoding::Bytes);
    void Feed(const QByteArray& bytes);
    TextKind Verdict() const;

private:
    void feedUnits(const QString& text);
    Encoding encoding_;
    qint64 size_ = 0;            // bytes fed; for UTF-16, code units read
    qint64 nul_ = 0;
    qint64 controls_ = 0;        // C0 controls but TAB, LF, FF and CR; DEL; in UTF-16 also C1
    qint64 undefined1252_ = 0;   // the five bytes Windows-1252 leaves undefined, in lines read as it
    qint64 lineUndefined_ = 0;   // ... in the current line
    Utf8Check line_;             // the current line
    bool utf8_ = true;           // every line before the current one valid UTF-8
    QByteArray head_;            // the first bytes, for the byte-order mark
    // UTF-16
    QStringDecoder decoder_;
    qint64 rawBytes_ = 0;
    qint64 unreadable_ = 0;      // lone surrogates, unassigned, private-use and non-characters
    bool highPending_ = false;   // the last unit read was a high surrogate
};

// The message that refuses a file that is not text, naming it.
QString NotTextMessage(const QString& path);
// The message that refuses an empty file (LineReader::Empty), naming it.
QString EmptyFileMessage(const QString& path);

// The lines of a file, one at a time; the line ends are not part of a line.
class LineReader {
public:
    explicit LineReader(const QString& path);
    // False, with the reason, when the file cannot be opened for reading or is not a text file
    // (the reason is then NotTextMessage).
    bool Open(QString* error);
    // Open, said as an import says it: false with NotTextMessage, or with the file named and the
    // reason it cannot be read.
    bool OpenForImport(QString* message);
    // After Open: the file holds no character (a byte-order mark at most).
    bool Empty() const;
    // The next line; false at the end of the file.
    bool Next(QString& line);
    // What ended the line Next gave last: "\r\n", "\n", "\r", or nothing for a last line without one.
    const QString& LineEnd() const { return lineEnd_; }
    // The file's length in its units: bytes, or UTF-16 code units after the byte-order mark.
    qint64 Size() const { return size_; }
    const TextKind& Kind() const { return kind_; }

private:
    bool fill();
    QString decode(qsizetype from, qsizetype to) const;
    QFile file_;
    QByteArray buffer_;          // UTF-16 is kept here as UTF-8
    qsizetype at_ = 0;
    bool eof_ = false;
    qint64 size_ = 0;
    TextKind kind_;
    QString lineEnd_;
    QStringDecoder decoder_;
    QString heldHigh_;           // a high surrogate at the end of one UTF-16 chunk, for the next
};

struct SplitRule {
    QString delimiter;     // exact, letter case counts; an empty one splits nothing
    QString qualifier;     // empty: none. A value that begins with it runs to its closing one
    bool trimRest = false; // the text after each delimiter loses its leading blanks first (preview)
    int maxValues = 0;     // 0: every value; else the values after this many are ignored
};

// The values of a line, each without its leading and trailing blanks.
QStringList SplitLine(const QString& line, const SplitRule& rule);

// The records of a file: a line, or, when a qualified value is still open at a line's end (a
// spreadsheet cell holding a line break), that line and the next ones until the value closes,
// their line ends kept in the value. A value that never closes within the most characters a
// spreadsheet cell holds, or before the end of the file, opened nothing: its line is a record of
// its own and the lines after it are read as records again.
class RecordReader {
public:
    RecordReader(LineReader& lines, const SplitRule& rule);
    bool Next(QString& record);

private:
    struct Line {
        QString text;
        QString end;
    };
    bool take(Line& line);
    LineReader& lines_;
    SplitRule rule_;
    std::deque<Line> ahead_;   // lines read past a value that never closed, to be read again
};

// A value as a load's caller stages it: the value to store, and a fault (a finding code, empty
// when none) that puts its row on the caller's error list.
struct PreparedValue {
    QString value;
    QString fault;
};
// field: the name of the value's field; the value as split from the line.
using ValuePreparer = std::function<PreparedValue(const QString& field, const QString& value)>;

// What a look over the whole file finds before anything is stored: the values of its first record
// and the most values any later record holds.
struct FileSurvey {
    QStringList first;
    int widestAfterFirst = 0;
};
// Where a file's values go, chosen from its survey: the field each value fills by its place (empty:
// the k-th value the k-th field), whether the first record is a heading line rather than a row,
// or why the file cannot be loaded at all (nothing is then stored).
struct FileLayout {
    QStringList fields;
    bool skipFirst = false;
    QString refusal;
    // A record that is no row of the table (a note the file's template carries): passed over.
    std::function<bool(const QStringList& values)> passOver;
};
using LayoutChooser = std::function<FileLayout(const FileSurvey& survey)>;

// One load of a text file into a table, by field position.
struct LoadRequest {
    QString textPath;
    QString table;
    QString delimiter;
    QString qualifier;     // empty: none
    bool firstRowNames = false;
    // When set, each value is stored as it makes it, and each value that is not stored whole
    // (a fault of its own, a text longer than its field, a value past the last field) is a fault
    // of its row instead of a value not stored.
    ValuePreparer prepare;
    QString extraValuesFault;   // the fault of a line with values past the last field
    QString tooLongFault;       // the fault of a text longer than its field; "%1" is the field's name
    QString unclosedFault;      // the fault of a qualified value that never closes; "%1" as above
    // When set, the file is surveyed before a row is stored and the layout it chooses is loaded.
    LayoutChooser layout;
};

struct RowFault {
    long long rowid = 0;   // of the stored row
    QString fault;
};

struct LoadOutcome {
    bool ok = true;
    QString error;               // why nothing was loaded
    long long rows = 0;          // rows stored
    long long valuesNotStored = 0; // values that did not fit their field, or had none
    long long rowsDropped = 0;   // lines whose row the table refused
    std::vector<RowFault> faults; // with a preparer: each stored row's faults, in line order
};

// Called after each line with the progress text ("39% Complete").
using LoadProgress = std::function<void(const QString& text)>;

// The progress text of chars read out of a file's length, rounded half to even.
QString ProgressText(qint64 charsRead, qint64 fileLength);

// Loads the file into the table of target, each record one row, the k-th value into the k-th field
// (or into the field the request's layout gives it).
// A value its field cannot take leaves that field empty, values past the last field are not
// stored, a row the table refuses is dropped; each is counted (with a preparer, a text too long
// is stored cut to its field and, like values past the last field, is a fault of its row). The
// rows are stored together at the end, or none when the load cannot start (a missing file or
// table, a file that is not text).
LoadOutcome LoadTextFile(db::Database& target, const LoadRequest& request, const LoadProgress& progress = nullptr);

} // namespace text_import
