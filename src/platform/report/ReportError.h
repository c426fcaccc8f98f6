// Failures of the report engine, with the numbers the report runners test: a run reports one of
// these, never an exception to its caller.
#pragma once
#include <QString>
#include <stdexcept>

namespace report {

enum ReportErrorNumber : int {
    errNone = 0,
    errSubscriptOutOfRange = 9,    // a template or a section the run names does not exist
    errObjectNotSet = 91,          // no printer to print on
    errBadTemplate = 20525,        // a template file that cannot be read as a template
    errBadField = 20509,           // a template names a column its data does not have
    errNoData = 20599,             // the data of a template cannot be read (query or view missing)
    errCancelled = 20533,          // the print was cancelled, or the engine could not complete it
    errOutputFailed = 20530,       // the output file or the printer could not be written
    errJobInDoubt = 20534,         // the user stopped waiting while the printing system took the
                                   // job: it may have been taken, and may print
};

class ReportError : public std::runtime_error {
public:
    ReportError(int number, const QString& text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
    int number() const { return number_; }
    QString text() const { return text_; }

private:
    int number_;
    QString text_;
};

} // namespace report
