#include "consoles/CierreMesSuperUsuario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "consoles/MonthClosing.h"
#include "data/Values.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::consoles {

namespace {

QLabel* etiqueta(QWidget* parent, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    return l;
}

vt::forms::DataCombo* combo(QWidget* parent, const QString& name) {
    auto* c = new vt::forms::DataCombo(parent);
    c->setObjectName(name);
    return c;
}

}  // namespace

CierreMesSuperUsuario::CierreMesSuperUsuario(QWidget* parent) : QWidget(parent) {
    using namespace vt::forms;
    setObjectName(QStringLiteral("CierreMesSuperUsuario"));

    adcAreas = new DataControl(this, QStringLiteral("adcAreas"));
    adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS"));
    adcAños = new DataControl(this, QStringLiteral("adcAños"));
    adcMeses = new DataControl(this, QStringLiteral("adcMeses"));
    adcCierres = new DataControl(this, QStringLiteral("adcCierres"));
    adcCierres->setUpdateTable(QStringLiteral("CIERREMESES"), {QStringLiteral("CieMesId")});

    dtcAreas = combo(this, QStringLiteral("dtcAreas"));
    dtcAreas->setRowSource(adcAreas);
    dtcAreas->setListField(QStringLiteral("AreDescripcion"));
    dtcAreas->setBoundColumn(QStringLiteral("AreId"));

    dtcAños = combo(this, QStringLiteral("dtcAños"));
    dtcAños->setRowSource(adcAños);
    dtcAños->setListField(QStringLiteral("CIEMESANIOCIERRE"));
    dtcAños->setBoundColumn(QStringLiteral("CIEMESANIOCIERRE"));
    dtcAños->setEnabled(false);

    dtcMeses = combo(this, QStringLiteral("dtcMeses"));
    dtcMeses->setRowSource(adcMeses);
    dtcMeses->setListField(QStringLiteral("CIEMESMESCIERRE"));
    dtcMeses->setBoundColumn(QStringLiteral("CIEMESMESCIERRE"));
    dtcMeses->setEnabled(false);

    dtgCierreMeses = new DataGrid(this);
    dtgCierreMeses->setObjectName(QStringLiteral("dtgCierreMeses"));
    dtgCierreMeses->setCaption(
        QStringLiteral("Cierres de mes correspondientes al área seleccionada:"));
    const QString fecha = vt::data::DisplayFormat::Date;
    dtgCierreMeses->setColumns({
        {QStringLiteral("CieMesFechaCierre"), QStringLiteral("Fecha de cierre"), fecha},
        {QStringLiteral("CieMesFechaActual"), QStringLiteral("Fecha de envío"), fecha},
        {QStringLiteral("Expr1001"), QStringLiteral("Funcionario"), {}},
        {QStringLiteral("CieMesCerrado"), QStringLiteral("Cerrado"), vt::forms::FlagFormat},
    });
    dtgCierreMeses->setDataSource(adcCierres);

    chkCierreAutorizado = new BoundCheckBox(QStringLiteral("El cierre está autorizado"), this);
    chkCierreAutorizado->setObjectName(QStringLiteral("chkCierreAutorizado"));
    chkCierreAutorizado->bind(adcCierres, QStringLiteral("CieMesAprobado"));

    chkCierreNegado = new BoundCheckBox(QStringLiteral("Cierre no autorizado"), this);
    chkCierreNegado->setObjectName(QStringLiteral("chkCierreNegado"));
    chkCierreNegado->bind(adcCierres, QStringLiteral("CieMesDesaprobado"));

    txtComentarioJefeArea = new BoundMultiLineTextBox(this);
    txtComentarioJefeArea->setObjectName(QStringLiteral("txtComentarioJefeArea"));
    txtComentarioJefeArea->bind(adcCierres, QStringLiteral("CieMesComentarioJefeArea"));
    txtComentarioJefeArea->setEnabled(false);

    txtComentarioSuperUsuario = new BoundMultiLineTextBox(this);
    txtComentarioSuperUsuario->setObjectName(QStringLiteral("txtComentarioSuperUsuario"));
    txtComentarioSuperUsuario->bind(adcCierres, QStringLiteral("CieMesComentarioSuperUsuario"));

    cmdGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    cmdGuardar->setObjectName(QStringLiteral("cmdGuardar"));
    cmdGuardar->setAccessibleName(QStringLiteral("Guardar"));
    cmdGuardar->setToolTip(QStringLiteral("Guardar los cambios en el cierre de mes seleccionado"));

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(etiqueta(this, QStringLiteral("Área:"), dtcAreas));
    filtro->addWidget(dtcAreas, 2);
    filtro->addWidget(etiqueta(this, QStringLiteral("Año:"), dtcAños));
    filtro->addWidget(dtcAños, 1);
    filtro->addWidget(etiqueta(this, QStringLiteral("Mes:"), dtcMeses));
    filtro->addWidget(dtcMeses, 1);

    auto* detalle = new QGridLayout;
    detalle->addWidget(chkCierreAutorizado, 0, 0);
    detalle->addWidget(chkCierreNegado, 0, 1);
    detalle->addWidget(
        etiqueta(this, QStringLiteral("Comentario del Jéfe de área:"), txtComentarioJefeArea), 1,
        0);
    detalle->addWidget(
        etiqueta(this, QStringLiteral("Comentario del Súper Usuario:"), txtComentarioSuperUsuario),
        1, 1);
    detalle->addWidget(txtComentarioJefeArea, 2, 0);
    detalle->addWidget(txtComentarioSuperUsuario, 2, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdGuardar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(dtgCierreMeses, 1);
    layout->addLayout(detalle);
    layout->addLayout(botones);

    connectGuarded(dtcAreas, &DataCombo::Change, this, [this] { dtcAreas_Change(); });
    connectGuarded(dtcAños, &DataCombo::Change, this, [this] { dtcAños_Change(); });
    connectGuarded(chkCierreAutorizado, &QCheckBox::stateChanged, this,
                   [this](int) { chkCierreAutorizado_Click(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(adcCierres, &DataControl::MoveComplete, this,
                   [this] { adcCierres_MoveComplete(); });
}

void CierreMesSuperUsuario::Form_Load() {
    adcAreas->Refresh();
    dtcAreas->Refresh();
    const auto& sql = adcCierres->connection()->dialect();
    adcCierres->setRecordSource(QStringLiteral("SELECT CM.*, ") +
                                sql.trim(QStringLiteral("F.FUNAPELLIDOS")) + sql.concat() +
                                QStringLiteral("','") + sql.concat() +
                                sql.trim(QStringLiteral("F.FUNNOMBRES")) +
                                QStringLiteral(" AS Expr1001 FROM CIERREMESES CM, FUNCIONARIOS F "
                                               "WHERE CM.FUNCEDULA=F.FUNCEDULA"));
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
}

QString CierreMesSuperUsuario::consultaArea() const {
    const auto& sql = adcCierres->connection()->dialect();
    return QStringLiteral("SELECT CM.*, ") + sql.trim(QStringLiteral("F.FUNNOMBRES")) +
           sql.concat() + QStringLiteral("', '") + sql.concat() +
           sql.trim(QStringLiteral("F.FUNAPELLIDOS")) +
           QStringLiteral(
               " AS Expr1001 FROM CIERREMESES CM, FUNCIONARIOS F "
               "WHERE CM.FUNCEDULA=F.FUNCEDULA AND CM.AREID=?");
}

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
    adcCierres->Refresh();
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
    dtcAños->setEnabled(true);
    dtcMeses->setEnabled(true);
}

void CierreMesSuperUsuario::dtcAños_Change() {
    const QString anio = dtcAños->BoundText().trimmed();
    const QString mes = dtcMeses->BoundText().trimmed();
    const QString area = dtcAreas->BoundText();
    if (anio.isEmpty() && mes.isEmpty()) {
        adcCierres->setRecordSource(consultaArea(), {area});
    } else if (!anio.isEmpty() && !mes.isEmpty()) {
        adcCierres->setRecordSource(
            consultaArea() + QStringLiteral(" AND CM.CIEMESMESCIERRE=? AND CM.CIEMESANIOCIERRE=?"),
            {area, mes.toInt(), anio.toInt()});
    }
    // With only one of the two chosen the list keeps the query it had: the
    // filter takes the month and the year together.
    adcCierres->Refresh();
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
}

void CierreMesSuperUsuario::chkCierreAutorizado_Click() {
    using namespace vt::forms;
    if (chkCierreAutorizado->checkState() != Qt::Checked) return;
    auto& rs = adcCierres->Recordset();
    if (flagValue(rs.Fields(QStringLiteral("CieMesAprobado")))) return;
    const QString pregunta =
        QStringLiteral("Está seguro de autorizar el cierre de el mes ") +
        rs.Fields(QStringLiteral("CieMesMesCierre")).toString() + QStringLiteral("/") +
        rs.Fields(QStringLiteral("CieMesAnioCierre")).toString() + QStringLiteral(" del área ") +
        rs.Fields(QStringLiteral("AreId")).toString() + QStringLiteral(" ?");
    const bool si = MsgBox(pregunta, Msg::YesNo, QStringLiteral("Confirme")) == Msg::Yes;
    rs.setField(QStringLiteral("CieMesAprobado"), si);
    // The box would otherwise write its tick into the row when it is saved.
    if (!si) chkCierreAutorizado->setChecked(false);
}

void CierreMesSuperUsuario::cmdGuardar_Click() {
    adcCierres->Recordset().Update();
    adcCierres->Refresh();
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
}

void CierreMesSuperUsuario::adcCierres_MoveComplete() {
    auto& rs = adcCierres->Recordset();
    const long posicion = rs.AbsolutePosition();
    if (posicion == vt::db::Position::BOF || posicion == vt::db::Position::EOF_ ||
        rs.RecordCount() < 1)
        return;
    const bool aprobado = flagValue(rs.Fields(QStringLiteral("CieMesAprobado")));
    chkCierreAutorizado->setEnabled(!aprobado);
    chkCierreNegado->setEnabled(!aprobado);
}

}  // namespace vt::consoles
