#pragma once

#include <QString>
#include <QtGlobal>

// The logged-in user's session: the values a successful login sets, which the
// windows and reports read. They live here, apart from the start procedure,
// so that a window needs nothing of start-up to know whose hours it shows.
namespace vt::session {

// Set once by a successful login and kept until the program ends; only
// "cambio" replaces CedulaActual.
extern QString UsuarioLogin;  // the login exactly as typed
extern QString CedulaActual;  // the staff member the windows and reports work on
extern QString AreaActual;    // the logged-in user's area (first contract row)
extern qint16 PerfilActual;   // role id: 5, 6, 7 or 8 open a main window

}  // namespace vt::session

// The same values under the start-up module's names, which the windows
// written before this header still use.
namespace vt::startup {
using session::AreaActual;
using session::CedulaActual;
using session::PerfilActual;
using session::UsuarioLogin;
}  // namespace vt::startup
