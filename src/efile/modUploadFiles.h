// The files of an upload run in the program folder: the upload workbook and the upload program's
// log "E-file/Upload_Log.txt", and the "[UPLOAD DATA]" entry of the exchange log "EfileLog.txt".
#pragma once
#include <QString>
#include <optional>

// Each e-file run of a program copy keeps its upload files (the workbooks, the upload log) in a
// folder of its own in the E-file folder: ".filarion-upload-<process id>-XXXXXX", made new, with the
// program's mark that names the machine and the process (os::OwnFolder). A second copy sharing the
// program folder (where the file system keeps no locks) runs in a folder of its own, and neither
// ever touches the other's files.
inline constexpr const char* kUploadFolderPrefix = ".filarion-upload-";

// The folder of this copy's present run, made when there is none (the E-file folder with it); the
// empty text, with the reason in *error, where none can be made.
QString UploadRunFolder(QString* error = nullptr);
// The upload log of this copy's present run: Upload_Log.txt in UploadRunFolder.
QString UploadLogPath();

// Ends this copy's present run: removes the upload files it made (the workbooks of both forms and
// the upload log) and its folder. Removes, too, the folders that runs of copies that have ended
// left behind (known by their name and mark, os::AbandonedOwnFolders), each logged. Never a file
// of a copy that runs, nor a file of such a name outside a folder of the program's own. The form's
// name is kept for the callers; every upload file of the run goes. A file that cannot be removed
// stays; the answer is then false (nothing is shown).
bool DeleteUploadFiles(const QString& formText);

// True when this run's Upload_Log.txt is missing or smaller than 200 bytes. The argument is not
// used: the log is always the present run's.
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
