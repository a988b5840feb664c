#include "consoles/CierreMesJefeArea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "consoles/ConsoleBase.h"
#include "consoles/MonthClosing.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/FormLayout.h"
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
const QString kSinFechaDeCierre = QStringLiteral(
    "La solicitud no tiene fecha de cierre: no se puede cerrar el mes. Guarde la solicitud con "
    "una fecha de cierre y pida su aprobación.");
const QString kCerradoSinReleer = QStringLiteral(
    "El mes se cerró correctamente, pero no se pudo volver a leer la lista de cierres: ");
const QString kNoModificable = QStringLiteral(
    "La solicitud ya fué aprobada por el Súper Usuario o el mes ya fué cerrado: no se puede "
    "modificar.");

}  // namespace

CierreMesJefeArea::CierreMesJefeArea(QWidget* parent)
    : CierreMesBase(QStringLiteral("CierreMesJefeArea"), parent) {
    adcCierreMeses = crearLista(QStringLiteral("adcCierreMeses"));
    crearControles();
    const QString fecha = vt::data::DisplayFormat::Date;
    const QString flag = vt::forms::FlagFormat;
    dtgCierreMeses->setColumns({
        {QStringLiteral("CieMesFechaActual"), QStringLiteral("Fecha Solicitud"), fecha},
        {QStringLiteral("CieMesFechaCierre"), QStringLiteral("Fecha Cierre"), fecha},
        {QStringLiteral("CieMesAprobado"), QStringLiteral("Aprobado"), flag},
        {QStringLiteral("CieMesDesaprobado"), QStringLiteral("Desaprobado"), flag},
        {QStringLiteral("CieMesComentarioSuperUsuario"), QStringLiteral("Súper Usuario"), {}},
        {QStringLiteral("CieMesComentarioJefeArea"), QStringLiteral("Jéfe de área"), {}},
        {QStringLiteral("CieMesCerrado"), QStringLiteral("Mes Cerrado"), flag},
        {QStringLiteral("CieMesArchivoHoras"), QStringLiteral("Archivo de Horas"), {}},
    });
    dtpFechaCierre->setDate(ClosingClock::today());
    txtMesCierre->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    txtAnioCierre->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // As high as the three flags beside them.
    altoDeComentario({txtComentariosJefeArea, txtComentariosSuperUsuario});
    conectar();
}

