// The message the program shows when a document or web page it opens cannot be shown on this
// desktop (no opener, no program for the kind of file, or the file missing). Installed with the
// main window, for every screen that opens a document.
#pragma once
#include "platform/os/Shell.h"
#include <QString>

// The text of the message for a file or address that cannot be shown.
QString DocumentNoticeText(const QString& fileOrUrl, os::OpenFailure why);

// Installs the message as the shell's failure notice, and removes it.
void InstallDocumentNotice();
void RemoveDocumentNotice();
