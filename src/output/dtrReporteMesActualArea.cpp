/*
 * Opens the staff rows with the command for the session's area when the report starts and closes
 * them when it ends.
 */
#include "output/dtrReporteMesActualArea.h"

#include "session/Session.h"

namespace vt::output {

dtrReporteMesActualArea::dtrReporteMesActualArea()
    : ReporteMesActual(QStringLiteral("dtrReporteMesActualArea")) {}

void dtrReporteMesActualArea::DataReport_Initialize() {
    abrirFuncionarios(vt::data::monthReportCommandOfArea(vt::session::AreaActual));
}

void dtrReporteMesActualArea::DataReport_Terminate() {
    cerrarFuncionarios();
}

}  // namespace vt::output
