// Delimited text files as the text import reads them, and their load into a table.
//
// A file is looked at whole before a line is read: a file with a NUL byte, or with more control
// bytes than text of any encoding holds, is no text file and is refused. Text is read as UTF-8
// when its bytes are valid UTF-8 (a byte-order mark at the start is dropped), otherwise as
// Windows-1252 through our own table. A line ends at CR LF, LF or a lone CR. One splitter serves
// the wizard's preview and the load: the preview splits without a text qualifier, as it always
// did; the load keeps a qualified value whole, delimiters inside it included.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace text_import {

// The character of one Windows-1252 byte.
QChar DecodeByte(unsigned char byte);
QString Decode1252(const QByteArray& bytes);

// What the bytes of a whole file are.
struct TextKind {
    bool text = true;     // false: NUL bytes, or too many control bytes for text
    bool utf8 = false;    // valid UTF-8 (ASCII included): read as UTF-8, else as Windows-1252
    int bom = 0;          // bytes of a UTF-8 byte-order mark at the start, dropped
};
// Judges a file's bytes, fed in chunks in their order.
class TextJudge {
public:
    void Feed(const QByteArray& bytes);
    TextKind Verdict() const;

private:
    qint64 size_ = 0;
    qint64 nul_ = 0;
    qint64 controls_ = 0;        // C0 bytes but TAB, LF, FF and CR; DEL
    qint64 undefined1252_ = 0;   // the five bytes Windows-1252 leaves undefined
    int pending_ = 0;            // continuation bytes the current UTF-8 sequence still needs
    unsigned lowest_ = 0x80;     // the least and greatest byte allowed next within a sequence
    unsigned highest_ = 0xBF;
    bool utf8_ = true;
    QByteArray head_;            // the first bytes, for the byte-order mark
};

// The message that refuses a file that is not text, naming it.
QString NotTextMessage(const QString& path);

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
    // The next line; false at the end of the file.
    bool Next(QString& line);
    qint64 Size() const { return size_; }
    const TextKind& Kind() const { return kind_; }

private:
    bool fill();
    QString decode(qsizetype from, qsizetype to) const;
    QFile file_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    bool eof_ = false;
    qint64 size_ = 0;
    TextKind kind_;
};

struct SplitRule {
    QString delimiter;     // exact, letter case counts; an empty one splits nothing
    QString qualifier;     // empty: none. A value that begins with it runs to its closing one
    bool trimRest = false; // the text after each delimiter loses its leading blanks first (preview)
    int maxValues = 0;     // 0: every value; else the values after this many are ignored
};

// The values of a line, each without its leading and trailing blanks.
QStringList SplitLine(const QString& line, const SplitRule& rule);

// A value as a load's caller stages it: the value to store, and a fault (a finding code, empty
// when none) that puts its row on the caller's error list.
struct PreparedValue {
    QString value;
    QString fault;
};
// field: the name of the value's field; the value as split from the line.
using ValuePreparer = std::function<PreparedValue(const QString& field, const QString& value)>;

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

// Loads the file into the table of target, each line one row, the k-th value into the k-th field.
// A value its field cannot take leaves that field empty, values past the last field are not
// stored, a row the table refuses is dropped; each is counted (with a preparer, a text too long
// is stored cut to its field and, like values past the last field, is a fault of its row). The
// rows are stored together at the end, or none when the load cannot start (a missing file or
// table, a file that is not text).
LoadOutcome LoadTextFile(db::Database& target, const LoadRequest& request, const LoadProgress& progress = nullptr);

} // namespace text_import
