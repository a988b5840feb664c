#include "admin/frmMantAreas.h"

namespace vt::admin {

// Areas are listed in the order of their codes.
frmMantAreas::frmMantAreas()
    : MantenimientoCodigos({
          .ventana = "frmMantAreas",
          .caption = QStringLiteral("Mantenimiento de áreas"),
          .dataControl = "adcAreas",
          .consulta = QStringLiteral("SELECT * FROM AREAS ORDER BY AREID"),
          .grilla = "dtgAreas",
          .tituloGrilla = QStringLiteral("LISTA DE AREAS O DEPARTAMENTOS"),
          .campoCodigo = "AreId",
          .campoDescripcion = "AreDescripcion",
          .columnaDescripcion = QStringLiteral("Descripción del área o departamento"),
      }) {}

}  // namespace vt::admin
