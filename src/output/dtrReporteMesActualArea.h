#pragma once

#include "output/ReporteMesActual.h"

namespace vt::output {

// Every staff member, only the hours of the logged-in user's area (AreaActual
// as it stands when the report starts).
class dtrReporteMesActualArea : public ReporteMesActual {
    Q_OBJECT
  public:
    dtrReporteMesActualArea();

  protected:
    void DataReport_Initialize() override;
    void DataReport_Terminate() override;
};

}  // namespace vt::output
