/*
 * When the report starts, passes the budget tab of the loaded frmSuperUsuario to the base class,
 * or null if there is no such console.
 */
#include "output/dtrPresupuestoSuperUsuario.h"

#include "consoles/frmSuperUsuario.h"

namespace vt::output {

dtrPresupuestoSuperUsuario::dtrPresupuestoSuperUsuario()
    : ReportePresupuesto(QStringLiteral("dtrPresupuestoSuperUsuario"), 405) {}

void dtrPresupuestoSuperUsuario::DataReport_Initialize() {
    const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmSuperUsuario>::peek();
    abrirConsulta(consola ? consola->pestaniaPresupuesto() : nullptr);
}

}  // namespace vt::output
