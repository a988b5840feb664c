#pragma once

#include "platform/db/RuntimeError.h"

namespace vt::startup {

// The start procedure: login, splash, main window of the role.
void Main();

// Reports one run-time error (the login dialog and the password encoding).
void ManejarError(const vt::db::RuntimeError& error);

// Sets up the Qt application (locale, translations) and runs Main() until
// the last window closes.
int runProgram(int argc, char** argv);

}  // namespace vt::startup
