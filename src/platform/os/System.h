// Small system services: the millisecond tick counter, sleeping, new GUIDs and the program's
// file version.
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
constexpr int kVersionMajor = 2015;
constexpr int kVersionMinor = 1;
constexpr int kVersionBuild = 0;
constexpr int kVersionRevision = 0;

} // namespace os
