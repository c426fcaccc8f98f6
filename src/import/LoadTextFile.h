// Delimited text files as the text import reads them, and their load into a table.
//
// A file is single-byte Windows-1252 text, decoded through our own table; a line ends at a carriage
// return, with or without a line feed after it, and a line feed alone ends nothing. One splitter
// serves the wizard's preview and the load: the preview splits without a text qualifier, as it
// always did; the load keeps a qualified value whole, delimiters inside it included.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace text_import {

// The character of one Windows-1252 byte.
QChar DecodeByte(unsigned char byte);
QString Decode1252(const QByteArray& bytes);

// The lines of a file, one at a time; the line ends are not part of a line.
class LineReader {
public:
    explicit LineReader(const QString& path);
    // False, with the reason, when the file cannot be opened for reading.
    bool Open(QString* error);
    // The next line; false at the end of the file.
    bool Next(QString& line);
    qint64 Size() const { return size_; }

private:
    bool fill();
    QFile file_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    bool eof_ = false;
    qint64 size_ = 0;
};

struct SplitRule {
    QString delimiter;     // exact, letter case counts; an empty one splits nothing
    QString qualifier;     // empty: none. A value that begins with it runs to its closing one
    bool trimRest = false; // the text after each delimiter loses its leading blanks first (preview)
    int maxValues = 0;     // 0: every value; else the values after this many are ignored
};

// The values of a line, each without its leading and trailing blanks.
QStringList SplitLine(const QString& line, const SplitRule& rule);

// One load of a text file into a table, by field position.
struct LoadRequest {
    QString textPath;
    QString table;
    QString delimiter;
    QString qualifier;     // empty: none
    bool firstRowNames = false;
};

struct LoadOutcome {
    bool ok = true;
    QString error;               // why nothing was loaded
    long long rows = 0;          // rows stored
    long long valuesNotStored = 0; // values that did not fit their field, or had none
    long long rowsDropped = 0;   // lines whose row the table refused
};

// Called after each line with the progress text ("39% Complete").
using LoadProgress = std::function<void(const QString& text)>;

// The progress text of chars read out of a file's length, rounded half to even.
QString ProgressText(qint64 charsRead, qint64 fileLength);

// Loads the file into the table of target, each line one row, the k-th value into the k-th field.
// A value its field cannot take leaves that field empty, values past the last field are not
// stored, a row the table refuses is dropped; each is counted. The rows are stored together at the
// end, or none when the load cannot start (a missing file or table).
LoadOutcome LoadTextFile(db::Database& target, const LoadRequest& request, const LoadProgress& progress = nullptr);

} // namespace text_import
