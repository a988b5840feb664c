#pragma once

#include "admin/MantenimientoBase.h"
#include "platform/forms/BoundControls.h"

namespace vt::admin {

// What sets one code-table window apart from the other four.
struct TablaDeCodigos {
    const char* ventana = "";
    QString caption{};
    const char* dataControl = "";
    QString consulta{};
    const char* grilla = "";
    QString tituloGrilla{};
    const char* campoCodigo = "";
    const char* campoDescripcion = "";
    QString columnaDescripcion{};  // caption of the grid's description column
    bool maximizable = false;
    // The focus order starts at the description box and runs back through
    // the buttons, instead of starting at "Nuevo".
    bool descripcionPrimero = false;
    const char* campoFactor = nullptr;  // the hour types' pay factor
};

// A window of a simple code table (areas, institutes, destinations,
// subjects, hour types): the maintenance pattern over a code and a
// description, and for the hour types the pay factor, which the current-row
// rule never disables.
class MantenimientoCodigos : public MantenimientoBase {
    Q_OBJECT
  protected:
    explicit MantenimientoCodigos(const TablaDeCodigos& tabla);

  private:
    vt::forms::DataControl* adcPrincipal = nullptr;
    vt::forms::DataGrid* dtgPrincipal = nullptr;
    vt::forms::BoundTextBox* txtCodigo = nullptr;
    vt::forms::BoundTextBox* txtDescripcion = nullptr;
    vt::forms::BoundTextBox* txtPorcentaje = nullptr;
};

}  // namespace vt::admin
