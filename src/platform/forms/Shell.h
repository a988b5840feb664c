#pragma once

#include <QString>

namespace vt::forms {

// The forms runtime's file test and its start of another program. Paths may
// be written as the system's registry values write them, with "\" between
// folders.

// Whether a file (not a folder) exists at the path.
bool fileExists(const QString& path);

// Starts the program at the path in a window of its own and returns at once,
// without waiting for it. A program that cannot be started is a run-time
// error (53, file not found).
void Shell(const QString& path);

}  // namespace vt::forms
