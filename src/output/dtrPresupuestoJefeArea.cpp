/*
 * Hands the base class the budget tab of the loaded frmJefeArea when the report starts, or null
 * when there is no console.
 */
#include "output/dtrPresupuestoJefeArea.h"

#include "consoles/frmJefeArea.h"

namespace vt::output {

dtrPresupuestoJefeArea::dtrPresupuestoJefeArea()
    : ReportePresupuesto(QStringLiteral("dtrPresupuestoJefeArea"), 420) {}

void dtrPresupuestoJefeArea::DataReport_Initialize() {
    const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::peek();
    abrirConsulta(consola ? consola->pestaniaPresupuesto() : nullptr);
}

}  // namespace vt::output
