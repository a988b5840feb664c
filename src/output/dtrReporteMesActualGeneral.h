#pragma once

#include "output/ReporteMesActual.h"

namespace vt::output {

// Every staff member with all their hours of the open period; it runs on
// the designed command of Funcionarios.
class dtrReporteMesActualGeneral : public ReporteMesActual {
    Q_OBJECT
  public:
    dtrReporteMesActualGeneral();
};

}  // namespace vt::output
