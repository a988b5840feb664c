#include "consoles/frmJefeArea.h"

namespace vt::consoles {

frmJefeArea::frmJefeArea() : ConsoleBase(Rol::JefeArea) {
    setObjectName(QStringLiteral("frmJefeArea"));
    cierreMes = new CierreMesJefeArea(tabCierreMes);
    alojarCierreMes(cierreMes);
    presupuesto = new Presupuesto(Presupuesto::Rol::JefeArea, tabPresupuesto);
    alojarPresupuesto(presupuesto);
}

}  // namespace vt::consoles
