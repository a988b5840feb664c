#pragma once

#include "output/ReportePresupuesto.h"

namespace vt::output {

// The budget report of frmSuperUsuario: prints the budget query that the console's tab
// "Presupuesto" last ran.
class dtrPresupuestoSuperUsuario : public ReportePresupuesto {
    Q_OBJECT
  public:
    dtrPresupuestoSuperUsuario();

  protected:
    void DataReport_Initialize() override;
};

}  // namespace vt::output
