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
};

class Error : public std::runtime_error {
public:
    Error(int number, const QString& text);
    int number() const { return number_; }
    QString text() const { return text_; }

private:
    int number_;
    QString text_;
};

// The original engine's description of an error number.
QString ErrorText(int number);

} // namespace db
