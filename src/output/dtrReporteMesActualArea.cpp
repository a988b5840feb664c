#include "output/dtrReporteMesActualArea.h"

#include "output/dteRRHH.h"
#include "session/Session.h"

namespace vt::output {

dtrReporteMesActualArea::dtrReporteMesActualArea()
    : ReporteMesActual(QStringLiteral("dtrReporteMesActualArea")) {}

void dtrReporteMesActualArea::DataReport_Initialize() {
    rsFuncionariosMember& rs = dteRRHH::instance().rsFuncionarios(this);
    rs.setSource(vt::data::monthReportCommandOfArea(vt::session::AreaActual));
    rs.Open();
}

void dtrReporteMesActualArea::DataReport_Terminate() {
    dteRRHH::instance().rsFuncionarios(this).Close();
}

}  // namespace vt::output
