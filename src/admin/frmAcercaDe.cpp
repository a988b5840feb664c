/*
 * Shows the application's identity and launches the system information program. The constructor
 * lays out empty labels and connects the buttons; Form_Load() later fills the labels from the
 * Application metadata. The second button leads to StartSysInfo(), which asks GetKeyValue() for a
 * program path and, failing that, for a folder from which it composes one. Failed look-ups, a
 * missing composed file and a RuntimeError all end in the same message box.
 */
#include "admin/frmAcercaDe.h"

#include <QtEndian>

#include "admin/Diseno.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Shell.h"

namespace vt::admin {

namespace {

namespace reg = vt::registry;

// Read control and the six rights of a key, as the look-up has always asked.
constexpr quint32 kAcceso = reg::Access::ReadControl | reg::Access::QueryValue |
                            reg::Access::SetValue | reg::Access::CreateSubKey |
                            reg::Access::EnumerateSubKeys | reg::Access::Notify |
                            reg::Access::CreateLink;
// Size in bytes of the zero-filled buffer handed to each registry query.
constexpr int kTamanoBuffer = 1024;

// This first pair is expected to hold the whole program path, while the second pair below holds
// only its folder, to which the file name is added.
const QString kClaveRuta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kValorRuta = QStringLiteral("PATH");
const QString kClaveCarpeta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kValorCarpeta = QStringLiteral("MSINFO");
const QString kNoDisponible = QStringLiteral("System Information Is Unavailable At This Time");

}  // namespace

frmAcercaDe::frmAcercaDe() {
    cargarImagenes();
    setFont(fuenteDeDiseno());
    setObjectName(QStringLiteral("frmAcercaDe"));
    // A fixed dialog frame, not in the task bar; it keeps the program
    // running like any other window while it is open.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Qt turns this attribute on by itself for plain windows but not for Qt::Tool ones, so it has
    // to be set here.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFixedSize(vt::forms::twips(7185), vt::forms::twips(3615));
    centerOnScreen();

    using vt::forms::Kind;
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::Image, .name = "picIcon", .rect = {120, 120, 720, 720},
         .picture = ":/startup/veltrano.jpg"},
        {.kind = Kind::Label, .name = "lblTitle", .rect = {1290, 240, 1935, 240},
         .into = lblTitle},
        {.kind = Kind::Label, .name = "lblVersion", .rect = {3360, 240, 1335, 225},
         .into = lblVersion},
        {.kind = Kind::Label, .name = "lblCopyright", .rect = {1320, 480, 3975, 255},
         .into = lblCopyright, .font = fuenteDeDiseno()},
        {.kind = Kind::Label, .name = "lblDescription", .rect = {1320, 840, 5775, 330},
         .into = lblDescription, .wordWrap = true},
        {.kind = Kind::Line, .name = "Line1_0", .rect = {105, 1920, 6975, 15},
         .color = QColor(128, 128, 128)},
        {.kind = Kind::Line, .name = "Line1_1", .rect = {120, 1965, 6960, 15},
         .color = QColor(255, 255, 255)},
        {.kind = Kind::Button, .name = "cmdOK", .text = "OK", .rect = {5640, 2625, 1467, 345},
         .into = cmdOK, .tab = 1},
        {.kind = Kind::Button, .name = "cmdSysInfo", .text = "&System Info...",
         .rect = {5640, 3075, 1452, 345}, .into = cmdSysInfo, .tab = 2},
    });
    // clang-format on
    cmdOK->setFocus();

    using vt::forms::connectGuarded;
    connectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connectGuarded(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

// The labels exist by now because the constructor ran buildLayout. Major 2, minor 0 and revision
// 15 would read "Versión 2.0.15".
void frmAcercaDe::Form_Load() {
    using vt::forms::Application;
    lblVersion->setText(QStringLiteral("Versión %1.%2.%3")
                            .arg(Application::Major())
                            .arg(Application::Minor())
                            .arg(Application::Revision()));
    lblDescription->setText(Application::FileDescription());
    lblTitle->setText(Application::Title());
    lblCopyright->setText(Application::LegalCopyright());
    setWindowTitle(QStringLiteral("Acerca de ") + Application::Title());
}

void frmAcercaDe::cmdOK_Click() {
    Unload();
}

void frmAcercaDe::cmdSysInfo_Click() {
    StartSysInfo();
}

// The result tells whether the value was read, not whether it was converted: a value of another
// type returns true with KeyVal untouched, so a caller should start from an empty string.
bool frmAcercaDe::GetKeyValue(reg::Key KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                              QString& KeyVal) {
    reg::Registry& registry = reg::current();
    reg::Key key = 0;
    // A failed open leaves no key to close, which is why this path returns early while the later
    // ones run on to closeKey().
    if (registry.openKey(KeyRoot, KeyName, 0, kAcceso, &key) != reg::Status::Success) {
        KeyVal.clear();
        return false;
    }
    QByteArray buffer(kTamanoBuffer, '\0');
    quint32 tipo = 0;
    bool encontrado = false;
    if (registry.queryValue(key, SubKeyRef, &tipo, &buffer) != reg::Status::Success) {
        KeyVal.clear();
    } else {
        encontrado = true;
        // The type reported by the query decides how the raw bytes are read.
        if (tipo == reg::ValueType::String) {
            // The text ends at its first NUL.
            const qsizetype fin = buffer.indexOf('\0');
            // With no NUL in the buffer the whole of it is text; otherwise the cut keeps the zero
            // padding out of the string.
            KeyVal = QString::fromLatin1(fin < 0 ? buffer : buffer.left(fin));
        } else if (tipo == reg::ValueType::Number && buffer.size() >= 4) {
            // The size check ensures four bytes are there to read. They are taken low byte first
            // whatever the host's order: 01 02 00 00 gives 1 + 2 × 256, the text "513".
            KeyVal = QString::number(qFromLittleEndian<quint32>(buffer.constData()));
        }
    }
    // Reached whether or not the query succeeded, so every key opened here is closed.
    registry.closeKey(key);
    return encontrado;
}

void frmAcercaDe::StartSysInfo() {
    try {
        QString ruta;
        // A first value that is read goes straight to Shell() as it stands; the folder look-up and
        // the file check belong to the fallback only.
        if (!GetKeyValue(reg::LocalMachine, kClaveRuta, kValorRuta, ruta)) {
            if (!GetKeyValue(reg::LocalMachine, kClaveCarpeta, kValorCarpeta, ruta)) {
                vt::forms::MsgBox(kNoDisponible, vt::forms::Msg::OKOnly);
                return;
            }
            // The folder value carries no trailing separator of its own in this scheme, so the
            // backslash is added with the name: "C:\Tools" becomes "C:\Tools\MSINFO32.EXE".
            ruta += QStringLiteral("\\MSINFO32.EXE");
            if (!vt::forms::fileExists(ruta)) {
                vt::forms::MsgBox(kNoDisponible, vt::forms::Msg::OKOnly);
                return;
            }
        }
        vt::forms::Shell(ruta);
    } catch (const vt::db::RuntimeError&) {
        // Catching it here keeps a failed start inside this method, with the same message as a
        // failed look-up.
        vt::forms::MsgBox(kNoDisponible, vt::forms::Msg::OKOnly);
    }
}

}  // namespace vt::admin
