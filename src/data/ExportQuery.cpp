#include "data/ExportQuery.h"

namespace vt::data {

BoundQuery areaHoursExportQuery(const QString& area, const vt::db::Dialect& dialect) {
    const QString name = QStringLiteral("F.FUNAPELLIDOS%1', '%1F.FUNNOMBRES").arg(dialect.concat());
    return {QStringLiteral("SELECT ") + name +
                QStringLiteral(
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
