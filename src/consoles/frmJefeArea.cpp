#include "consoles/frmJefeArea.h"

#include "output/frmEstadisticasJefeArea.h"

namespace vt::consoles {

frmJefeArea::frmJefeArea() : ConsoleBase(Rol::JefeArea) {
    setObjectName(QStringLiteral("frmJefeArea"));
    cierreMes = new CierreMesJefeArea(tabCierreMes);
    alojarCierreMes(cierreMes);
    presupuesto = new Presupuesto(Presupuesto::Rol::JefeArea, tabPresupuesto);
    alojarPresupuesto(presupuesto);
    estadisticas = new Estadisticas(
        Estadisticas::Consola::JefeArea, *this, nullptr, CampoGrafico, ConsultaGrafico,
        [] { vt::forms::DefaultInstance<vt::output::frmEstadisticasJefeArea>::get().Show(); });
}

}  // namespace vt::consoles
