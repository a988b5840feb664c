#pragma once

#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleBase.h"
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
};

}  // namespace vt::consoles
