/*
 * Builds the super user's month-closing tab and runs it: the user picks an area, can narrow the
 * list by month and year, and approves, refuses or comments on the request in the current row. The
 * data controls hold the queries, while combos, grid and bound fields show their rows, so a
 * selection swaps a query, refreshes the control and then refreshes the widget on top of it. The
 * grid, both check boxes and both comments hang on adcCierres, whose MoveComplete signal decides
 * whether the boxes can be used.
 */
#include "consoles/CierreMesSuperUsuario.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "consoles/ConsoleBase.h"
#include "consoles/MonthClosing.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::consoles {

// The data controls come first because crearControles copies their pointers into the layout table.
// conectar comes last because it needs the widgets that crearControles stores in the members.
CierreMesSuperUsuario::CierreMesSuperUsuario(QWidget* parent)
    : CierreMesBase(QStringLiteral("CierreMesSuperUsuario"), parent) {
    using vt::forms::DataControl;
    adcAreas = new DataControl(this, QStringLiteral("adcAreas"));
    adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS"));
    adcAños = new DataControl(this, QStringLiteral("adcAños"));
    adcMeses = new DataControl(this, QStringLiteral("adcMeses"));
    adcCierres = crearLista(QStringLiteral("adcCierres"));
    crearControles();
    const QString fecha = vt::data::DisplayFormat::Date;
    // Expr1001 is no table column but the alias that both list queries give to the requester's
    // joined name, so a change of the alias has to be made in the queries and here together.
    dtgCierreMeses->setColumns({
        {QStringLiteral("CieMesFechaCierre"), QStringLiteral("Fecha de cierre"), fecha},
        {QStringLiteral("CieMesFechaActual"), QStringLiteral("Fecha de envío"), fecha},
        {QStringLiteral("Expr1001"), QStringLiteral("Funcionario"), {}},
        {QStringLiteral("CieMesCerrado"), QStringLiteral("Cerrado"), vt::forms::FlagFormat},
    });
    altoDeComentario({txtComentarioJefeArea, txtComentarioSuperUsuario});
    conectar();
}

// The controls are described as a table, and buildLayout puts each one into the member named by
// its "into" entry. Year and month start disabled because their lists depend on an area.
void CierreMesSuperUsuario::crearControles() {
    using vt::forms::Kind;
    using vt::forms::nest;
    // The list keeps most of the height at the designed size: the flags share
    // their row with "Guardar", the comments take three lines.
    QGridLayout* ventana = crearVentana(1);
    auto* filtro = nest<QHBoxLayout>({ventana, 0, 0});
    auto* detalle = nest<QGridLayout>({ventana, 2, 0}, 4);
    auto* negadoYGuardar = nest<QHBoxLayout>({detalle, 0, 1});
    vt::forms::DataControl* const lista = adcCierres;
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::DataCombo, .name = "dtcAreas", .cell = {.layout = filtro, .stretch = 2},
         .into = dtcAreas, .list = {adcAreas, "AreDescripcion", "AreId"}, .label = {"Área:"}},
        {.kind = Kind::DataCombo, .name = "dtcAños", .cell = {.layout = filtro, .stretch = 1},
         .into = dtcAños, .list = {adcAños, "CIEMESANIOCIERRE", "CIEMESANIOCIERRE"},
         .label = {"Año:"}, .enabled = false},
        {.kind = Kind::DataCombo, .name = "dtcMeses", .cell = {.layout = filtro, .stretch = 1},
         .into = dtcMeses, .list = {adcMeses, "CIEMESMESCIERRE", "CIEMESMESCIERRE"},
         .label = {"Mes:"}, .enabled = false},
        {.kind = Kind::DataGrid, .name = "dtgCierreMeses",
         .text = "Cierres de mes correspondientes al área seleccionada:",
         .cell = {ventana, 1, 0}, .into = dtgCierreMeses, .bind = {lista}},
        {.kind = Kind::CheckBox, .name = "chkCierreAutorizado",
         .text = "El cierre está autorizado", .cell = {detalle, 0, 0},
         .into = chkCierreAutorizado, .bind = {lista, "CieMesAprobado"}},
        {.kind = Kind::CheckBox, .name = "chkCierreNegado", .text = "Cierre no autorizado",
         .cell = {negadoYGuardar}, .into = chkCierreNegado, .bind = {lista, "CieMesDesaprobado"}},
        {.kind = Kind::MultiLineTextBox, .name = "txtComentarioJefeArea", .cell = {detalle, 2, 0},
         .into = txtComentarioJefeArea, .bind = {lista, "CieMesComentarioJefeArea"},
         .label = {.text = "Comentario del Jéfe de área:", .cell = {detalle, 1, 0}},
         .enabled = false},
        {.kind = Kind::MultiLineTextBox, .name = "txtComentarioSuperUsuario",
         .cell = {detalle, 2, 1}, .into = txtComentarioSuperUsuario,
         .bind = {lista, "CieMesComentarioSuperUsuario"},
         .label = {.text = "Comentario del Súper Usuario:", .cell = {detalle, 1, 1}}},
        {.kind = Kind::Button, .name = "cmdGuardar", .text = "Guardar", .cell = {negadoYGuardar},
         .into = cmdGuardar, .toolTip = "Guardar los cambios en el cierre de mes seleccionado"},
    });
    // clang-format on
    negadoYGuardar->insertStretch(1, 1);  // "Guardar" at the right end
    // Equal stretch factors give the two comment columns the same share of the width.
    detalle->setColumnStretch(0, 1);
    detalle->setColumnStretch(1, 1);
}

