/*
 * Assembles the area head's window: the constructor creates the month closing and budget tabs,
 * hands them to ConsoleBase, and then adds the statistics, which receive the chart's hand-off
 * fields.
 */
#include "consoles/frmJefeArea.h"

#include "consoles/ExportarHoras.h"
#include "output/frmEstadisticasJefeArea.h"
#include "platform/forms/Guard.h"

namespace vt::consoles {

frmJefeArea::frmJefeArea() : ConsoleBase(Rol::JefeArea) {
    setObjectName(QStringLiteral("frmJefeArea"));
    cierreMes = new CierreMesJefeArea(tabCierreMes);
    alojarCierreMes(cierreMes);
    presupuesto = new Presupuesto(Presupuesto::Rol::JefeArea, tabPresupuesto);
    alojarPresupuesto(presupuesto);
    // The button sits on the closing tab, but what it exports is the console's own current-month
    // list.
    vt::forms::connectGuarded(cierreMes->cmdExportar, &QPushButton::clicked, this,
                              [this] { cmdExportar_Click(*adcMesActual, *dtgMesActual); });
    estadisticas = new Estadisticas(
        Estadisticas::Consola::JefeArea, *this, nullptr, CampoGrafico, ConsultaGrafico,
        [] { vt::forms::DefaultInstance<vt::output::frmEstadisticasJefeArea>::get().Show(); });
}

}  // namespace vt::consoles
