#include "admin/frmMantInstitutos.h"

namespace vt::admin {

// Institutes are listed in the order of their descriptions.
frmMantInstitutos::frmMantInstitutos()
    : MantenimientoCodigos({
          .ventana = "frmMantInstitutos",
          .caption = QStringLiteral("Mantenimiento de institutos"),
          .dataControl = "adcInstitutos",
          .consulta = QStringLiteral("SELECT * FROM INSTITUTOS ORDER BY INSDESCRIPCION ASC"),
          .grilla = "dtgInstitutos",
          .tituloGrilla = QStringLiteral("LISTA DE INSTITUTOS"),
          .campoCodigo = "InsId",
          .campoDescripcion = "InsDescripcion",
          .columnaDescripcion = QStringLiteral("Descripción del instituto"),
          .descripcionPrimero = true,
      }) {}

}  // namespace vt::admin
