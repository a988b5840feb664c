#include "startup/frmLogin.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtDebug>
#include <cmath>
#include <limits>

#include "data/HoursQuery.h"
#include "data/PasswordHash.h"
#include "platform/db/DataSource.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"
#include "startup/Usuario.h"
#include "startup/modPrincipal.h"

namespace vt::startup {

namespace {

using forms::twips;

const QString kConsultaDiseno = QStringLiteral(
    "SELECT * FROM USUARIOS U, FUNCIONARIOS_INSTITUTOS FI WHERE U.FUNCEDULA=FI.FUNCEDULA");
const QString kConsultaLogin = QStringLiteral(
    "SELECT * FROM USUARIOS U, FUNCIONARIOS_INSTITUTOS FI "
    "WHERE U.FUNCEDULA=FI.FUNCEDULA AND U.USULOGIN=?");

// Error numbers of the conversions of the login's values, as run-time errors number them.
constexpr long kDesbordamiento = 6;
constexpr long kUsoNoValidoDeNull = 94;

QString comoTexto(const QVariant& value) {
    if (value.isNull()) {
        throw db::RuntimeError(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    }
    return value.toString();
}

qint16 comoEntero16(const QVariant& value) {
    if (value.isNull()) {
        throw db::RuntimeError(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw db::RuntimeError(db::ErrorNumber::TypeMismatch,
                               QStringLiteral("No coinciden los tipos"));
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max()) {
        throw db::RuntimeError(kDesbordamiento, QStringLiteral("Desbordamiento"));
    }
    return static_cast<qint16>(rounded);
}

const QString kOrigenDeDatos = QStringLiteral("RRHHODBC");

// A data source of the embedded driver whose file is gone fails with the
// driver's bare "connect failed" (the data source does not let the driver
// create an empty file in its place); the user is told instead which file is
// missing and how to make it.
db::RuntimeError explicarArchivoQueFalta(const db::RuntimeError& error) {
    const QString archivo = db::DataSource::embeddedDatabaseFile(kOrigenDeDatos);
    if (archivo.isEmpty() || QFileInfo::exists(archivo)) return error;
    const QString ruta = QFileInfo(archivo).absoluteFilePath();
    const QString comoCrearla =
        ruta == QFileInfo(db::DataSource::defaultEmbeddedDatabaseFile()).absoluteFilePath()
            ? QStringLiteral(
                  "Para crear la base de datos incorporada, con los datos de "
                  "demostración, ejecute:\nveltrano-db init-embedded")
            : QStringLiteral(
                  "Para crear una base de datos nueva en ese archivo (con --demo, con "
                  "los datos de demostración), ejecute:\nveltrano-db create --file \"%1\"")
                  .arg(ruta);
    // The path on a line of its own: the box would break it at a slash.
    return db::RuntimeError(error.number(),
                            QStringLiteral("No existe el archivo de la base de datos del origen de "
                                           "datos %1:\n%2\n\n%3")
                                .arg(kOrigenDeDatos, ruta, comoCrearla));
}

}  // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Talvoren - Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(3750), twips(1560));

    using forms::Kind;
    // clang-format off
    forms::buildLayout(this, {
        {.kind = Kind::TextBox, .name = "txtLogin", .rect = {1290, 135, 2325, 345},
         .into = txtLogin, .label = {"&Login:", {105, 150, 1080, 270}, "lblLabels0"}, .tab = 1},
        {.kind = Kind::TextBox, .name = "txtPassword", .rect = {1290, 525, 2325, 345},
         .into = txtPassword, .label = {"&Password:", {105, 540, 1080, 270}, "lblLabels1"},
         .tab = 2},
        {.kind = Kind::Button, .name = "cmdOK", .text = "OK", .rect = {495, 1020, 1140, 390},
         .into = cmdOK, .tab = 3},
        {.kind = Kind::Button, .name = "cmdCancel", .text = "Cancel",
         .rect = {2100, 1020, 1140, 390}, .into = cmdCancel, .tab = 4},
    });
    // clang-format on
    txtPassword->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style's own mask.
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    cmdOK->setDefault(true);
    txtLogin->setFocus();

    // The design query is not run when the dialog opens: nothing shows it,
    // and it would read every user's stored password for nothing.
    adcUsuarios = new forms::DataControl(this, QStringLiteral("adcUsuarios"));
    adcUsuarios->ConnectionString = QStringLiteral("DSN=RRHHODBC");
    adcUsuarios->setRecordSource(kConsultaDiseno);

    // Both handlers report their own run-time errors; the guard only stands
    // between anything else and the event loop.
    forms::connectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    forms::connectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

frmLogin::~frmLogin() = default;

void frmLogin::reject() {
    cmdCancel->click();
}

void frmLogin::closeEvent(QCloseEvent* event) {
    // Ends the modal loop without touching LoginSucceeded (QDialog would
    // otherwise treat the close box as "Cancel").
    done(QDialog::Rejected);
    event->accept();
}

void frmLogin::cmdOK_Click() {
    try {
        // Only blanks are removed, not other white space.
        adcUsuarios->setRecordSource(kConsultaLogin, {data::trimBlanks(txtLogin->text())});
        adcUsuarios->Refresh();
        db::Recordset& usuario = adcUsuarios->Recordset();

        if (usuario.RecordCount() == 0) {
            rechazar(QStringLiteral("Código de empleado incorrecto!"), txtLogin);
            return;
        }
        if (!passwordCorrecta(usuario)) {
            rechazar(QStringLiteral("Password incorrecta!"), txtPassword);
            return;
        }

        LoginSucceeded = true;
        UsuarioLogin = txtLogin->text();
        CedulaActual = comoTexto(usuario.Fields(QStringLiteral("FunCedula")));
        AreaActual = comoTexto(usuario.Fields(QStringLiteral("AreId")));
        PerfilActual = comoEntero16(usuario.Fields(QStringLiteral("PerId")));

        done(QDialog::Accepted);
    } catch (const db::RuntimeError& error) {
        ManejarError(explicarArchivoQueFalta(error));
    }
}

void frmLogin::cmdCancel_Click() {
    try {
        LoginSucceeded = false;
        done(QDialog::Rejected);
    } catch (const db::RuntimeError& error) {
        ManejarError(error);
    }
}

// The stored value is either a password hash or, in databases written
// before hashes, the encoded form of the password. The encoding runs first in
// every case, so a character it cannot take is reported whatever the stored
// form; the password it stands for is then the empty text, as in the encoded
// comparison, and a hash made or checked from it agrees with that comparison.
bool frmLogin::passwordCorrecta(db::Recordset& usuario) {
    const QString tecleada = txtPassword->text();
    const QString codificada = Usuario::CodificarPassword(tecleada);
    const QString efectiva = codificada.isEmpty() ? QString() : tecleada;

    const QVariant guardada = usuario.Fields(QStringLiteral("UsuPassword"));
    if (guardada.isNull()) return false;
    const QString guardadaTexto = guardada.toString();

    if (data::isPasswordHash(guardadaTexto)) {
        return data::verifyPasswordHash(guardadaTexto, efectiva);
    }
    if (codificada != guardadaTexto) return false;
    guardarComoHash(usuario.Fields(QStringLiteral("UsuLogin")).toString(), guardadaTexto, efectiva);
    return true;
}

// Replaces an encoded password by its hash once it has been proven right.
// A database that cannot take the hash (a column still 12 characters wide,
// say) keeps the old form and the login goes on: the user must not be locked
// out by it. Neither the password nor the stored value is ever written out.
void frmLogin::guardarComoHash(const QString& login, const QString& anterior,
                               const QString& password) {
    try {
        adcUsuarios->connection()->execute(
            QStringLiteral("UPDATE USUARIOS SET UsuPassword=? WHERE UsuLogin=? AND UsuPassword=?"),
            {data::hashPassword(password), login, anterior});
    } catch (const db::RuntimeError& error) {
        qWarning(
            "La contraseña del usuario \"%s\" sigue guardada en la forma anterior (error %ld).",
            qUtf8Printable(login), error.number());
    }
}

void frmLogin::rechazar(const QString& mensaje, QLineEdit* campo) {
    forms::MsgBox(mensaje, forms::Msg::OKOnly, QStringLiteral("Login"));
    campo->setFocus();
    // As "{Home}+{End}": caret to the start, then select to the end.
    campo->home(false);
    campo->end(true);
}

}  // namespace vt::startup
