/*
 * Builds the SELECT texts for hours and staff together with their values. The two hours queries
 * extend one shared select whose WHERE clause is already open, so each condition is added with a
 * leading AND. Values are bound in the order of their question marks; only the table name and the
 * ordering go into the text itself.
 */
#include "data/HoursQuery.h"

namespace vt::data {

namespace {

QString hoursSelect(const QString& table) {
    return QStringLiteral(
               "SELECT H.HORFECHA, H.HORSEMANA, H.HORVALORHORA, H.HORHORAS, T.TIPDESCRIPCION, "
               "D.DESDESCRIPCION, ACT.ACTDESCRIPCION, ARE.AREDESCRIPCION, H.HORID "
               "FROM TIPOHORAS T, %1 H, ACTIVIDADES ACT, AREAS ARE, DESTINOS D "
               "WHERE H.ACTID=ACT.ACTID AND H.AREID=ARE.AREID AND H.DESID=D.DESID "
               "AND H.TIPID=T.TIPID")
        .arg(table);
}

}  // namespace

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    // In a text of blanks alone the two ends meet, and the result is empty.
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

BoundQuery hoursQuery(const QString& table, const QString& cedula, const QString& orderBy) {
    return {hoursSelect(table) + QStringLiteral(" AND H.FUNCEDULA=? ") + orderBy,
            {trimBlanks(cedula)}};
}

BoundQuery hoursOfDateQuery(const QString& table, const QDate& day, bool fromDay,
                            const QString& cedula) {
    const QString dateCondition =
        fromDay ? QStringLiteral(" AND H.HORFECHA>=?") : QStringLiteral(" AND H.HORFECHA=?");
    return {hoursSelect(table) + dateCondition + QStringLiteral(" AND H.FUNCEDULA=?"),
            {day, trimBlanks(cedula)}};
}

BoundQuery staffListQuery(const QString& area) {
    // EXISTS selects the person, not the contract: someone with contracts in INFO and MATE appears
    // with both rows when INFO is asked for.
    return {QStringLiteral("SELECT * FROM FUNCIONARIOS F, FUNCIONARIOS_INSTITUTOS FI "
                           "WHERE F.FUNCEDULA=FI.FUNCEDULA AND EXISTS (SELECT 1 FROM "
                           "FUNCIONARIOS_INSTITUTOS FA WHERE FA.FUNCEDULA=F.FUNCEDULA "
                           "AND FA.AREID=?)"),
            {trimBlanks(area)}};
}

}  // namespace vt::data
