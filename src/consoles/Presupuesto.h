#pragma once

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "data/HoursQuery.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// The tab "Presupuesto" of the area head's and the super user's consoles:
// hours and amounts summed per currency, hour type, destination and
// activity over the open month, the archive's current year or a chosen
// period, optionally only teaching or non-teaching activities, for the area
// head's area or (super user) one chosen area or all; the groups in a grid,
// the dollar and peso totals, and the budget report of the same result.
class Presupuesto : public QWidget {
    Q_OBJECT
  public:
    enum class Rol { JefeArea, SuperUsuario };

    // adcAreas: the super user's console's list of all areas, which the
    // console reads when it loads; none for the area head.
    Presupuesto(Rol rol, QWidget* parent, vt::forms::DataControl* adcAreas = nullptr);

    // The budget query that the tab last ran (text and parameter values),
    // what its console's budget report prints; empty before the first run.
    vt::data::BoundQuery consulta() const;

  private:
    void build();
    void connectHandlers();
    void cmdComenzar_Click();
    void cmdImprimir_Click();
    void chkActividadesDocentes_Click();
    void chkActividadesNoDocentes_Click();
    void chkSeleccionarArea_Click();
    void optConsulta_Click();
    // Steps of "Comenzar": false when there is no query to run at all.
    bool comenzar();
    bool componerConsulta();
    void calcularTotales();

    Rol rol_;
    QGroupBox* fraConsulta = nullptr;
    QRadioButton* optConsulta[3] = {};
    QDateEdit* dtpDesde = nullptr;
    QDateEdit* dtpHasta = nullptr;
    QCheckBox* chkActividadesDocentes = nullptr;
    QCheckBox* chkActividadesNoDocentes = nullptr;
    QCheckBox* chkSeleccionarArea = nullptr;             // super user
    vt::forms::DataCombo* dtcSeleccionarArea = nullptr;  // super user
    vt::forms::DataControl* adcAreas = nullptr;          // super user, the console's
    vt::forms::DataControl* adcPresupuesto = nullptr;
    QPushButton* cmdComenzar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    vt::forms::DataGrid* dtgPresupuesto = nullptr;
    QLabel* lblTotalDolares = nullptr;
    QLabel* lblTotalPesos = nullptr;
};

}  // namespace vt::consoles
