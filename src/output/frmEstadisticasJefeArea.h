#pragma once

#include "output/EstadisticasWindowBase.h"

namespace vt::output {

// The area head's statistics window: charts the hand-off of frmJefeArea.
class frmEstadisticasJefeArea : public EstadisticasWindowBase {
    Q_OBJECT
  public:
    frmEstadisticasJefeArea();
};

}  // namespace vt::output
