#include "consoles/frmJefeArea.h"

#include "consoles/ExportarHoras.h"
#include "platform/forms/Guard.h"

namespace vt::consoles {

frmJefeArea::frmJefeArea() : ConsoleBase(Rol::JefeArea) {
    setObjectName(QStringLiteral("frmJefeArea"));
    cierreMes = new CierreMesJefeArea(tabCierreMes);
    alojarCierreMes(cierreMes);
    vt::forms::connectGuarded(cierreMes->cmdExportar, &QPushButton::clicked, this,
                              [this] { cmdExportar_Click(*adcMesActual, *dtgMesActual); });
}

}  // namespace vt::consoles
