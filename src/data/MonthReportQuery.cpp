#include "data/MonthReportQuery.h"

namespace vt::data {

namespace {

const QString kStaff = QStringLiteral("SELECT * FROM FUNCIONARIOS");
// Staff in the order of their cédula, so that a printed report can be
// searched by it.
const QString kStaffOrder = QStringLiteral(" ORDER BY FUNCEDULA");
const QString kBlocks = QStringLiteral(
    "SELECT H.FUNCEDULA, H.HORFECHA, H.HORSEMANA, H.HORVALORHORA, H.HORHORAS, T.TIPDESCRIPCION, "
    "D.DESDESCRIPCION, ACT.ACTDESCRIPCION, ARE.AREID, ARE.AREDESCRIPCION, H.HORID FROM TIPOHORAS "
    "T, HORAS H, ACTIVIDADES ACT, AREAS ARE, DESTINOS D WHERE H.ACTID=ACT.ACTID AND "
    "H.AREID=ARE.AREID AND H.DESID=D.DESID AND H.TIPID=T.TIPID");
// Blocks of the same day in the order they were entered.
const QString kBlocksOrder = QStringLiteral(" ORDER BY H.HORFECHA, H.HORID");

}  // namespace

QString MonthReportCommand::text() const {
    return QStringLiteral(
               "SHAPE {%1}  AS Funcionarios APPEND (( SHAPE {%2}  AS MesActual COMPUTE "
               "MesActual, SUM(MesActual.'HORHORAS') AS SumaHoras BY "
               "'AREDESCRIPCION','FUNCEDULA') AS MesActual_Grouping RELATE 'FunCedula' TO "
               "'FUNCEDULA') AS MesActual_Grouping")
        .arg(staff.sql, blocks.sql);
}

MonthReportCommand monthReportCommand() {
    return {{kStaff + kStaffOrder, {}}, {kBlocks + kBlocksOrder, {}}};
}

MonthReportCommand monthReportCommandOfArea(const QString& area) {
    return {{kStaff + kStaffOrder, {}},
            {kBlocks + QStringLiteral(" AND H.AREID=?") + kBlocksOrder, {area}}};
}

MonthReportCommand monthReportCommandOfStaff(const QString& cedula) {
    // The relation keeps only this member's blocks; reading no others spares
    // fetching the whole open period for one person.
    return {{kStaff + QStringLiteral(" WHERE FUNCEDULA=?"), {cedula}},
            {kBlocks + QStringLiteral(" AND H.FUNCEDULA=?") + kBlocksOrder, {cedula}}};
}

}  // namespace vt::data