void CierreMesSuperUsuario::conectar() {
    using vt::forms::connectGuarded;
    using vt::forms::DataCombo;
    connectGuarded(dtcAreas, &DataCombo::Change, this, [this] { dtcAreas_Change(); });
    connectGuarded(dtcAños, &DataCombo::Change, this, [this] { dtcAños_Change(); });
    // stateChanged reports changes made by code as well as clicks, so the handler itself has to
    // tell a new decision from a tick that merely mirrors the row.
    connectGuarded(chkCierreAutorizado, &QCheckBox::stateChanged, this,
                   [this](int) { chkCierreAutorizado_Click(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(adcCierres, &vt::forms::DataControl::MoveComplete, this,
                   [this] { adcCierres_MoveComplete(); });
}

// Until an area is chosen the list shows the requests of all areas, because this query has no
// condition on AREID. Each data control is refreshed before the widget that displays it.
void CierreMesSuperUsuario::Form_Load() {
    adcAreas->Refresh();
    dtcAreas->Refresh();
    adcCierres->setRecordSource(
        QStringLiteral("SELECT CM.*, TRIM(F.FUNAPELLIDOS)||','||TRIM(F.FUNNOMBRES) AS Expr1001 "
                       "FROM CIERREMESES CM, FUNCIONARIOS F WHERE CM.FUNCEDULA=F.FUNCEDULA"));
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
}

// The text ends inside the WHERE clause and its one placeholder is the area. A caller may
// therefore append further AND conditions, provided their values follow the area in the same
// order.
QString CierreMesSuperUsuario::consultaArea() const {
    return QStringLiteral(
        "SELECT CM.*, TRIM(F.FUNNOMBRES)||', '||TRIM(F.FUNAPELLIDOS) AS Expr1001 "
        "FROM CIERREMESES CM, FUNCIONARIOS F WHERE CM.FUNCEDULA=F.FUNCEDULA AND CM.AREID=?");
}

// A new area replaces three queries: its years, its months and its requests. Years and months are
// read independently, so a chosen pair need not have a request, and the list is then empty.
void CierreMesSuperUsuario::dtcAreas_Change() {
    const QString area = dtcAreas->BoundText();
    adcAños->setRecordSource(
        QStringLiteral("SELECT DISTINCT CIEMESANIOCIERRE FROM CIERREMESES WHERE AREID=?"), {area});
    adcAños->Refresh();
    dtcAños->Refresh();
    adcMeses->setRecordSource(
        QStringLiteral("SELECT DISTINCT CIEMESMESCIERRE FROM CIERREMESES WHERE AREID=?"), {area});
    adcMeses->Refresh();
    dtcMeses->Refresh();
    adcCierres->setRecordSource(consultaArea(), {area});
    adcCierres->RefreshTwice();
    dtgCierreMeses->Refresh();
    dtcAños->setEnabled(true);
    dtcMeses->setEnabled(true);
}

void CierreMesSuperUsuario::dtcAños_Change() {
    const QString anio = dtcAños->BoundText().trimmed();
    const QString mes = dtcMeses->BoundText().trimmed();
    const QString area = dtcAreas->BoundText();
    // Both empty means the whole area again; both filled adds the month and the year. With month 5
    // and year 2023 the values are area, 5, 2023, in the order of the placeholders: month before
    // year.
    if (anio.isEmpty() && mes.isEmpty()) {
        adcCierres->setRecordSource(consultaArea(), {area});
    } else if (!anio.isEmpty() && !mes.isEmpty()) {
        adcCierres->setRecordSource(
            consultaArea() + QStringLiteral(" AND CM.CIEMESMESCIERRE=? AND CM.CIEMESANIOCIERRE=?"),
            {area, mes.toInt(), anio.toInt()});
    }
    // With only one of the two chosen the list keeps the query it had: the
    // filter takes the month and the year together.
    adcCierres->RefreshTwice();
    dtgCierreMeses->Refresh();
}

void CierreMesSuperUsuario::chkCierreAutorizado_Click() {
    using namespace vt::forms;
    // Only a tick asks for confirmation. This test also ends the nested call that
    // setChecked(false) causes below.
    if (chkCierreAutorizado->checkState() != Qt::Checked) return;
    auto& rs = adcCierres->Recordset();
    // A row that is already approved ticks the box when it is shown, and that must not bring up
    // the question again.
    if (vt::db::flagSet(rs.Fields(QStringLiteral("CieMesAprobado")))) return;
    const QString pregunta =
        QStringLiteral("Está seguro de autorizar el cierre de el mes ") +
        rs.Fields(QStringLiteral("CieMesMesCierre")).toString() + QStringLiteral("/") +
        rs.Fields(QStringLiteral("CieMesAnioCierre")).toString() + QStringLiteral(" del área ") +
        rs.Fields(QStringLiteral("AreId")).toString() + QStringLiteral(" ?");
    const bool si = MsgBox(pregunta, Msg::YesNo, QStringLiteral("Confirme")) == Msg::Yes;
    // The answer goes into the current row either way, so a "No" leaves the field explicitly
    // false.
    rs.setField(QStringLiteral("CieMesAprobado"), si);
    // The box would otherwise write its tick into the row when it is saved.
    if (!si) chkCierreAutorizado->setChecked(false);
}

// The same re-reading step is handed to escribirSolicitud and also run here after it returns, so
// the list shows what the database holds after the save. An exception from escribirSolicitud skips
// the second run.
void CierreMesSuperUsuario::cmdGuardar_Click() {
    const auto releer = [this] {
        adcCierres->RefreshTwice();
        dtgCierreMeses->Refresh();
    };
    escribirSolicitud(releer);
    releer();
}

void CierreMesSuperUsuario::adcCierres_MoveComplete() {
    // With no request to decide on (an area without requests) a tick would
    // belong to nothing.
    if (!hayFilaActual(*adcCierres)) {
        chkCierreAutorizado->setEnabled(false);
        chkCierreNegado->setEnabled(false);
        return;
    }
    // With a current row, its CieMesAprobado mark is what the two boxes are enabled by, so moving
    // through the list re-evaluates them for each request.
    habilitarSegunMarca(QStringLiteral("CieMesAprobado"), {chkCierreAutorizado, chkCierreNegado});
}

}  // namespace vt::consoles
