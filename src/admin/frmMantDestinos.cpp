#include "admin/frmMantDestinos.h"

namespace vt::admin {

// Destinations are listed in the order of their codes. "Nuevo" starts a new
// destination as in the other code tables: the window has no other way to
// add one.
frmMantDestinos::frmMantDestinos()
    : MantenimientoCodigos({
          .ventana = "frmMantDestinos",
          .caption = QStringLiteral("Mantenimiento de destinos"),
          .dataControl = "adcDestinos",
          .consulta = QStringLiteral("SELECT * FROM DESTINOS ORDER BY DESID"),
          .grilla = "dtgDestinos",
          .tituloGrilla = QStringLiteral("LISTA DE DESTINOS PARA LAS HORAS REALIZADAS"),
          .campoCodigo = "DesId",
          .campoDescripcion = "DesDescripcion",
          .columnaDescripcion = QStringLiteral("Descripción del destino"),
          .maximizable = true,
          .descripcionPrimero = true,
      }) {}

}  // namespace vt::admin
