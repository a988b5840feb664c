#include "output/dtrPresupuestoSuperUsuario.h"

#include "consoles/frmSuperUsuario.h"
#include "platform/db/RuntimeError.h"

namespace vt::output {

dtrPresupuestoSuperUsuario::dtrPresupuestoSuperUsuario()
    : ReportePresupuesto(QStringLiteral("dtrPresupuestoSuperUsuario"), 405) {}

void dtrPresupuestoSuperUsuario::DataReport_Initialize() {
    const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmSuperUsuario>::peek();
    if (!consola)
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::ObjectNotSet,
            QStringLiteral("No hay una consulta de presupuesto que imprimir."));
    abrirConsulta(consola->presupuesto->consulta());
}

}  // namespace vt::output
