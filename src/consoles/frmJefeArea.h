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
    frmJefeArea();

    // Tab 4 "Cierre de mes".
    CierreMesJefeArea* cierreMes = nullptr;
    // Tab 5 "Presupuesto".
    Presupuesto* presupuesto = nullptr;

    // Tab 6 "Estadísticas" and the chart it hands to frmEstadisticasJefeArea.
    Estadisticas* estadisticas = nullptr;
    QString CampoGrafico;
    vt::data::BoundQuery ConsultaGrafico;
};

}  // namespace vt::consoles
