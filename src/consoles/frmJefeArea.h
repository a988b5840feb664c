#pragma once

#include "consoles/CierreMesJefeArea.h"
#include "consoles/ConsoleBase.h"
#include "consoles/Estadisticas.h"
#include "consoles/Presupuesto.h"

namespace vt::consoles {

// Main window of the area head (role 6): the own hours or, after "cambio",
// those of another staff member of the area, and the area's month closing.
class frmJefeArea : public ConsoleBase {
    Q_OBJECT
  public:
    // Tab 5 "Presupuesto", which its budget report reads.
    Presupuesto* presupuesto = nullptr;

    frmJefeArea();

    // The chart handed to frmEstadisticasJefeArea.
    QString CampoGrafico;
    vt::data::BoundQuery ConsultaGrafico;

    // The budget tab, whose last query the budget report prints.
    const Presupuesto* pestaniaPresupuesto() const { return presupuesto; }

  private:
    // Tab 4 "Cierre de mes".
    CierreMesJefeArea* cierreMes = nullptr;

    // Tab 6 "Estadísticas", which fills the chart's hand-off.
    Estadisticas* estadisticas = nullptr;
};

}  // namespace vt::consoles
