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
    // Tab 5 "Presupuesto", which its budget report reads.
    Presupuesto* presupuesto = nullptr;

    frmSuperUsuario();

    // The chart handed to frmEstadisticasSuperUsuario.
    QString CampoGrafico;
    vt::data::BoundQuery ConsultaGrafico;

    // The budget tab, whose last query the budget report prints.
    const Presupuesto* pestaniaPresupuesto() const { return presupuesto; }

  protected:
    void Form_Load() override;
    void otroMenu_Click(const QString& parentKey, const QString& key) override;

  private:
    // Tab 4 "Cierre de mes".
    CierreMesSuperUsuario* cierreMes = nullptr;

    // All areas, read when the console loads.
    vt::forms::DataControl* adcAreas = nullptr;

    // Tab 6 "Estadísticas", with the toolbar menu "estadisticas", and the
    // chart's hand-off.
    Estadisticas* estadisticas = nullptr;
};

}  // namespace vt::consoles
