/*
 * Gives the report its name and leaves the rest to its base.
 */
#include "output/dtrReporteMesActualGeneral.h"

namespace vt::output {

dtrReporteMesActualGeneral::dtrReporteMesActualGeneral()
    : ReporteMesActual(QStringLiteral("dtrReporteMesActualGeneral")) {}

}  // namespace vt::output
