/*
 * Holds the session values, empty or zero until a login succeeds.
 */
#include "session/Session.h"

namespace vt::session {

QString UsuarioLogin;
QString CedulaActual;
QString AreaActual;
qint16 PerfilActual = 0;

}  // namespace vt::session
