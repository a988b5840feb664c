#pragma once

#include "output/EstadisticasWindowBase.h"

namespace vt::output {

// The super user's statistics window: charts the hand-off of frmSuperUsuario.
class frmEstadisticasSuperUsuario : public EstadisticasWindowBase {
    Q_OBJECT
  public:
    frmEstadisticasSuperUsuario();
};

}  // namespace vt::output
