// Engine failures, numbered as the original database engine numbered them; callers test the numbers.
#pragma once
#include <QString>
#include <stdexcept>

namespace db {

enum ErrorNumber : int {
    errObjectExists = 3012,      // table, index or query definition already exists
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errInvalidPath = 3044,
    errTooFewParameters = 3061,  // unknown column name in a statement
    errTableNotFound = 3078,
    errFieldTooSmall = 3163,     // text longer than the column's size
    errDatabaseExists = 3204,
    errInvalidOperation = 3219,
    errItemNotFound = 3265,      // no field of that name in the record set
    errRequired = 3314,          // Null in a required column
    errZeroLength = 3315,        // empty text where zero length is not allowed
    errUnrecognizedFormat = 3343,// not a database, or the wrong password
    errNotValidPassword = 3031,
    errSyntax = 3075,            // syntax error in a statement
    errLocked = 3260,            // file busy
    errTableExists = 3010,       // CREATE TABLE of a name in use
    errUpdateWithoutEdit = 3020, // Update, or a field set, without AddNew or Edit
    errReadOnly = 3027,          // a change through a read-only record set or file
    errInvalidArgument = 3001,
    errDiskError = 3043,
    errDiskFull = 3026,          // no room left on the disk
    errCorrupt = 3049,           // the file is damaged
    errUndefinedFunction = 3085,
    errRecordDeleted = 3167,
    errFieldDefinedTwice = 3191,
    errNotSupported = 3251,      // operation not supported for this type of record set
    errObjectInvalid = 3420,     // closed record set or database
    errTypeMismatch = 3464,
    errValidationRule = 3317,    // a value breaks a column's own rule
    errReserved = 3000,          // an engine failure without a number of its own
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString& text);
    // detail: the engine's own wording, for logs; what() carries number, text and detail.
    Error(int number, const QString& text, const QString& detail);
    int number() const { return number_; }
    QString text() const { return text_; }
    QString detail() const { return detail_; }

private:
    int number_;
    QString text_;
    QString detail_;
};

// No place could take the private copy from which a file is to be read with the log or journal
// beside it (Database::OpenReadOnly). Names the temporary folder, which is tried first, and the
// system's error number for it: ENOSPC or EDQUOT for a full folder, EROFS, EACCES or EPERM for one
// that cannot be written, ENOENT or ENOTDIR for one that does not exist. The number is 3026 for a
// full folder, 3043 otherwise; the detail tells every place tried.
class NoPlaceForCopy : public Error {
public:
    NoPlaceForCopy(const QString& folder, int systemError, const QString& detail);
    QString folder() const { return folder_; }
    int systemError() const { return systemError_; }

private:
    QString folder_;
    int systemError_;
};

// The original engine's description of an error number.
QString ErrorText(int number);

} // namespace db