void CierreMesJefeArea::crearControles() {
    using vt::forms::Kind;
    using vt::forms::nest;
    // At the designed size the list keeps most of the height: the request's
    // fields and the buttons share two rows, the comments stand beside the
    // flags that the super user set.
    QGridLayout* ventana = crearVentana(0);
    auto* campos = nest<QGridLayout>({ventana, 1, 0}, 4);
    auto* fila = nest<QHBoxLayout>({campos, 0, 0});
    auto* ubicacion = nest<QHBoxLayout>({campos, 1, 0});
    auto* comentarios = nest<QGridLayout>({ventana, 2, 0}, 4);
    auto* marcas = nest<QVBoxLayout>({comentarios, 1, 2}, 2);
    vt::forms::DataControl* const lista = adcCierreMeses;
    // The month, the year and the closing date wait for "Solicitar Cierre":
    // before a request is started there is no closing date to choose. The
    // two comments' captions may take two lines each, so that the flags keep
    // their whole captions beside them.
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::DataGrid, .name = "dtgCierreMeses", .text = "ESTADO DE LOS CIERRES DE MES",
         .cell = {ventana, 0, 0}, .into = dtgCierreMeses, .bind = {lista}},
        {.kind = Kind::TextBox, .name = "txtMesCierre", .cell = {fila},
         .into = txtMesCierre, .bind = {lista, "CieMesMesCierre"},
         .label = {"Mes:"}, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtAnioCierre", .cell = {fila},
         .into = txtAnioCierre, .bind = {lista, "CieMesAnioCierre"},
         .label = {"Año:"}, .enabled = false},
        {.kind = Kind::DatePicker, .name = "dtpFechaCierre", .cell = {fila},
         .into = dtpFechaCierre, .format = vt::data::DisplayFormat::Date,
         .label = {"Fecha de cierre:"}, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtUbicacionArchivoHoras",
         .cell = {.layout = ubicacion, .stretch = 1}, .into = txtUbicacionArchivoHoras,
         .bind = {lista, "CieMesArchivoHoras"}, .label = {"Ubicación del archivo de horas:"}},
        {.kind = Kind::MultiLineTextBox, .name = "txtComentariosJefeArea",
         .cell = {comentarios, 1, 0}, .into = txtComentariosJefeArea,
         .bind = {lista, "CieMesComentarioJefeArea"},
         .label = {.text = "Comentarios del Jéfe de área:", .cell = {comentarios, 0, 0},
                   .wordWrap = true}},
        {.kind = Kind::MultiLineTextBox, .name = "txtComentariosSuperUsuario",
         .cell = {comentarios, 1, 1}, .into = txtComentariosSuperUsuario,
         .bind = {lista, "CieMesComentarioSuperUsuario"},
         .label = {.text = "Comentarios del Súper Usuario:", .cell = {comentarios, 0, 1},
                   .wordWrap = true},
         .enabled = false},
        {.kind = Kind::CheckBox, .name = "chkAprobadoSuperUsuario",
         .text = "Fué aprobado por el Súper Usuario", .cell = {marcas},
         .into = chkAprobadoSuperUsuario, .bind = {lista, "CieMesAprobado"}, .enabled = false},
        {.kind = Kind::CheckBox, .name = "chkDesaprobadoSuperUsuario",
         .text = "Fué desaprobado por el Súper Usuario", .cell = {marcas},
         .into = chkDesaprobadoSuperUsuario, .bind = {lista, "CieMesDesaprobado"}, .enabled = false},
        {.kind = Kind::CheckBox, .name = "chkMesCerrado",
         .text = "El mes ya fué cerrado satisfactoriamente", .cell = {marcas},
         .into = chkMesCerrado, .bind = {lista, "CieMesCerrado"}, .enabled = false},
        {.kind = Kind::Button, .name = "cmdSolicitarCierre", .text = "Solicitar Cierre",
         .cell = {campos, 0, 1}, .into = cmdSolicitarCierre,
         .toolTip = "Solicitar el cierre del mes actual al super usuario"},
        {.kind = Kind::Button, .name = "cmdGuardar", .text = "Guardar",
         .cell = {campos, 0, 2}, .into = cmdGuardar},
        {.kind = Kind::Button, .name = "cmdCerrar", .text = "Cerrar Mes",
         .cell = {campos, 1, 1}, .into = cmdCerrar, .enabled = false,
         .toolTip = "Cierra el mes en curso y pasa los datos al archivo"},
        {.kind = Kind::Button, .name = "cmdExportar", .text = "Exportar",
         .cell = {campos, 1, 2}, .into = cmdExportar, .toolTip = "Exportar a Excel"},
    });
    // clang-format on
    fila->addStretch(1);
    campos->setColumnStretch(0, 1);
    comentarios->setColumnStretch(0, 1);
    comentarios->setColumnStretch(1, 1);
}

