#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/db/RuntimeError.h"

namespace vt::startup {

// The logged-in user's values: set once by a successful login and kept until
// the program ends; only "cambio" replaces CedulaActual.
extern QString UsuarioLogin;  // the login exactly as typed
extern QString CedulaActual;  // the staff member the windows and reports work on
extern QString AreaActual;    // the logged-in user's area (first contract row)
extern qint16 PerfilActual;   // role id: 5, 6, 7 or 8 open a main window

// The start procedure: login, splash, main window of the role.
void Main();

// Reports one run-time error (the login dialog and the password encoding).
void ManejarError(const vt::db::RuntimeError& error);

// Sets up the Qt application (locale, translations) and runs Main() until
// the last window closes.
int runProgram(int argc, char** argv);

}  // namespace vt::startup
