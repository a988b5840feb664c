#pragma once

#include "output/ReportePresupuesto.h"

namespace vt::output {

// The budget report of frmJefeArea: prints the budget query that the console's tab
// "Presupuesto" last ran.
class dtrPresupuestoJefeArea : public ReportePresupuesto {
    Q_OBJECT
  public:
    dtrPresupuestoJefeArea();

  protected:
    void DataReport_Initialize() override;
};

}  // namespace vt::output
