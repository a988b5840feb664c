#include "output/dtrReporteMesActualUsuario.h"

#include "output/dteRRHH.h"
#include "session/Session.h"

namespace vt::output {

dtrReporteMesActualUsuario::dtrReporteMesActualUsuario()
    : ReporteMesActual(QStringLiteral("dtrReporteMesActualUsuario")) {}

void dtrReporteMesActualUsuario::DataReport_Initialize() {
    rsFuncionariosMember& rs = dteRRHH::instance().rsFuncionarios(this);
    rs.setSource(vt::data::monthReportCommandOfStaff(vt::session::CedulaActual));
    rs.Open();
}

void dtrReporteMesActualUsuario::DataReport_Terminate() {
    dteRRHH::instance().rsFuncionarios(this).Close();
}

}  // namespace vt::output
