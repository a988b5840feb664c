#pragma once

#include "output/ReporteMesActual.h"

namespace vt::output {

// Only the staff member in CedulaActual when the report starts (the one
// chosen by "cambio"), with all of that member's hours.
class dtrReporteMesActualUsuario : public ReporteMesActual {
    Q_OBJECT
  public:
    dtrReporteMesActualUsuario();

  protected:
    void DataReport_Initialize() override;
    void DataReport_Terminate() override;
};

}  // namespace vt::output
