/*
 * Supplies the base window with a function that, when called, takes the chart field and query from
 * frmSuperUsuario, or an empty hand-off without a console.
 */
#include "output/frmEstadisticasSuperUsuario.h"

#include "consoles/frmSuperUsuario.h"

namespace vt::output {

frmEstadisticasSuperUsuario::frmEstadisticasSuperUsuario()
    : EstadisticasWindowBase(QStringLiteral("frmEstadisticasSuperUsuario"), [] {
          const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmSuperUsuario>::peek();
          return consola ? EntregaGrafico{consola->CampoGrafico, consola->ConsultaGrafico}
                         : EntregaGrafico{};
      }) {}

}  // namespace vt::output
