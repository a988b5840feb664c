/*
 * Gives the base window a function that copies the chart field and query from frmJefeArea when
 * called, or an empty hand-off without a console.
 */
#include "output/frmEstadisticasJefeArea.h"

#include "consoles/frmJefeArea.h"

namespace vt::output {

frmEstadisticasJefeArea::frmEstadisticasJefeArea()
    : EstadisticasWindowBase(QStringLiteral("frmEstadisticasJefeArea"), [] {
          const auto* consola = vt::forms::DefaultInstance<vt::consoles::frmJefeArea>::peek();
          return consola ? EntregaGrafico{consola->CampoGrafico, consola->ConsultaGrafico}
                         : EntregaGrafico{};
      }) {}

}  // namespace vt::output
