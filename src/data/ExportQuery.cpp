/*
 * Builds the area export as one SELECT whose only question mark is bound to the area. The joins
 * are inner, so a block with no matching staff row, or with a code missing from its table, drops
 * out.
 */
#include "data/ExportQuery.h"

namespace vt::data {

BoundQuery areaHoursExportQuery(const QString& area) {
    return {
        QStringLiteral("SELECT F.FUNAPELLIDOS||', '||F.FUNNOMBRES"
                       ", H.FUNCEDULA, H.HORFECHA, H.HORSEMANA, H.HORVALORHORA, H.HORHORAS, "
                       "T.TIPDESCRIPCION, D.DESDESCRIPCION, ACT.ACTDESCRIPCION, ARE.AREID, "
                       "ARE.AREDESCRIPCION, H.HORID "
                       "FROM TIPOHORAS T, HORAS H, ACTIVIDADES ACT, AREAS ARE, DESTINOS D, "
                       "FUNCIONARIOS F "
                       "WHERE H.FUNCEDULA=F.FUNCEDULA AND H.ACTID=ACT.ACTID AND H.AREID=ARE.AREID "
                       "AND H.DESID=D.DESID AND H.TIPID=T.TIPID AND H.AREID=? ORDER BY H.HORFECHA"),
        {area}};
}

}  // namespace vt::data
