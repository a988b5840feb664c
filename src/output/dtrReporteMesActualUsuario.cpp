/*
 * Opens the staff rows with the command for the session's staff number when the report starts, and
 * closes them when it ends.
 */
#include "output/dtrReporteMesActualUsuario.h"

#include "session/Session.h"

namespace vt::output {

dtrReporteMesActualUsuario::dtrReporteMesActualUsuario()
    : ReporteMesActual(QStringLiteral("dtrReporteMesActualUsuario")) {}

void dtrReporteMesActualUsuario::DataReport_Initialize() {
    abrirFuncionarios(vt::data::monthReportCommandOfStaff(vt::session::CedulaActual));
}

void dtrReporteMesActualUsuario::DataReport_Terminate() {
    cerrarFuncionarios();
}

}  // namespace vt::output
