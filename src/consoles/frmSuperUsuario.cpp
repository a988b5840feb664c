#include "consoles/frmSuperUsuario.h"

namespace vt::consoles {

frmSuperUsuario::frmSuperUsuario() : ConsoleBase(Rol::SuperUsuario) {
    setObjectName(QStringLiteral("frmSuperUsuario"));
    cierreMes = new CierreMesSuperUsuario(tabCierreMes);
    alojarCierreMes(cierreMes);
}

}  // namespace vt::consoles
