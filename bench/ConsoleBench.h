#pragma once

#include <QString>

class QTemporaryDir;

namespace vt::bench {

// What a benchmark that opens the program's windows needs first: the
// program's locale, message boxes that are reported instead of waiting for an
// answer nobody gives, and "RRHHODBC" (the one name the windows connect to)
// pointing at the benchmark's file when --file was given, through an odbc.ini
// of its own in folder. False, said on the error output, when --dsn names
// another data source; a file that is missing or cannot be used throws.
bool prepareConsoleBench(const char* program, const QString& file, const QString& dsn,
                         const QTemporaryDir& folder);

}  // namespace vt::bench
