#include "data/ChartQuery.h"

namespace vt::data {

namespace {

// The grouping of the archived blocks, done by the database: the sums come
// back as one small row per combination instead of every block. Ordered by
// each combination's first block, the order in which grouping the blocks in
// the program would meet them.
BoundQuery grouped(const QString& term, const QVariantList& params) {
    return {QStringLiteral("SELECT ARE.AREDESCRIPCION AS AreDescripcion, "
                           "ACT.ACTDESCRIPCION AS ActDescripcion, "
                           "D.DESDESCRIPCION AS DesDescripcion, "
                           "T.TIPDESCRIPCION AS TipDescripcion, SUM(H.HORHORAS) AS HorHoras "
                           "FROM HHORAS H, AREAS ARE, ACTIVIDADES ACT, DESTINOS D, TIPOHORAS T "
                           "WHERE H.AREID=ARE.AREID AND H.ACTID=ACT.ACTID AND H.DESID=D.DESID "
                           "AND H.TIPID=T.TIPID%1 "
                           "GROUP BY ARE.AREDESCRIPCION, ACT.ACTDESCRIPCION, D.DESDESCRIPCION, "
                           "T.TIPDESCRIPCION ORDER BY MIN(H.HORID)")
                .arg(term),
            params};
}

}  // namespace

BoundQuery chartQuery() {
    return grouped(QString(), {});
}

BoundQuery chartQueryTeaching(bool teaching) {
    return grouped(teaching ? QStringLiteral(" AND ACT.ACTESDOCENTE")
                            : QStringLiteral(" AND NOT ACT.ACTESDOCENTE"),
                   {});
}

BoundQuery chartQueryPeriod(const QDate& from, const QDate& to) {
    return grouped(QStringLiteral(" AND H.HORFECHA BETWEEN ? AND ?"), {from, to});
}

BoundQuery chartQueryArea(const QString& areId) {
    return grouped(QStringLiteral(" AND ARE.AREID=?"), {areId});
}

BoundQuery chartQueryStaffMember(const QString& cedula) {
    return grouped(QStringLiteral(" AND H.FUNCEDULA=?"), {cedula});
}

}  // namespace vt::data
