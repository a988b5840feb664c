#include "output/dtrPresupuestoJefeArea.h"

#include "consoles/frmJefeArea.h"
#include "platform/db/RuntimeError.h"

namespace vt::output {

dtrPresupuestoJefeArea::dtrPresupuestoJefeArea()
    : ReportePresupuesto(QStringLiteral("dtrPresupuestoJefeArea"), 420) {}

void dtrPresupuestoJefeArea::DataReport_Initialize() {
    const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::peek();
    if (!consola)
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::ObjectNotSet,
            QStringLiteral("No hay una consulta de presupuesto que imprimir."));
    abrirConsulta(consola->presupuesto->consulta());
}

}  // namespace vt::output
