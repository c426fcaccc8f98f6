// The running processes.
#pragma once
#include <QString>

namespace os {

// True when a running process's program has the base file name `name` (no folder; letters
// compared without regard to case). At most 1,024 processes are examined.
bool IsProcessRunning(const QString& name);

} // namespace os
