#pragma once

#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleBase.h"
#include "consoles/Estadisticas.h"
#include "consoles/Presupuesto.h"

namespace vt::consoles {

// Main window of the super user (role 8): reviews the hours of any staff
// member of the area, approves month closings, sees budgets and charts.
class frmSuperUsuario : public ConsoleBase {
    Q_OBJECT
  public:
    frmSuperUsuario();

    // Tab 4 "Cierre de mes".
    CierreMesSuperUsuario* cierreMes = nullptr;
    // Tab 5 "Presupuesto".
    Presupuesto* presupuesto = nullptr;

    // All areas, read when the console loads.
    vt::forms::DataControl* adcAreas = nullptr;

    // Tab 6 "Estadísticas", with the toolbar menu "estadisticas", and the
    // chart they hand to frmEstadisticasSuperUsuario.
    Estadisticas* estadisticas = nullptr;
    QString CampoGrafico;
    vt::data::BoundQuery ConsultaGrafico;

  protected:
    void Form_Load() override;
    void otroMenu_Click(const QString& parentKey, const QString& key) override;
};

}  // namespace vt::consoles
