#include "consoles/frmSuperUsuario.h"

namespace vt::consoles {

frmSuperUsuario::frmSuperUsuario() : ConsoleBase(Rol::SuperUsuario) {
    setObjectName(QStringLiteral("frmSuperUsuario"));
    cierreMes = new CierreMesSuperUsuario(tabCierreMes);
    alojarCierreMes(cierreMes);
    presupuesto = new Presupuesto(Presupuesto::Rol::SuperUsuario, tabPresupuesto);
    alojarPresupuesto(presupuesto);
}

}  // namespace vt::consoles
