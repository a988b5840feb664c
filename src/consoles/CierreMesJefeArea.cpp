#include "consoles/CierreMesJefeArea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "consoles/ConsoleBase.h"
#include "consoles/MonthClosing.h"
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"

namespace vt::consoles {

namespace {

using vt::forms::Msg::OKOnly;

const QString kNoAprobado =
    QStringLiteral("El mes debe ser aprobado por el Súper Usuario para poder cerrarse.");
const QString kYaCerrado = QStringLiteral("El mes ya fué cerrado por otro usuario.");
const QString kNoEncontrado =
    QStringLiteral("La solicitud de cierre ya no está en la lista de su área.");
const QString kNoModificable = QStringLiteral(
    "La solicitud ya fué aprobada por el Súper Usuario o el mes ya fué cerrado: no se puede "
    "modificar.");

}  // namespace

CierreMesJefeArea::CierreMesJefeArea(QWidget* parent)
    : CierreMesBase(QStringLiteral("CierreMesJefeArea"), parent) {
    using namespace vt::forms;

    adcCierreMeses = crearLista(QStringLiteral("adcCierreMeses"));
    const QString fecha = vt::data::DisplayFormat::Date;
    const QString flag = vt::forms::FlagFormat;
    dtgCierreMeses = crearGrilla(
        QStringLiteral("ESTADO DE LOS CIERRES DE MES"),
        {
            {QStringLiteral("CieMesFechaActual"), QStringLiteral("Fecha Solicitud"), fecha},
            {QStringLiteral("CieMesFechaCierre"), QStringLiteral("Fecha Cierre"), fecha},
            {QStringLiteral("CieMesAprobado"), QStringLiteral("Aprobado"), flag},
            {QStringLiteral("CieMesDesaprobado"), QStringLiteral("Desaprobado"), flag},
            {QStringLiteral("CieMesComentarioSuperUsuario"), QStringLiteral("Súper Usuario"), {}},
            {QStringLiteral("CieMesComentarioJefeArea"), QStringLiteral("Jéfe de área"), {}},
            {QStringLiteral("CieMesCerrado"), QStringLiteral("Mes Cerrado"), flag},
            {QStringLiteral("CieMesArchivoHoras"), QStringLiteral("Archivo de Horas"), {}},
        });

    txtMesCierre = ligar(new BoundTextBox(this), QStringLiteral("txtMesCierre"),
                         QStringLiteral("CieMesMesCierre"), false);
    txtAnioCierre = ligar(new BoundTextBox(this), QStringLiteral("txtAnioCierre"),
                          QStringLiteral("CieMesAnioCierre"), false);

    // Enabled by "Solicitar Cierre", like the month and the year: before a
    // request is started there is no closing date to choose.
    dtpFechaCierre = new QDateEdit(ClosingClock::today(), this);
    dtpFechaCierre->setObjectName(QStringLiteral("dtpFechaCierre"));
    dtpFechaCierre->setDisplayFormat(vt::data::DisplayFormat::Date);
    dtpFechaCierre->setCalendarPopup(true);
    dtpFechaCierre->setEnabled(false);

    txtUbicacionArchivoHoras =
        ligar(new BoundTextBox(this), QStringLiteral("txtUbicacionArchivoHoras"),
              QStringLiteral("CieMesArchivoHoras"));
    txtComentariosJefeArea =
        ligar(new BoundMultiLineTextBox(this), QStringLiteral("txtComentariosJefeArea"),
              QStringLiteral("CieMesComentarioJefeArea"));
    txtComentariosSuperUsuario =
        ligar(new BoundMultiLineTextBox(this), QStringLiteral("txtComentariosSuperUsuario"),
              QStringLiteral("CieMesComentarioSuperUsuario"), false);
    chkAprobadoSuperUsuario =
        ligar(new BoundCheckBox(QStringLiteral("Fué aprobado por el Súper Usuario"), this),
              QStringLiteral("chkAprobadoSuperUsuario"), QStringLiteral("CieMesAprobado"), false);
    chkDesaprobadoSuperUsuario = ligar(
        new BoundCheckBox(QStringLiteral("Fué desaprobado por el Súper Usuario"), this),
        QStringLiteral("chkDesaprobadoSuperUsuario"), QStringLiteral("CieMesDesaprobado"), false);
    chkMesCerrado =
        ligar(new BoundCheckBox(QStringLiteral("El mes ya fué cerrado satisfactoriamente"), this),
              QStringLiteral("chkMesCerrado"), QStringLiteral("CieMesCerrado"), false);

    cmdSolicitarCierre =
        crearBoton(QStringLiteral("cmdSolicitarCierre"), QStringLiteral("Solicitar Cierre"),
                   QStringLiteral("Solicitar el cierre del mes actual al super usuario"));
    cmdGuardar = crearBoton(QStringLiteral("cmdGuardar"), QStringLiteral("Guardar"));
    cmdCerrar = crearBoton(QStringLiteral("cmdCerrar"), QStringLiteral("Cerrar Mes"),
                           QStringLiteral("Cierra el mes en curso y pasa los datos al archivo"));
    cmdCerrar->setEnabled(false);
    cmdExportar = crearBoton(QStringLiteral("cmdExportar"), QStringLiteral("Exportar"),
                             QStringLiteral("Exportar a Excel"));

    auto* campos = new QGridLayout;
    campos->addWidget(etiqueta(QStringLiteral("Mes:"), txtMesCierre), 0, 0);
    campos->addWidget(txtMesCierre, 0, 1);
    campos->addWidget(etiqueta(QStringLiteral("Año:"), txtAnioCierre), 0, 2);
    campos->addWidget(txtAnioCierre, 0, 3);
    campos->addWidget(etiqueta(QStringLiteral("Fecha de cierre:"), dtpFechaCierre), 0, 4);
    campos->addWidget(dtpFechaCierre, 0, 5);
    campos->addWidget(
        etiqueta(QStringLiteral("Ubicación del archivo de horas:"), txtUbicacionArchivoHoras), 1, 0,
        1, 2);
    campos->addWidget(txtUbicacionArchivoHoras, 1, 2, 1, 4);
    campos->addWidget(
        etiqueta(QStringLiteral("Comentarios del Jéfe de área:"), txtComentariosJefeArea), 2, 0, 1,
        3);
    campos->addWidget(
        etiqueta(QStringLiteral("Comentarios del Súper Usuario:"), txtComentariosSuperUsuario), 2,
        3, 1, 3);
    campos->addWidget(txtComentariosJefeArea, 3, 0, 1, 3);
    campos->addWidget(txtComentariosSuperUsuario, 3, 3, 1, 3);

    auto* marcas = new QVBoxLayout;
    marcas->addWidget(chkAprobadoSuperUsuario);
    marcas->addWidget(chkDesaprobadoSuperUsuario);
    marcas->addWidget(chkMesCerrado);

    auto* botones = new QHBoxLayout;
    botones->addLayout(marcas);
    botones->addStretch();
    botones->addWidget(cmdSolicitarCierre);
    botones->addWidget(cmdGuardar);
    botones->addWidget(cmdCerrar);
    botones->addWidget(cmdExportar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dtgCierreMeses, 1);
    layout->addLayout(campos);
    layout->addLayout(botones);

    connectGuarded(cmdSolicitarCierre, &QPushButton::clicked, this,
                   [this] { cmdSolicitarCierre_Click(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(cmdCerrar, &QPushButton::clicked, this, [this] { cmdCerrar_Click(); });
    connectGuarded(adcCierreMeses, &DataControl::MoveComplete, this,
                   [this] { adcCierreMeses_MoveComplete(); });
}

void CierreMesJefeArea::Form_Load() {
    releerLista();
}

// Only the requests of the user's own area: the closing moves that area's
// hours, so a request of another area must never be the one it acts on.
void CierreMesJefeArea::releerLista() {
    adcCierreMeses->setRecordSource(QStringLiteral("SELECT * FROM CIERREMESES WHERE AREID = ?"),
                                    {vt::startup::AreaActual});
    adcCierreMeses->Refresh();
}

void CierreMesJefeArea::cmdSolicitarCierre_Click() {
    adcCierreMeses->Recordset().AddNew();
    const QDate hoy = ClosingClock::today();
    txtMesCierre->setEnabled(true);
    txtMesCierre->setText(QString::number(hoy.month()));
    txtAnioCierre->setEnabled(true);
    txtAnioCierre->setText(QString::number(hoy.year()));
    dtpFechaCierre->setEnabled(true);
    dtpFechaCierre->setDate(hoy);
}

void CierreMesJefeArea::cmdGuardar_Click() {
    auto& rs = adcCierreMeses->Recordset();
    if (!rs.isNewRow()) {
        // The list may be older than the super user's decision: ask the
        // database. Once approved, a new closing date would archive hours
        // the super user never approved. The optimistic write below refuses
        // a row that was approved between this check and the update.
        const QVariant id = rs.Fields(QStringLiteral("CieMesId"));
        auto actual = adcCierreMeses->connection()->openRecordset(
            QStringLiteral("SELECT CIEMESAPROBADO, CIEMESCERRADO FROM CIERREMESES "
                           "WHERE CIEMESID = ?"),
            {id});
        if (!actual->EOF() && (flagValue(actual->Fields(QStringLiteral("CIEMESAPROBADO"))) ||
                               flagValue(actual->Fields(QStringLiteral("CIEMESCERRADO"))))) {
            vt::forms::MsgBox(kNoModificable, OKOnly);
            return;
        }
    }
    rs.setField(QStringLiteral("FunCedula"), vt::startup::CedulaActual);
    rs.setField(QStringLiteral("AreId"), vt::startup::AreaActual);
    rs.setField(QStringLiteral("CieMesFechaActual"), ClosingClock::today());
    rs.setField(QStringLiteral("CieMesFechaCierre"), dtpFechaCierre->date());
    escribirSolicitud([this] {
        releerLista();
        dtgCierreMeses->Refresh();
    });
}

void CierreMesJefeArea::adcCierreMeses_MoveComplete() {
    habilitarSegunMarca(QStringLiteral("CieMesCerrado"), {cmdCerrar, cmdExportar});
    // The picker is not bound, yet "Guardar" writes its date into the row: a
    // stored request must show its own closing date, or saving a comment would
    // silently move the cut-off to whatever the picker last held (today).
    if (!hayFilaActual(*adcCierreMeses)) return;
    const QDate fecha =
        adcCierreMeses->Recordset().Fields(QStringLiteral("CieMesFechaCierre")).toDate();
    if (fecha.isValid()) dtpFechaCierre->setDate(fecha);
}

void CierreMesJefeArea::cmdCerrar_Click() {
    using namespace vt::forms;
    auto& rs = adcCierreMeses->Recordset();
    if (!flagValue(rs.Fields(QStringLiteral("CieMesAprobado")))) {
        MsgBox(kNoAprobado, Msg::OKOnly);
        return;
    }
    const QString pregunta =
        QStringLiteral("Está seguro que desea cerrar el mes ") +
        rs.Fields(QStringLiteral("CieMesMesCierre")).toString() + QStringLiteral("/") +
        rs.Fields(QStringLiteral("CieMesAnioCierre")).toString() + QStringLiteral(" ?");
    if (MsgBox(pregunta, Msg::YesNo, QStringLiteral("Confirme que desea hacer")) != Msg::Yes)
        return;

    const ClosingResult resultado =
        closeMonth(QStringLiteral("DSN=RRHHODBC"), rs.Fields(QStringLiteral("CieMesId")),
                   vt::startup::AreaActual);
    switch (resultado.outcome) {
        case ClosingOutcome::Closed:
            break;
        case ClosingOutcome::NotApproved:
            MsgBox(kNoAprobado, Msg::OKOnly);
            break;
        case ClosingOutcome::AlreadyClosed:
            MsgBox(kYaCerrado, Msg::OKOnly);
            break;
        case ClosingOutcome::NotFound:
            MsgBox(kNoEncontrado, Msg::OKOnly);
            break;
    }
    // The request was marked closed inside the closing's own transaction;
    // reading the list again shows it as the database now holds it.
    adcCierreMeses->Refresh();
    adcCierreMeses->Refresh();
    dtgCierreMeses->Refresh();
}

}  // namespace vt::consoles
