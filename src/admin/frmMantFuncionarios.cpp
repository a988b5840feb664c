/*
 * Edits staff members in the upper half and the contracts of the current one in the lower grid,
 * the two tied by FunCedula. A move to another staff row puts its cédula into the contract query
 * and refreshes it, so the three contract buttons work on a recordset that holds one member's
 * contracts. The grid does not show the cédula, so a new contract gets it from code. Saving and
 * deleting end by reading the contracts again. A deletion refused because of a key is explained to
 * the user, and other errors are thrown on.
 */
#include "admin/frmMantFuncionarios.h"

#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"

namespace vt::admin {

using vt::forms::GridColumn;
using vt::forms::Kind;
namespace Msg = vt::forms::Msg;
namespace Formato = vt::data::DisplayFormat;

namespace {

// The mark takes the cédula of the current staff member. In SQL a comparison with null matches no
// row, so a member without a cédula lists no contracts.
const QString kContratos =
    QStringLiteral("SELECT * FROM FUNCIONARIOS_INSTITUTOS WHERE FUNCEDULA=?");

}  // namespace

// Both data controls have to be created before buildLayout, because the layout entries take their
// pointers. The grids exist only after it, so their columns are set later.
frmMantFuncionarios::frmMantFuncionarios()
    : MantenimientoBase("frmMantFuncionarios", QStringLiteral("Mantenimiento de funcionarios"),
                        false) {
    adcFuncionarios = dataControl(
        "adcFuncionarios",
        QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUNAPELLIDOS,FUNNOMBRES ASC"));
    // Starts on the whole contracts table; the first move to a staff row replaces this source with
    // kContratos.
    adcFuncionariosInstitutos = dataControl(
        "adcFuncionariosInstitutos", QStringLiteral("SELECT * FROM FUNCIONARIOS_INSTITUTOS"));
    // The numbers 1 to 4 go to conBotones, so this window's own controls are numbered from 5 to
    // 15.
    auto* adc = adcFuncionarios;
    // clang-format off
    buildLayout(this, conBotones({1, 2, 3, 4}, {
        {.kind = Kind::DataGrid, .name = "dtgFuncionarios", .text = "LISTA DE FUNCIONARIOS",
         .rect = {0, 960, 9480, 2340}, .into = dtgFuncionarios, .bind = {adc}, .tab = 5},
        {.kind = Kind::TextBox, .name = "txtCedula", .rect = {1080, 3510, 1215, 345},
         .into = txtCedula, .bind = {adc, "FunCedula"}, .maxLength = 12,
         .label = {"Cédula:", {120, 3555, 945, 255}, "lblCedula"}, .tab = 6},
        {.kind = Kind::CheckBox, .name = "chkFacturador", .text = "Factura las horas trabajadas",
         .rect = {4680, 3480, 2775, 345}, .into = chkFacturador, .bind = {adc, "FunFacturador"},
         .tab = 9},
        {.kind = Kind::TextBox, .name = "txtNombres", .rect = {1080, 3960, 3375, 345},
         .into = txtNombres, .bind = {adc, "FunNombres"}, .maxLength = 30,
         .label = {"Nombres:", {120, 4005, 945, 255}, "lblNombres"}, .tab = 7},
        {.kind = Kind::TextBox, .name = "txtTelefonos", .rect = {5640, 3960, 3375, 345},
         .into = txtTelefonos, .bind = {adc, "FunTelefonos"}, .maxLength = 30,
         .label = {"Teléfonos:", {4680, 4005, 945, 255}, "lblTelefonos"}, .tab = 10},
        {.kind = Kind::TextBox, .name = "txtApellidos", .rect = {1080, 4440, 3375, 345},
         .into = txtApellidos, .bind = {adc, "FunApellidos"}, .maxLength = 30,
         .label = {"Apellidos:", {120, 4485, 945, 255}, "lblApellidos"}, .tab = 8},
        {.kind = Kind::TextBox, .name = "txtDireccion", .rect = {5640, 4440, 3375, 345},
         .into = txtDireccion, .bind = {adc, "FunDireccion"}, .maxLength = 30,
         .label = {"Dirección:", {4680, 4485, 945, 255}, "lblDireccion"}, .tab = 11},
        {.kind = Kind::DataGrid, .name = "dtgContratos", .text = "CONTRATOS DE EL EMPLADO",
         .rect = {0, 4920, 8535, 1815}, .into = dtgContratos, .bind = {adcFuncionariosInstitutos},
         .tab = 12},
        {.kind = Kind::Button, .name = "cmdNuevoContrato", .text = "Nuevo",
         .rect = {8640, 5040, 735, 375}, .into = cmdNuevoContrato, .tab = 13,
         .toolTip = "Agregar un nuevo contrato al empleado seleccionado"},
        {.kind = Kind::Button, .name = "cmdGuardarContrato", .text = "Guardar",
         .rect = {8640, 5520, 735, 375}, .into = cmdGuardarContrato, .tab = 14,
         .toolTip = "Guardar los cambios en los contratos"},
        {.kind = Kind::Button, .name = "cmdEliminarContrato", .text = "Eliminar",
         .rect = {8640, 6000, 735, 375}, .into = cmdEliminarContrato, .tab = 15,
         .toolTip = "Elimina el contrato seleccionado"},
    }));
    // The six columns repeat the fields bound to the boxes above; the billing flag comes last,
    // under the title "Tipo".
    dtgFuncionarios->setColumns({
        {"FunCedula", "Cédula", {}, true, 1200},
        {"FunNombres", "Nombres", {}, true, 2100},
        {"FunApellidos", "Apellidos", {}, true, 2100},
        {"FunTelefonos", "Teléfonos", {}, true, 1500},
        {"FunDireccion", "Dirección", {}, true, 1800},
        {"FunFacturador", "Tipo", vt::forms::FlagFormat, true, 600},
    });
    // The institute and area are typed as codes; the key and the staff
    // member are not shown.
    dtgContratos->setColumns({
        {"InsId", "Código de Instituto", {}, true, 900, 4},
        {"AreId", "Código de Área", {}, true, 750, 4},
        {"FunInsCategoria", "Categoría", {}, true, 900, 30},
        {"FunInsHoras_Semanales", "H.Semana", Formato::Amount, true, 850},
        {"FunInsValor_Hora", "Valor H.", Formato::Amount, true, 850},
        {"FunInsMoneda", "Moneda", {}, true, 1650, 30},
        {"FunInsHorarioEntrada", "H.Entrada", Formato::ContractStart, true, 850},
        {"FunInsHorarioSalida", "H.Salida", Formato::Time, true, 800},
        {"FunInsInicio", "Fecha de Inicio", Formato::Date, true, 1000},
        {"FunInsFinal", "Fecha Final", Formato::Date, true, 1000},
        {"FunInsFinContrato", "Finalizado (Si/No)", vt::forms::FlagFormat, true, 1050},
    });
    // clang-format on
    dtgContratos->setAllowUpdate(true);

    // Only the staff table is tied to the shared pattern. The contracts have their own buttons for
    // new, save and delete, connected below.
    enlazarPatron(adcFuncionarios, dtgFuncionarios, {});
    using vt::forms::connectGuarded;
    connectGuarded(cmdNuevoContrato, &QPushButton::clicked, this,
                   [this] { cmdNuevoContrato_Click(); });
    connectGuarded(cmdGuardarContrato, &QPushButton::clicked, this,
                   [this] { cmdGuardarContrato_Click(); });
    connectGuarded(cmdEliminarContrato, &QPushButton::clicked, this,
                   [this] { cmdEliminarContrato_Click(); });
    cmdNuevo->setFocus();
}

void frmMantFuncionarios::adcPrincipal_MoveComplete() {
    // A row being added counts as a staff row; an empty table does not.
    const bool enFuncionario = enFila() && adcFuncionarios->Recordset().RecordCount() > 0;
    // The button for a new contract follows the staff row because it needs a cédula. Those for
    // saving and deleting contracts are not in this list and keep their state, which is why
    // deleting checks its own position.
    habilitar({txtCedula, txtNombres, txtApellidos, txtTelefonos, txtDireccion, chkFacturador,
               cmdNuevoContrato},
              enFuncionario);
    if (!enFuncionario) return;
    // The cédula is bound with the value it has at this move. A change typed into its box later
    // does not reach the contract query until the next move.
    adcFuncionariosInstitutos->setRecordSource(
        kContratos, {adcFuncionarios->Recordset().Fields(QStringLiteral("FunCedula"))});
    // The refresh has to follow the new source, or the grid would still hold the contracts of the
    // previous member.
    adcFuncionariosInstitutos->RefreshTwice();
}

// The new contract belongs to the staff member current at this moment; its
// fields are typed into the grid's new row. A member not saved yet has no
// cédula to give it: a contract started then would be written with none
// (rows are written as they are left) and belong to no one.
void frmMantFuncionarios::cmdNuevoContrato_Click() {
    // Taken from the staff recordset, not from the text box, so it is the value the row itself
    // holds.
    const QVariant cedula = adcFuncionarios->Recordset().Fields(QStringLiteral("FunCedula"));
    if (cedula.isNull()) {
        vt::forms::MsgBox(QStringLiteral("Guarde primero el funcionario: los contratos se "
                                         "agregan a un funcionario ya guardado."),
                          Msg::OKOnly);
        // Leaves before AddNew, so no half-made contract row stays behind.
        return;
    }
    // A reference to the data control's own recordset, so the row added here is the one the grid
    // shows.
    vt::db::Recordset& contratos = adcFuncionariosInstitutos->Recordset();
    contratos.AddNew();
    // Must come after AddNew: set before it, the value would go into the contract that was
    // current. No Update follows, since the other fields are still to be typed.
    contratos.setField(QStringLiteral("FunCedula"), cedula);
}

// Update goes first because the refresh reads the rows back from the table, where the values just
// typed are not yet stored.
void frmMantFuncionarios::cmdGuardarContrato_Click() {
    adcFuncionariosInstitutos->Recordset().Update();
    adcFuncionariosInstitutos->RefreshTwice();
    dtgContratos->Refresh();
}

// Hours, open or archived, refer to their contract by its key: the database
// refuses to delete a contract that has hours, and the window says so.
void frmMantFuncionarios::cmdEliminarContrato_Click() {
    vt::db::Recordset& contratos = adcFuncionariosInstitutos->Recordset();
    // Read once and tested against both ends. A position before the first row or after the last
    // means that no contract is selected.
    const long posicion = contratos.AbsolutePosition();
    // The count covers an empty list as well: a member with 0 contracts gets the message, never
    // the question.
    if (posicion == vt::db::Position::BOF || posicion == vt::db::Position::EOF_ ||
        contratos.RecordCount() == 0) {
        vt::forms::MsgBox(QStringLiteral("Debe seleccionar un contrato para eliminar"), Msg::OKOnly,
                          QStringLiteral("Verifique"));
        return;
    }
    // The question comes before the Delete, which is not held back for a later save.
    if (vt::forms::MsgBox(QStringLiteral("Confirma que desea borrar el contrato seleccionado ? "),
                          Msg::YesNo, QStringLiteral("Esta seguro ?")) != Msg::Yes)
        return;
    try {
        contratos.Delete();
    } catch (const vt::db::RuntimeError& error) {
        // Only a refusal over a key has a message of its own. The bare throw passes other failures
        // on as the same exception, with their details intact.
        if (error.failure() != vt::db::Failure::RefusedKey) throw;
        vt::forms::MsgBox(QStringLiteral("No se puede eliminar el contrato seleccionado: hay "
                                         "horas registradas con él (abiertas o archivadas)."),
                          Msg::OKOnly | Msg::Exclamation);
        // The contract is still in the table, so the list is right as it stands and needs no
        // refresh.
        return;
    }
    // Reached only after a successful Delete; it drops the removed row from the recordset before
    // the grid is drawn again.
    adcFuncionariosInstitutos->RefreshTwice();
    dtgContratos->Refresh();
}

}  // namespace vt::admin
