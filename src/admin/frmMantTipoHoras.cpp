#include "admin/frmMantTipoHoras.h"

namespace vt::admin {

// Hour types are listed in the order of their descriptions, with the pay
// factor by which their hours count in amounts.
frmMantTipoHoras::frmMantTipoHoras()
    : MantenimientoCodigos({
          .ventana = "frmMantTipoHoras",
          .caption = QStringLiteral("Mantenimiento de tipos de horas"),
          .dataControl = "adcTipoHoras",
          .consulta = QStringLiteral("SELECT * FROM TIPOHORAS ORDER BY TIPDESCRIPCION ASC"),
          .grilla = "dtgTipoHoras",
          .tituloGrilla = QStringLiteral("LISTA DE TIPOS DE HORAS"),
          .campoCodigo = "TipId",
          .campoDescripcion = "TipDescripcion",
          .columnaDescripcion = QStringLiteral("Descripción del tipo"),
          .campoFactor = "TipPorcentaje",
      }) {}

}  // namespace vt::admin
