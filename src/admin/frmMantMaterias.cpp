#include "admin/frmMantMaterias.h"

namespace vt::admin {

// Subjects are listed in the order of their descriptions.
frmMantMaterias::frmMantMaterias()
    : MantenimientoCodigos({
          .ventana = "frmMantMaterias",
          .caption = QStringLiteral("Mantenimiento de materias"),
          .dataControl = "adcMaterias",
          .consulta = QStringLiteral("SELECT * FROM MATERIAS ORDER BY MATDESCRIPCION ASC"),
          .grilla = "dtgMaterias",
          .tituloGrilla = QStringLiteral("LISTA DE MATERIAS"),
          .campoCodigo = "MatId",
          .campoDescripcion = "MatDescripcion",
          .columnaDescripcion = QStringLiteral("Descripción de la materia"),
      }) {}

}  // namespace vt::admin
