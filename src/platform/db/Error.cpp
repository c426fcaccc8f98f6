/*
 * Builds the exceptions of the database layer and supplies the standard words for their numbers.
 * An Error keeps number, words and technical detail apart for callers that test or show them, and
 * joins them into one line for what(). NoPlaceForCopy derives its number from a system error and
 * takes its words from ErrorText, which answers for any number, listed or not.
 */
#include "Error.h"
#include <cerrno>
#include <map>

namespace db {

// what() gets the number in front, as in "3021: No current record.", while text_ keeps the words
// alone.
Error::Error(int number, const QString& text)
    : std::runtime_error(QString(QString::number(number) + QStringLiteral(": ") + text).toStdString()),
      number_(number), text_(text)
{
}

// The detail is added in square brackets, and an empty one leaves no empty brackets behind. It
// stays out of text_, so the engine's wording does not mix with the message.
Error::Error(int number, const QString& text, const QString& detail)
    : std::runtime_error(QString(QString::number(number) + QStringLiteral(": ") + text
                                 + (detail.isEmpty() ? QString() : QStringLiteral(" [") + detail + QLatin1Char(']')))
                             .toStdString()),
      number_(number), text_(text), detail_(detail)
{
}

namespace {
// A used-up quota counts as a full disk, since either way there is no room to write; every other
// system error becomes the general disk error.
int copyErrorNumber(int systemError)
{
    return systemError == ENOSPC || systemError == EDQUOT ? errDiskFull : errDiskError;
}
} // namespace

// The number is worked out twice because the base class is built before any member that could hold
// it. The folder and the raw system error are kept for a handler that needs more than the number.
NoPlaceForCopy::NoPlaceForCopy(const QString& folder, int systemError, const QString& detail)
    : Error(copyErrorNumber(systemError), ErrorText(copyErrorNumber(systemError)), detail), folder_(folder),
      systemError_(systemError)
{
}

QString ErrorText(int number)
{
    // Built at the first call and kept for the life of the process. The words name no field or
    // table; where a name is known, the engine's error mapping writes its own sentence.
    static const std::map<int, const char*> texts = {
        {3000, "Reserved error; there is no message for this error."},
        {3001, "Invalid argument."},
        {3010, "Table already exists."},
        {3012, "Object already exists."},
        {3020, "Update or CancelUpdate without AddNew or Edit."},
        {3021, "No current record."},
        {3022, "The changes you requested to the table were not successful because they would create "
               "duplicate values in the index, primary key, or relationship. Change the data in the field "
               "or fields that contain duplicate data, remove the index, or redefine the index to permit "
               "duplicate entries and try again."},
        {3024, "Could not find file."},
        {3026, "Not enough space on disk."},
        {3027, "Cannot update. Database or object is read-only."},
        {3031, "Not a valid password."},
        {3043, "Disk or network error."},
        {3044, "Not a valid path. Make sure that the path name is spelled correctly and that you are "
               "connected to the server on which the file resides."},
        {3049, "Cannot open database. It may not be a database that your application recognizes, or "
               "the file may be corrupt."},
        {3061, "Too few parameters. Expected 1."},
        {3075, "Syntax error (missing operator) in query expression."},
        {3078, "The database engine cannot find the input table or query. Make sure it exists and that "
               "its name is spelled correctly."},
        {3085, "Undefined function in expression."},
        {3163, "The field is too small to accept the amount of data you attempted to add. Try inserting "
               "or pasting less data."},
        {3167, "Record is deleted."},
        {3191, "Cannot define field more than once."},
        {3204, "Database already exists."},
        {3219, "Invalid operation."},
        {3251, "Operation is not supported for this type of object."},
        {3260, "Could not update; currently locked."},
        {3265, "Item not found in this collection."},
        {3314, "The field cannot contain a Null value because the Required property for this field is "
               "set to True. Enter a value in this field."},
        {3315, "Field cannot be a zero-length string."},
        {3317, "One or more values are prohibited by the validation rule set for the table."},
        {3343, "Unrecognized database format."},
        {3420, "Object invalid or no longer set."},
        {3464, "Data type mismatch in criteria expression."},
    };
    // A number not listed still gives a sentence, with the number in it, so callers need not check
    // first. Listed texts are read as Latin-1, so an entry with other characters would come out
    // garbled.
    const auto it = texts.find(number);
    return it == texts.end() ? QStringLiteral("Reserved error (%1); there is no message for this error.").arg(number)
                             : QString::fromLatin1(it->second);
}

} // namespace db
