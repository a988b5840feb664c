#include "consoles/CierreMesSuperUsuario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "consoles/ConsoleBase.h"
#include "consoles/MonthClosing.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::consoles {

namespace {

vt::forms::DataCombo* combo(QWidget* parent, const QString& name, vt::forms::DataControl* rows,
                            const QString& listField, const QString& boundColumn, bool enabled) {
    auto* c = new vt::forms::DataCombo(parent);
    c->setObjectName(name);
    c->setRowSource(rows);
    c->setListField(listField);
    c->setBoundColumn(boundColumn);
    c->setEnabled(enabled);
    return c;
}

}  // namespace

CierreMesSuperUsuario::CierreMesSuperUsuario(QWidget* parent)
    : CierreMesBase(QStringLiteral("CierreMesSuperUsuario"), parent) {
    using namespace vt::forms;

    adcAreas = new DataControl(this, QStringLiteral("adcAreas"));
    adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS"));
    adcAños = new DataControl(this, QStringLiteral("adcAños"));
    adcMeses = new DataControl(this, QStringLiteral("adcMeses"));
    adcCierres = crearLista(QStringLiteral("adcCierres"));

    dtcAreas = combo(this, QStringLiteral("dtcAreas"), adcAreas, QStringLiteral("AreDescripcion"),
                     QStringLiteral("AreId"), true);
    dtcAños = combo(this, QStringLiteral("dtcAños"), adcAños, QStringLiteral("CIEMESANIOCIERRE"),
                    QStringLiteral("CIEMESANIOCIERRE"), false);
    dtcMeses = combo(this, QStringLiteral("dtcMeses"), adcMeses, QStringLiteral("CIEMESMESCIERRE"),
                     QStringLiteral("CIEMESMESCIERRE"), false);

    const QString fecha = vt::data::DisplayFormat::Date;
    dtgCierreMeses = crearGrilla(
        QStringLiteral("Cierres de mes correspondientes al área seleccionada:"),
        {
            {QStringLiteral("CieMesFechaCierre"), QStringLiteral("Fecha de cierre"), fecha},
            {QStringLiteral("CieMesFechaActual"), QStringLiteral("Fecha de envío"), fecha},
            {QStringLiteral("Expr1001"), QStringLiteral("Funcionario"), {}},
            {QStringLiteral("CieMesCerrado"), QStringLiteral("Cerrado"), vt::forms::FlagFormat},
        });

    chkCierreAutorizado =
        ligar(new BoundCheckBox(QStringLiteral("El cierre está autorizado"), this),
              QStringLiteral("chkCierreAutorizado"), QStringLiteral("CieMesAprobado"));
    chkCierreNegado = ligar(new BoundCheckBox(QStringLiteral("Cierre no autorizado"), this),
                            QStringLiteral("chkCierreNegado"), QStringLiteral("CieMesDesaprobado"));
    txtComentarioJefeArea =
        ligar(new BoundMultiLineTextBox(this), QStringLiteral("txtComentarioJefeArea"),
              QStringLiteral("CieMesComentarioJefeArea"), false);
    txtComentarioSuperUsuario =
        ligar(new BoundMultiLineTextBox(this), QStringLiteral("txtComentarioSuperUsuario"),
              QStringLiteral("CieMesComentarioSuperUsuario"));
    cmdGuardar = crearBoton(QStringLiteral("cmdGuardar"), QStringLiteral("Guardar"),
                            QStringLiteral("Guardar los cambios en el cierre de mes seleccionado"));

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(etiqueta(QStringLiteral("Área:"), dtcAreas));
    filtro->addWidget(dtcAreas, 2);
    filtro->addWidget(etiqueta(QStringLiteral("Año:"), dtcAños));
    filtro->addWidget(dtcAños, 1);
    filtro->addWidget(etiqueta(QStringLiteral("Mes:"), dtcMeses));
    filtro->addWidget(dtcMeses, 1);

    // The list keeps most of the height at the designed size: the flags share
    // their row with "Guardar", the comments take three lines.
    auto* detalle = new QGridLayout;
    detalle->setSpacing(4);
    detalle->addWidget(chkCierreAutorizado, 0, 0);
    auto* negadoYGuardar = new QHBoxLayout;
    negadoYGuardar->addWidget(chkCierreNegado);
    negadoYGuardar->addStretch(1);
    negadoYGuardar->addWidget(cmdGuardar);
    detalle->addLayout(negadoYGuardar, 0, 1);
    detalle->addWidget(
        etiqueta(QStringLiteral("Comentario del Jéfe de área:"), txtComentarioJefeArea), 1, 0);
    detalle->addWidget(
        etiqueta(QStringLiteral("Comentario del Súper Usuario:"), txtComentarioSuperUsuario), 1, 1);
    detalle->addWidget(txtComentarioJefeArea, 2, 0);
    detalle->addWidget(txtComentarioSuperUsuario, 2, 1);
    detalle->setColumnStretch(0, 1);
    detalle->setColumnStretch(1, 1);
    const int alto = 3 * fontMetrics().lineSpacing() + 12;
    txtComentarioJefeArea->setFixedHeight(alto);
    txtComentarioSuperUsuario->setFixedHeight(alto);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(filtro);
    layout->addWidget(dtgCierreMeses, 1);
    layout->addLayout(detalle);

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
    adcCierres->setRecordSource(
        QStringLiteral("SELECT CM.*, TRIM(F.FUNAPELLIDOS)||','||TRIM(F.FUNNOMBRES) AS Expr1001 "
                       "FROM CIERREMESES CM, FUNCIONARIOS F WHERE CM.FUNCEDULA=F.FUNCEDULA"));
    adcCierres->Refresh();
    dtgCierreMeses->Refresh();
}

QString CierreMesSuperUsuario::consultaArea() const {
    return QStringLiteral(
        "SELECT CM.*, TRIM(F.FUNNOMBRES)||', '||TRIM(F.FUNAPELLIDOS) AS Expr1001 "
        "FROM CIERREMESES CM, FUNCIONARIOS F WHERE CM.FUNCEDULA=F.FUNCEDULA AND CM.AREID=?");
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
    adcCierres->RefreshTwice();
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
    adcCierres->RefreshTwice();
    dtgCierreMeses->Refresh();
}

void CierreMesSuperUsuario::chkCierreAutorizado_Click() {
    using namespace vt::forms;
    if (chkCierreAutorizado->checkState() != Qt::Checked) return;
    auto& rs = adcCierres->Recordset();
    if (vt::db::flagSet(rs.Fields(QStringLiteral("CieMesAprobado")))) return;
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
    habilitarSegunMarca(QStringLiteral("CieMesAprobado"), {chkCierreAutorizado, chkCierreNegado});
}

}  // namespace vt::consoles
