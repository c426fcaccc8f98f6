// The files of an upload run in the program folder: the upload workbook and the upload program's
// log "E-file/Upload_Log.txt", and the "[UPLOAD DATA]" entry of the exchange log "EfileLog.txt".
#pragma once
#include <QString>
#include <optional>

// Removes the form's upload workbook ("1095-C" gives E-file/1095-C.xlsx) and the upload log, each
// when present. A file that cannot be removed stays; the answer is then false (nothing is shown).
bool DeleteUploadFiles(const QString& formText);

// True when E-file/Upload_Log.txt is missing or smaller than 200 bytes. The argument is not used:
// the log is always the program folder's.
bool UploadLogNotReady(const QString& logPath = QString());
// The same answer as -1 (not ready) or 0.
void UploadLogTooSmall(short& result);

// Line lineNumber (counted from 1) of a text file, without its line end (LF or CR LF); an empty
// text when the file has fewer lines or the number is 0 or less. No value when the file cannot be
// opened. The file is closed before the answer, so it can be deleted at once.
std::optional<QString> ReadLine(const QString& path, long lineNumber);

// The value between double quotes, for a command line: QuoteText("") gives two double quotes.
QString QuoteText(const QString& value);

// Appends the twelve lines of an "[UPLOAD DATA]" entry (CR LF line ends) to EfileLog.txt in the
// program folder, creating it when missing: the date and time, the service address, the partner
// address and the upload command line. False with the reason in error when it cannot be written.
bool LogUploadData(const QString& serviceAddress, const QString& partnerAddress, const QString& commandLine,
                   QString* error = nullptr);
