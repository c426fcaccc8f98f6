// Small system services: the millisecond tick counter, sleeping, new GUIDs, the program's
// file version, the system's error words and the locale the program's own output is written in.
#pragma once
#include <QString>
#include <cstdint>

namespace os {

// Milliseconds since the system started, wrapping at 2^32 like the original's counter.
std::uint32_t TickCount();
// Sleeps the calling thread (the UI does not process events meanwhile; see ui::Pause for that).
void Sleep(int milliseconds);
// A new GUID as text in braces and upper case: "{8F3C2A10-....}".
QString NewGuid();
// The program's file version, "major.minor.build.revision".
QString FileVersion();
// The system's words for an error number (ENOSPC, EROFS, ...), in English whatever the user's
// locale: the program's messages are English sentences, and a quoted cause reads as one of them.
QString SystemErrorText(int error);

// A sentence saying what an error number met while writing a file at path means for the user:
// "The disk is full.", "The folder … is on read-only media.", "The folder … cannot be written
// to.", "The folder … does not exist.", else "The system reports: <English words>."
QString FileWriteErrorText(int error, const QString& path);

// Called once at the start of each program, after the application object (which sets the C
// library's locale from the environment): numbers that the C library formats (the workbook writer
// prints its widths and margins with printf) keep a decimal point, and the system's error words
// stay English, so that every file the program writes is the same in every locale. What the user
// sees of numbers and dates is formatted by the program itself and does not change.
void UseProgramLocale();

constexpr int kVersionMajor = 2015;
constexpr int kVersionMinor = 1;
constexpr int kVersionBuild = 0;
constexpr int kVersionRevision = 0;

} // namespace os