void CierreMesJefeArea::conectar() {
    using vt::forms::connectGuarded;
    using vt::forms::DataControl;
    connectGuarded(cmdSolicitarCierre, &QPushButton::clicked, this,
                   [this] { cmdSolicitarCierre_Click(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(cmdCerrar, &QPushButton::clicked, this, [this] { cmdCerrar_Click(); });
    connectGuarded(adcCierreMeses, &DataControl::MoveComplete, this,
                   [this] { adcCierreMeses_MoveComplete(); });
    // A new request that the user leaves unsaved (another one, another row)
    // is written by the list; it must be written whole, as "Guardar" would.
    connect(adcCierreMeses, &DataControl::aboutToLeaveRow, this, [this] {
        if (hayFilaActual(*adcCierreMeses) && adcCierreMeses->Recordset().isNewRow())
            completarSolicitud();
    });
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
        if (!actual->EOF() && (vt::db::flagSet(actual->Fields(QStringLiteral("CIEMESAPROBADO"))) ||
                               vt::db::flagSet(actual->Fields(QStringLiteral("CIEMESCERRADO"))))) {
            actual.reset();
            vt::forms::MsgBox(kNoModificable, OKOnly);
            // Nothing was saved: the screen shows the request as stored.
            mostrarComoGuardada([this] {
                releerLista();
                dtgCierreMeses->Refresh();
            });
            return;
        }
    }
    completarSolicitud();
    escribirSolicitud([this] {
        releerLista();
        dtgCierreMeses->Refresh();
    });
}

void CierreMesJefeArea::completarSolicitud() {
    auto& rs = adcCierreMeses->Recordset();
    rs.setField(QStringLiteral("FunCedula"), vt::startup::CedulaActual);
    rs.setField(QStringLiteral("AreId"), vt::startup::AreaActual);
    rs.setField(QStringLiteral("CieMesFechaActual"), ClosingClock::today());
    rs.setField(QStringLiteral("CieMesFechaCierre"), dtpFechaCierre->date());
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
    if (!vt::db::flagSet(rs.Fields(QStringLiteral("CieMesAprobado")))) {
        MsgBox(kNoAprobado, Msg::OKOnly);
        return;
    }
    // Written by another program without a cut-off: closing it would mark
    // the month closed with nothing archived.
    if (!rs.Fields(QStringLiteral("CieMesFechaCierre")).toDate().isValid()) {
        MsgBox(kSinFechaDeCierre, Msg::OKOnly);
        return;
    }
    const QString pregunta =
        QStringLiteral("Está seguro que desea cerrar el mes ") +
        rs.Fields(QStringLiteral("CieMesMesCierre")).toString() + QStringLiteral("/") +
        rs.Fields(QStringLiteral("CieMesAnioCierre")).toString() + QStringLiteral(" ?");
    if (MsgBox(pregunta, Msg::YesNo, QStringLiteral("Confirme que desea hacer")) != Msg::Yes)
        return;

    // The boxes' edits go into the row first, so that a closing that fails
    // gives them back as the user left them.
    rs.Move(0);
    const auto antes = rs.snapshot();
    const auto releer = [this] {
        adcCierreMeses->RefreshTwice();
        dtgCierreMeses->Refresh();
    };
    ClosingResult resultado;
    try {
        // On the list's own connection, so that the request's row, with what
        // the area head typed in it, is written in the closing's transaction.
        resultado = closeMonth(adcCierreMeses->connection(), rs.Fields(QStringLiteral("CieMesId")),
                               vt::startup::AreaActual, [&rs] {
                                   rs.setField(QStringLiteral("CieMesCerrado"), true);
                                   rs.Update();
                               });
    } catch (const vt::db::RuntimeError& error) {
        // Rolled back: the row is put back as it was before the marking.
        rs.restore(antes);
        if (error.number() == vt::db::ErrorNumber::RowChangedByOtherUser) {
            try {
                mostrarComoGuardada(releer);
            } catch (const vt::db::RuntimeError&) {
                // The conflict is the failure to report.
            }
        }
        throw;
    }
    switch (resultado.outcome) {
        case ClosingOutcome::Closed:
            // Committed: the month is closed whatever happens next, and the
            // row already shows it as stored.
            try {
                releer();
            } catch (const vt::db::RuntimeError& error) {
                // The list keeps the closed row as written: the buttons
                // follow it as after any move.
                adcCierreMeses_MoveComplete();
                MsgBox(kCerradoSinReleer + error.description(), Msg::OKOnly);
            }
            return;
        case ClosingOutcome::NotApproved:
            MsgBox(kNoAprobado, Msg::OKOnly);
            break;
        case ClosingOutcome::AlreadyClosed:
            MsgBox(kYaCerrado, Msg::OKOnly);
            break;
        case ClosingOutcome::NotFound:
            MsgBox(kNoEncontrado, Msg::OKOnly);
            break;
        case ClosingOutcome::NoClosingDate:
            MsgBox(kSinFechaDeCierre, Msg::OKOnly);
            break;
    }
    // Nothing moved: reading the list again shows the request as the
    // database now holds it.
    releer();
}

}  // namespace vt::consoles
