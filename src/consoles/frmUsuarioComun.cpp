/*
 * Sets up the console with the common user's role and adds nothing to it.
 */
#include "consoles/frmUsuarioComun.h"

namespace vt::consoles {

frmUsuarioComun::frmUsuarioComun() : ConsoleBase(Rol::UsuarioComun) {
    setObjectName(QStringLiteral("frmUsuarioComun"));
}

}  // namespace vt::consoles
