#include "admin/frmMantUsuarios.h"

#include "data/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "startup/Usuario.h"

namespace vt::admin {

using vt::forms::Kind;

frmMantUsuarios::frmMantUsuarios()
    : MantenimientoBase("frmMantUsuarios", QStringLiteral("Mantenimiento de usuarios"), true) {
    // A user whose role has no row in PERMISOS is not listed.
    adcUsuarios =
        dataControl("adcUsuarios", QStringLiteral("SELECT * FROM USUARIOS U, PERMISOS P WHERE "
                                                  "U.PERID=P.PERID ORDER BY USULOGIN ASC"));
    adcFuncionarios = dataControl(
        "adcFuncionarios", QStringLiteral("SELECT FUNCEDULA, FUNNOMBRES || ' ' || FUNAPELLIDOS "
                                          "AS Expr1001 FROM FUNCIONARIOS"));
    adcPermisos = dataControl("adcPermisos", QStringLiteral("SELECT * FROM PERMISOS"));
    auto* adc = adcUsuarios;
    // clang-format off
    buildLayout(this, conBotones({6, 7, 8, 9}, {
        {.kind = Kind::DataCombo, .name = "dtcFuncionarios", .rect = {1680, 1140, 4335, 315},
         .into = dtcFuncionarios, .bind = {adc, "FunCedula"},
         .list = {adcFuncionarios, "Expr1001", "FUNCEDULA"},
         .label = {"Funcionario:", {120, 1200, 1500, 255}, "lblFuncionario"}, .tab = 2},
        {.kind = Kind::TextBox, .name = "txtLogin", .rect = {1680, 1680, 1215, 345},
         .into = txtLogin, .bind = {adc, "UsuLogin"}, .maxLength = 12,
         .label = {"Login:", {120, 1760, 1500, 255}, "lblLogin"}, .tab = 4, .enabled = false},
        // Never bound to the stored value: it starts empty on every row.
        {.kind = Kind::TextBox, .name = "txtPassword", .rect = {1680, 2250, 1215, 345},
         .into = txtPassword, .maxLength = 12,
         .label = {"Password:", {120, 2320, 1500, 255}, "lblPassword"}, .tab = 5,
         .enabled = false},
        {.kind = Kind::DataCombo, .name = "dtcPermisos", .rect = {1680, 2820, 4335, 315},
         .into = dtcPermisos, .bind = {adc, "PerId"},
         .list = {adcPermisos, "PerDescripcion", "PerId"},
         .label = {"Acceso al sistema:", {120, 2880, 1500, 255}, "lblAcceso"}, .tab = 3},
        {.kind = Kind::DataGrid, .name = "dtgUsuarios", .text = "LISTA DE USUARIOS ",
         .rect = {0, 3645, 9480, 2775}, .into = dtgUsuarios, .bind = {adc}, .tab = 1},
    }));
    // clang-format on
    dtgUsuarios->setColumns({{"FunCedula", "Cédula", {}, true, 1500},
                             {"UsuLogin", "Login", {}, true, 1500},
                             {"PerDescripcion", "Acceso", {}, true, 3000}});
    txtPassword->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", whatever the style's own mask.
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    enlazarPatron(adcUsuarios, dtgUsuarios, {dtcFuncionarios, dtcPermisos, txtLogin, txtPassword});
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { passwordPendiente_ = true; });
    // Like a bound box's write, a refusal here stops the step that leaves or
    // writes the row (whose own handler reports it), so nothing is written.
    connect(adcUsuarios, &vt::forms::DataControl::aboutToLeaveRow, this,
            [this] { escribirPassword(); });
    dtgUsuarios->view()->setFocus();
}

void frmMantUsuarios::adcPrincipal_MoveComplete() {
    MantenimientoBase::adcPrincipal_MoveComplete();
    txtPassword->clear();
    passwordPendiente_ = adcUsuarios->hasRecordset() && adcUsuarios->Recordset().isNewRow();
}

// The stored password is a hash of what the administrator typed, never the
// typed text nor the shifted form the login also accepts. A password the
// login could never take (a character outside its code page) is refused
// here, before anything is written.
void frmMantUsuarios::escribirPassword() {
    if (!passwordPendiente_) return;
    vt::db::Recordset& usuario = adcUsuarios->Recordset();
    if (usuario.BOF() || usuario.EOF()) return;
    // A new row left with nothing typed into it is no user to store.
    if (usuario.isNewRow() && txtPassword->text().isEmpty() &&
        usuario.Fields(QStringLiteral("UsuLogin")).isNull() &&
        usuario.Fields(QStringLiteral("FunCedula")).isNull() &&
        usuario.Fields(QStringLiteral("PerId")).isNull())
        return;
    const QString tecleada = txtPassword->text();
    const QChar malo = vt::startup::Usuario::caracterNoCodificable(tecleada);
    if (!malo.isNull())
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("La contraseña no se puede guardar: tiene el carácter \"%1\", que no "
                           "se puede escribir al iniciar la sesión. Escriba otra contraseña.")
                .arg(malo));
    usuario.setField(QStringLiteral("UsuPassword"), vt::data::hashPassword(tecleada));
    passwordPendiente_ = false;
}

}  // namespace vt::admin
