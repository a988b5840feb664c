/*
 * Base of the windows that enter or modify one block of worked hours, with a tab for the block and
 * a tab that shows its contract. The constructor creates the data controls, then the tabs bound to
 * them, then connects the handlers; openDesignQueries and loadContracts fill the lists. Choices
 * cascade: an area reloads the activities, a teaching activity the budget lines, a budget line the
 * subjects. The current row of adcContratos is shared by the contract tab, the rate and the saved
 * contract. Saving runs in one transaction, and undo_ puts the rows back if it fails.
 */
#include "capture/HorasWindowBase.h"

#include <QSignalBlocker>
#include <QStyle>

#include "data/HoursQuery.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Transaction.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"

namespace vt::capture {

using vt::forms::BoundCheckBox;
using vt::forms::BoundTextBox;
using vt::forms::buildLayout;
using vt::forms::DataCombo;
using vt::forms::DataControl;
using vt::forms::Kind;

namespace {

// The text of the chosen item of a pick-only list; the empty text (not a
// null one, so that it is stored as such) when nothing is chosen.
QString chosenText(const QComboBox* list) {
    return list->currentIndex() >= 0 ? list->currentText() : QStringLiteral("");
}

// The value of a column in the row of the entry chosen in a data combo.
QVariant chosenRowValue(const DataCombo* combo, DataControl* rowSource, const QString& field) {
    // The entry's index serves as the row number below, so the combo must have been refreshed from
    // the very rows that rowSource holds now.
    const int chosen = const_cast<DataCombo*>(combo)->binding().chosenIndex();
    if (chosen < 0 || !rowSource->hasRecordset()) return {};
    vt::db::Recordset& rows = rowSource->Recordset();
    const int column = rows.fieldIndex(field);
    // With three rows, entries 0 to 2 are accepted and 2 reads the third row. If the rows were
    // read again and only two are left, entry 2 gives an empty value instead of reading past the
    // end.
    if (column < 0 || chosen >= rows.RecordCount()) return {};
    return rows.value(chosen, column);
}

// The contracts' design query; the load narrows it to CedulaActual's.
constexpr const char* kContratosDiseno =
    "SELECT * FROM FUNCIONARIOS_INSTITUTOS FI, INSTITUTOS I, FUNCIONARIOS F, AREAS A WHERE "
    "FI.INSID=I.INSID AND FI.FUNCEDULA=F.FUNCEDULA AND FI.AREID=A.AREID";
// Takes the staff member's FUNCEDULA as its one parameter. The joins are inner ones, so a contract
// without a matching institute, staff or area row is not returned.
const QString kContratosQuery = QStringLiteral(
    "SELECT * FROM FUNCIONARIOS_INSTITUTOS FI, INSTITUTOS I, FUNCIONARIOS F, AREAS A WHERE "
    "FI.FUNCEDULA=? AND FI.INSID=I.INSID AND FI.FUNCEDULA=F.FUNCEDULA AND FI.AREID=A.AREID");
// chosenActivityField reads columns such as ActEsDocente from these rows by name, so the query has
// to go on returning the columns of ACTIVIDADES.
const QString kActividadesQuery = QStringLiteral(
    "SELECT * FROM AREAS_ACTIVIDADES AA, ACTIVIDADES ACT WHERE AA.AREID=? AND "
    "AA.ACTID=ACT.ACTID");
// The join gives one row for each DRM row of the activity, not one for each budget line.
const QString kRubrosQuery = QStringLiteral(
    "SELECT R.RUBID, R.RUBDESCRIPCION FROM RUBROS R, DOCENTES_RUBROS_MATERIAS DRM WHERE "
    "R.RUBID=DRM.RUBID AND DRM.ACTID=?");
// The parameters go by position: the activity first, then the budget line. One and the same DRM
// row must link the subject to both; a link to each in separate rows does not count.
const QString kMateriasQuery = QStringLiteral(
    "SELECT * FROM MATERIAS M, RUBROS R, DOCENTES_RUBROS_MATERIAS DRM WHERE M.MATID=DRM.MATID "
    "AND R.RUBID=DRM.RUBID AND DRM.ACTID=? AND R.RUBID=?");

}  // namespace

HorasWindowBase::HorasWindowBase(const QString& objectName, const QString& caption) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // Must come before the tabs are built: the layout entries copy the adc pointers as they stand
    // at that moment, so a control created later would leave its boxes bound to nothing.
    createDataControls();

    tabRegistroHoras = new QTabWidget(this);
    tabRegistroHoras->setObjectName(QStringLiteral("tabRegistroHoras"));
    vt::forms::placeTwips(tabRegistroHoras, {120, 120, 9240, 6555});
    for (const auto& [name, text] : {std::pair{"tabHoras", "Horas"}, {"tabContrato", "Contrato"}}) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        tabRegistroHoras->addTab(page, QLatin1String(text));
    }
    // The page numbers follow the order of the loop above: 0 is tabHoras and 1 is tabContrato.
    buildHorasTab(tabRegistroHoras->widget(0));
    buildContratoTab(tabRegistroHoras->widget(1));
    tabRegistroHoras->setCurrentIndex(0);

    // Only computes the week number; never shown.
    mvSemana = new QCalendarWidget(this);
    mvSemana->setObjectName(QStringLiteral("mvSemana"));
    mvSemana->setVisible(false);

    // Leaves the tab widget the same margin on each side: 120 + 9240 + 120 = 9480 across and 120 +
    // 6555 + 120 = 6795 down. A change to its rectangle needs a change here too.
    setClientSizeTwips(9480, 6795);
    centerOnScreen();
    // Comes last because the handlers use controls of both tabs and mvSemana. The dates set while
    // the tabs are built therefore run no handler.
    connectHandlers();
}

HorasWindowBase::~HorasWindowBase() = default;

void HorasWindowBase::createDataControls() {
    struct Design {
        DataControl*& into;
        const char* name;
        const char* query;
    };
    for (const Design& design : std::initializer_list<Design>{
             {adcHoras, "adcHoras", "SELECT * FROM HORAS"},
             {adcHorasRubrosMaterias, "adcHorasRubrosMaterias",
              "SELECT * FROM HORAS_RUBROS_MATERIAS"},
             {adcContratos, "adcContratos", kContratosDiseno},
             {adcAreas, "adcAreas", "SELECT * FROM AREAS"},
             {adcActividades, "adcActividades", "SELECT * FROM ACTIVIDADES"},
             {adcDestinos, "adcDestinos", "SELECT * FROM DESTINOS"},
             {adcTipoHoras, "adcTipoHoras", "SELECT * FROM TIPOHORAS"},
             {adcRubros, "adcRubros", "SELECT * FROM RUBROS"},
             {adcMaterias, "adcMaterias", "SELECT * FROM MATERIAS"},
         }) {
        // The member "into" is a reference, so this assignment sets the window's own pointer,
        // adcHoras for the first entry. The query is only named here; the lists get their rows
        // from openDesignQueries and the contracts from loadContracts.
        design.into = new DataControl(this, QLatin1String(design.name));
        design.into->setObjectName(QLatin1String(design.name));
        design.into->setRecordSource(QLatin1String(design.query));
    }
    // These two only take rows: the whole tables are never fetched.
    adcHoras->cursorLocation = DataControl::CursorLocation::Server;
    adcHorasRubrosMaterias->cursorLocation = DataControl::CursorLocation::Server;
}

// Entries without a bind (the date, budget line, subject, shift and currency) do not reach a row
// through a binding; writeBlockRow stores the date and the currency itself. The entries that start
// disabled follow the cascade: dtcAreas_Change enables the activity, dtcActividades_Change the
// budget line, subject, shift and times, and setBillingEditable the rate and category. The week
// stays disabled, since dtpFechas_Change fills it in.
void HorasWindowBase::buildHorasTab(QWidget* page) {
    namespace fmt = vt::data::DisplayFormat;
    // clang-format off
    buildLayout(page, {
        {.kind = Kind::Image, .rect = {180, 240, 300, 300},
         .icon = QStyle::SP_FileDialogDetailedView},
        {.kind = Kind::TextBox, .name = "txtHoras", .rect = {2340, 240, 1200, 315},
         .into = txtHoras, .bind = {adcHoras, "HorHoras"}, .maxLength = 6, .format = fmt::Amount,
         .label = {"Horas:", {600, 240, 1680, 315}}, .tab = 1},
        {.kind = Kind::DataCombo, .name = "dtcTipoHoras", .rect = {6480, 240, 2520, 315},
         .into = dtcTipoHoras,
         .bind = {adcHoras, "TipId"}, .list = {adcTipoHoras, "TipDescripcion", "TipId"},
         .label = {"Tipo de horas:", {5040, 240, 1680, 315}}, .tab = 2},
        {.kind = Kind::Line, .rect = {120, 675, 8880, 30}},
        {.kind = Kind::Image, .rect = {180, 720, 300, 300}, .icon = QStyle::SP_FileDialogInfoView},
        {.kind = Kind::DatePicker, .name = "dtpFechas0", .rect = {2340, 720, 1500, 315},
         .into = dtpFechas[0],
         .format = fmt::Date, .label = {"Fecha:", {600, 720, 1680, 315}}, .tab = 3},
        {.kind = Kind::TextBox, .name = "txtSemana", .rect = {6480, 720, 700, 315},
         .into = txtSemana,
         .bind = {adcHoras, "HorSemana"}, .label = {"Semana:", {5040, 720, 1680, 315}}, .tab = 4,
         .enabled = false},
        {.kind = Kind::DataCombo, .name = "dtcAreas", .rect = {2340, 1200, 2520, 315},
         .into = dtcAreas,
         .bind = {adcHoras, "AreId"}, .list = {adcAreas, "AreDescripcion", "AreId"},
         .label = {"Area:", {600, 1200, 1680, 315}}, .tab = 5},
        {.kind = Kind::DataCombo, .name = "dtcDestinos", .rect = {6480, 1200, 2520, 315},
         .into = dtcDestinos,
         .bind = {adcHoras, "DesId"}, .list = {adcDestinos, "DesDescripcion", "DesId"},
         .label = {"Destino:", {5040, 1200, 1680, 315}}, .tab = 6},
        {.kind = Kind::DataCombo, .name = "dtcActividades", .rect = {2340, 1680, 2520, 315},
         .into = dtcActividades,
         .bind = {adcHoras, "ActId"}, .list = {adcActividades, "ActDescripcion", "ActId"},
         .label = {"Actividad:", {600, 1680, 1680, 315}}, .tab = 7, .enabled = false},
        {.kind = Kind::DataCombo, .name = "dtcRubros", .rect = {6480, 1680, 2520, 315},
         .into = dtcRubros, .list = {adcRubros, "RubDescripcion", "RubId"},
         .label = {"Rubro:", {5040, 1680, 1680, 315}}, .tab = 8, .enabled = false},
        {.kind = Kind::Line, .rect = {120, 2115, 8880, 30}},
        {.kind = Kind::Image, .rect = {180, 2280, 300, 300}, .icon = QStyle::SP_FileDialogListView},
        {.kind = Kind::DataCombo, .name = "dtcMaterias", .rect = {2340, 2280, 2520, 315},
         .into = dtcMaterias, .list = {adcMaterias, "MatDescripcion", "MatId"},
         .label = {"Materia:", {600, 2280, 1680, 315}}, .tab = 9, .enabled = false},
        {.kind = Kind::ComboBox, .name = "cboTurno", .rect = {6480, 2280, 1500, 315},
         .into = cboTurno,
         .label = {"Turno:", {5040, 2280, 1680, 315}}, .tab = 10, .enabled = false,
         .items = vt::data::shiftItems()},
        {.kind = Kind::TextBox, .name = "txtHorarioInicial", .rect = {2340, 2760, 900, 315},
         .into = txtHorarioInicial, .bind = {adcHoras, "HorHorarioInicial"}, .format = fmt::Time,
         .label = {"Horario:", {600, 2760, 1680, 315}}, .tab = 11, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtHorarioFinal", .rect = {3660, 2760, 900, 315},
         .into = txtHorarioFinal, .bind = {adcHoras, "HorHorarioFinal"}, .format = fmt::Time,
         .label = {"a", {3360, 2760, 200, 315}}, .tab = 12, .enabled = false},
        {.kind = Kind::Line, .rect = {120, 3195, 8880, 30}},
        {.kind = Kind::Image, .rect = {180, 3360, 300, 300}, .icon = QStyle::SP_DriveHDIcon},
        {.kind = Kind::TextBox, .name = "txtValorHora", .rect = {2340, 3360, 1200, 315},
         .into = txtValorHora, .bind = {adcHoras, "HorValorHora"}, .maxLength = 6,
         .label = {"Valor de la hora:", {600, 3360, 1680, 315}}, .tab = 13, .enabled = false},
        {.kind = Kind::ComboBox, .name = "cboMoneda", .rect = {6480, 3360, 2520, 315},
         .into = cboMoneda, .label = {"Moneda:", {5040, 3360, 1680, 315}}, .tab = 14,
         .items = vt::data::currencyItems()},
        {.kind = Kind::TextBox, .name = "txtCategoria", .rect = {2340, 3840, 600, 315},
         .into = txtCategoria, .bind = {adcHoras, "HorCategoria"}, .maxLength = 2,
         .label = {"Categoría:", {600, 3840, 1680, 315}}, .tab = 15, .enabled = false},
        {.kind = Kind::Button, .name = "cmdGuardar", .text = "Guardar",
         .rect = {5040, 4560, 1800, 495},
         .into = cmdGuardar, .tab = 16, .toolTip = "Guarda los cambios",
         .icon = QStyle::SP_DialogSaveButton},
        {.kind = Kind::Button, .name = "cmdCerrar", .text = "Cerrar",
         .rect = {7080, 4560, 1800, 495},
         .into = cmdCerrar, .tab = 17, .toolTip = "Cerrar la ventana de registro de horas",
         .icon = QStyle::SP_DialogCloseButton},
    });
    // clang-format on
}

// The contract's and its staff member's columns, two to a row, are shown only.
void HorasWindowBase::buildContratoTab(QWidget* page) {
    namespace fmt = vt::data::DisplayFormat;
    // clang-format off
    buildLayout(page, {
        {.kind = Kind::DataCombo, .name = "dtcContratos", .rect = {3720, 240, 1500, 315},
         .into = dtcContratos,
         .bind = {adcHoras, "FunInsId"}, .list = {adcContratos, "FunInsId", "FunInsId"},
         .label = {"Seleccione el código de contrato:", {600, 240, 3000, 315}}, .tab = 1},
        {.kind = Kind::DatePicker, .name = "dtpFechas1", .rect = {2340, 720, 1500, 315},
         .into = dtpFechas[1],
         .format = fmt::ContractDate, .label = {"Inicio:", {600, 720, 1680, 315}}, .tab = 2,
         .enabled = false},
        {.kind = Kind::DatePicker, .name = "dtpFechas2", .rect = {6480, 720, 1500, 315},
         .into = dtpFechas[2],
         .format = fmt::ContractDate, .label = {"Fin:", {5040, 720, 1680, 315}}, .tab = 3,
         .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoInstituto", .rect = {2340, 1200, 2520, 315},
         .into = txtContratoInstituto, .bind = {adcContratos, "InsDescripcion"},
         .label = {"Instituto:", {600, 1200, 1680, 315}}, .tab = 4, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoArea", .rect = {6480, 1200, 2520, 315},
         .into = txtContratoArea,
         .bind = {adcContratos, "AreDescripcion"}, .label = {"Area:", {5040, 1200, 1680, 315}},
         .tab = 5, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoValorHora", .rect = {2340, 1680, 2520, 315},
         .into = txtContratoValorHora,
         .bind = {adcContratos, "FunInsValor_Hora"}, .format = fmt::Amount,
         .label = {"Valor hora:", {600, 1680, 1680, 315}}, .tab = 6, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoMoneda", .rect = {6480, 1680, 2520, 315},
         .into = txtContratoMoneda,
         .bind = {adcContratos, "FunInsMoneda"}, .label = {"Moneda:", {5040, 1680, 1680, 315}},
         .tab = 7, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoHorasSemanales",
         .rect = {2340, 2160, 2520, 315}, .into = txtContratoHorasSemanales,
         .bind = {adcContratos, "FunInsHoras_Semanales"}, .format = fmt::Amount,
         .label = {"Horas semanales:", {600, 2160, 1680, 315}}, .tab = 8, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoCategoria", .rect = {6480, 2160, 2520, 315},
         .into = txtContratoCategoria, .bind = {adcContratos, "FunInsCategoria"},
         .label = {"Categoría:", {5040, 2160, 1680, 315}}, .tab = 9, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoHoraEntrada", .rect = {2340, 2640, 2520, 315},
         .into = txtContratoHoraEntrada,
         .bind = {adcContratos, "FunInsHorarioEntrada"}, .format = fmt::ContractStart,
         .label = {"H.entrada:", {600, 2640, 1680, 315}}, .tab = 10, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtContratoHoraSalida", .rect = {6480, 2640, 2520, 315},
         .into = txtContratoHoraSalida,
         .bind = {adcContratos, "FunInsHorarioSalida"}, .format = fmt::Time,
         .label = {"H.salida:", {5040, 2640, 1680, 315}}, .tab = 11, .enabled = false},
        {.kind = Kind::CheckBox, .name = "chkFacturador", .text = "Factura las horas",
         .rect = {600, 3120, 3000, 315},
         .into = chkFacturador, .bind = {adcContratos, "FunFacturador"}, .tab = 12,
         .enabled = false},
        {.kind = Kind::TextBox, .name = "txtCedula", .rect = {2340, 3600, 2520, 315},
         .into = txtCedula,
         .bind = {adcContratos, "FunCedula"}, .label = {"Cedula:", {600, 3600, 1680, 315}},
         .tab = 13, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtNombres", .rect = {6480, 3600, 2520, 315},
         .into = txtNombres,
         .bind = {adcContratos, "FunNombres"}, .label = {"Nombres:", {5040, 3600, 1680, 315}},
         .tab = 14, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtApellidos", .rect = {2340, 4080, 2520, 315},
         .into = txtApellidos,
         .bind = {adcContratos, "FunApellidos"}, .label = {"Apellidos:", {600, 4080, 1680, 315}},
         .tab = 15, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtDireccion", .rect = {6480, 4080, 2520, 315},
         .into = txtDireccion,
         .bind = {adcContratos, "FunDireccion"}, .label = {"Dirección:", {5040, 4080, 1680, 315}},
         .tab = 16, .enabled = false},
        {.kind = Kind::TextBox, .name = "txtTelefonos", .rect = {2340, 4560, 2520, 315},
         .into = txtTelefonos,
         .bind = {adcContratos, "FunTelefonos"}, .label = {"Telefonos:", {600, 4560, 1680, 315}},
         .tab = 17, .enabled = false},
    });
    // clang-format on
    // The contract's dates stay blank until a contract with dates is chosen.
    for (QDateEdit* picker : {dtpFechas[1], dtpFechas[2]}) {
        // A date edit shows its special text only while its date equals its minimum, so the
        // minimum is put in the year 100, where no contract date will fall. dtcContratos_Change
        // uses the same minimum to blank a picker.
        picker->setMinimumDate(QDate(100, 1, 1));
        // One blank, not an empty text: Qt takes an empty special text as none at all and would
        // show the minimum date itself.
        picker->setSpecialValueText(QStringLiteral(" "));
        picker->setDate(picker->minimumDate());
    }
}

void HorasWindowBase::connectHandlers() {
    using vt::forms::connectGuarded;
    // The index is captured by value, so each picker's handler keeps its own number after the loop
    // has ended.
    for (int index = 0; index < 3; ++index)
        connectGuarded(dtpFechas[index], &QDateEdit::dateChanged, this,
                       [this, index](const QDate&) { dtpFechas_Change(index); });
    connectGuarded(dtcAreas, &DataCombo::Change, this, [this] { dtcAreas_Change(); });
    connectGuarded(dtcActividades, &DataCombo::Change, this, [this] { dtcActividades_Change(); });
    connectGuarded(dtcRubros, &DataCombo::Change, this, [this] { dtcRubros_Change(); });
    connectGuarded(dtcContratos, &DataCombo::Change, this, [this] { dtcContratos_Change(); });
    connectGuarded(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(cmdCerrar, &QPushButton::clicked, this, [this] { cmdCerrar_Click(); });
}

// The data controls are refreshed before the combos, which list the rows that the controls hold.
// The contracts are left out because loadContracts first has to narrow their query, and the two
// controls that take the saved rows are not opened here either.
void HorasWindowBase::openDesignQueries() {
    for (DataControl* control :
         {adcAreas, adcActividades, adcDestinos, adcTipoHoras, adcRubros, adcMaterias})
        control->Refresh();
    for (DataCombo* combo :
         {dtcAreas, dtcActividades, dtcDestinos, dtcTipoHoras, dtcRubros, dtcMaterias})
        combo->Refresh();
}

// Replaces the design query with the one for CedulaActual, which must already be set when this
// runs.
void HorasWindowBase::loadContracts() {
    adcContratos->setRecordSource(kContratosQuery, {vt::startup::CedulaActual});
    adcContratos->Refresh();
    dtcContratos->Refresh();
    vt::db::Recordset& contracts = adcContratos->Recordset();
    // Makes the first contract current, so that currentContractField has a row to read before the
    // user picks one. A staff member without contracts leaves no current row, and
    // currentContractField then gives empty values.
    if (contracts.RecordCount() > 0) contracts.MoveFirst();
}

void HorasWindowBase::shareSaveConnection() {
    // The block row and its budget-line row are written in one transaction,
    // so both data controls must write through the same connection.
    auto connection = vt::db::Connection::open(adcHoras->ConnectionString);
    // cmdGuardar_Click opens its transaction on the connection of adcHoras. A row written through
    // another connection would not be undone with it, so this has to run before the first save.
    adcHoras->setConnection(connection);
    adcHorasRubrosMaterias->setConnection(connection);
}

QString HorasWindowBase::activitiesAreaKey() const {
    // The entry window looks the area up without the blanks around its key.
    return vt::data::trimBlanks(dtcAreas->BoundText());
}

// When blockActivity finds no activity, its empty value becomes an empty text here, and that text
// is what the budget line query gets as its key.
QString HorasWindowBase::budgetLinesActivityKey() const {
    return blockActivity().toString();
}

// Any query given here must take two parameters, the activity and then the budget line, because
// dtcRubros_Change supplies exactly these.
QString HorasWindowBase::subjectsQuery() const {
    return kMateriasQuery;
}

// Tells what activity the block has, even when the list cannot show it. An entry chosen in the
// list wins. With none chosen, a list the user has changed means no activity, while an untouched
// one falls back to the stored ActId. For example, a block stored with activity 7, whose area no
// longer lists 7, has no chosen entry and no change, so the answer is still 7.
QVariant HorasWindowBase::blockActivity() const {
    const vt::forms::ListBinding& list = dtcActividades->binding();
    if (list.chosenIndex() >= 0) return dtcActividades->BoundText();
    if (list.dataChanged() || !adcHoras->hasRecordset()) return {};
    vt::db::Recordset& block = adcHoras->Recordset();
    if (block.BOF() || block.EOF()) return {};
    return block.Fields(QStringLiteral("ActId"));
}

// The activity is passed in, not taken from the list, because the save asks about the one held by
// the row, which may differ from the chosen entry. An empty activity never teaches.
bool HorasWindowBase::activityTeaches(const QVariant& activity) const {
    if (activity.isNull() || activity.toString().isEmpty()) return false;
    // The loaded list answers without a query, but only if its chosen entry is the activity asked
    // about. The keys are compared as text, since BoundText gives text while the row may hold a
    // number.
    if (dtcActividades->binding().chosenIndex() >= 0 &&
        dtcActividades->BoundText() == activity.toString())
        return vt::db::flagSet(chosenActivityField(QStringLiteral("ActEsDocente")));
    // An activity the list does not offer: one look-up, on the window's own
    // connection (inside the save's transaction when the save asks).
    auto rows = adcHoras->connection()->openRecordset(
        QStringLiteral("SELECT ActEsDocente FROM ACTIVIDADES WHERE ActId=?"), {activity});
    // An activity that is not in ACTIVIDADES gives no rows and counts as not teaching.
    return rows->RecordCount() > 0 && vt::db::flagSet(rows->value(0, 0));
}

QVariant HorasWindowBase::chosenActivityField(const QString& field) const {
    return chosenRowValue(dtcActividades, adcActividades, field);
}

bool HorasWindowBase::contractBillsHours() const {
    return vt::db::flagSet(currentContractField(QStringLiteral("FunFacturador")));
}

// Turns "nothing chosen" into a null, so that a key column can receive NULL instead of an empty
// text that matches no row.
QVariant HorasWindowBase::keyOrNull(const QString& boundText) {
    return boundText.isEmpty() ? QVariant() : QVariant(boundText);
}

// Overwrites whatever the two boxes hold with the values of the current contract. The row of
// adcContratos must therefore have been moved to the wanted contract first.
void HorasWindowBase::copyContractRateAndCategory() {
    txtValorHora->setText(vt::forms::formatValue(
        currentContractField(QStringLiteral("FunInsValor_Hora")), QString()));
    txtCategoria->setText(
        vt::forms::formatValue(currentContractField(QStringLiteral("FunInsCategoria")), QString()));
}

// Reads the current row of adcContratos, not the entry shown in dtcContratos; the two agree once
// dtcContratos_Change has moved the row. Without an open recordset or a current row the value is
// empty, so callers need no check of their own.
QVariant HorasWindowBase::currentContractField(const QString& field) const {
    if (!adcContratos->hasRecordset()) return {};
    vt::db::Recordset& contracts = adcContratos->Recordset();
    if (contracts.BOF() || contracts.EOF()) return {};
    return contracts.Fields(field);
}

QString HorasWindowBase::chosenCurrency() const {
    return chosenText(cboMoneda);
}

QString HorasWindowBase::chosenShift() const {
    return chosenText(cboTurno);
}

void HorasWindowBase::setBillingEditable(bool editable) {
    txtValorHora->setEnabled(editable);
    txtCategoria->setEnabled(editable);
}

void HorasWindowBase::dtpFechas_Change(int index) {
    // The contract's dates are shown only.
    if (index != 0) return;
    // The hidden calendar only follows the date; the number shown comes from weekOfBlock.
    mvSemana->setSelectedDate(dtpFechas[0]->date());
    const qint16 week = qint16(vt::data::weekOfBlock(dtpFechas[0]->date()));
    txtSemana->setText(QString::number(week));
}

// The activity list is read again for each change of area, so row numbers from the earlier list no
// longer apply. The data control is refreshed first, because the combo takes its entries from it.
void HorasWindowBase::dtcAreas_Change() {
    dtcActividades->setEnabled(true);
    adcActividades->setRecordSource(kActividadesQuery, {activitiesAreaKey()});
    adcActividades->Refresh();
    dtcActividades->Refresh();
}

void HorasWindowBase::dtcActividades_Change() {
    // Asks about the block's activity, not just the chosen entry, so a stored activity missing
    // from the list still opens the teaching fields.
    if (blockActivityTeaches()) {
        for (QWidget* control : std::initializer_list<QWidget*>{dtcRubros, dtcMaterias, cboTurno,
                                                                txtHorarioInicial, txtHorarioFinal})
            control->setEnabled(true);
        // Only a teaching activity reads the budget lines again. For any other, the earlier list
        // stays loaded behind the disabled combo.
        adcRubros->setRecordSource(kRubrosQuery, {budgetLinesActivityKey()});
        adcRubros->Refresh();
        dtcRubros->Refresh();
    } else {
        // The times stay as an earlier teaching activity left them.
        for (QWidget* control : std::initializer_list<QWidget*>{dtcRubros, dtcMaterias, cboTurno})
            control->setEnabled(false);
    }
}

// The subjects depend on two keys, the block's activity and the chosen budget line, passed in the
// order of the query's two parameters. The activity comes from blockActivity, so a stored one that
// the list does not offer still finds its subjects.
void HorasWindowBase::dtcRubros_Change() {
    adcMaterias->setRecordSource(subjectsQuery(),
                                 {blockActivity().toString(), dtcRubros->BoundText()});
    adcMaterias->Refresh();
    dtcMaterias->Refresh();
    dtcMaterias->setEnabled(true);
}

void HorasWindowBase::dtcContratos_Change() {
    // The chosen contract's row becomes the current one, so that the
    // "Contrato" tab, the dates and the saved contract follow the choice.
    const int chosen = dtcContratos->binding().chosenIndex();
    if (chosen >= 0 && adcContratos->hasRecordset()) {
        vt::db::Recordset& contracts = adcContratos->Recordset();
        // Entries count from 0 and positions from 1: entry 0 is position 1, and entry 2 is
        // position 3. The test above skips the move when the row is already current.
        if (chosen < contracts.RecordCount() && contracts.currentRowIndex() != chosen)
            contracts.setAbsolutePosition(chosen + 1);
    }
    // Read only after the move above; any earlier, these would be the dates of the contract that
    // was current before.
    const QVariant inicio = currentContractField(QStringLiteral("FunInsInicio"));
    const QVariant final_ = currentContractField(QStringLiteral("FunInsFinal"));
    // A missing date sets the picker to its minimum, which shows as blank. Without this, the date
    // of the contract shown before would stay on view.
    dtpFechas[1]->setDate(inicio.toDate().isValid() ? inicio.toDate()
                                                    : dtpFechas[1]->minimumDate());
    dtpFechas[2]->setDate(final_.toDate().isValid() ? final_.toDate()
                                                    : dtpFechas[2]->minimumDate());
    // The user's choice of a contract brings its rate and category, as the
    // entry window's load brings the first contract's; a stored block shown
    // by the modify window keeps its own.
    if (dtcContratos->binding().dataChanged()) copyContractRateAndCategory();
    // The check box is bound to adcContratos, so it shows the flag of the contract made current
    // above. It has to be read after that move.
    setBillingEditable(chkFacturador->isChecked());
}

// Stores the values that the bound boxes do not bring, then updates the row. It must run inside
// the transaction of cmdGuardar_Click, which undoes the update if a later step fails.
void HorasWindowBase::writeBlockRow() {
    vt::db::Recordset& block = adcHoras->Recordset();
    block.setField(QStringLiteral("HorMoneda"), chosenCurrency());
    block.setField(QStringLiteral("HorFecha"), dtpFechas[0]->date());
    // Taken from the current contract row, so the stored contract is the one whose data the
    // "Contrato" tab shows. With no current contract the value is empty.
    block.setField(QStringLiteral("FunInsId"), currentContractField(QStringLiteral("FunInsId")));
    block.Move(0);
    // The snapshot has to come before Update and after the fields are set: it then still holds the
    // row as unsaved, together with what the user entered.
    rememberForRollback(block);
    block.Update();
}

// Keeps one snapshot for each recordset, the first one taken during a save. A second call for the
// same recordset changes nothing, since a later snapshot could already include a write that the
// rollback takes back.
void HorasWindowBase::rememberForRollback(vt::db::Recordset& recordset) {
    for (const Undo& undo : undo_)
        if (undo.recordset == &recordset) return;
    undo_.push_back({&recordset, recordset.snapshot()});
}

// Restores the snapshots from last to first, the reverse of the order in which they were taken.
// The database must have rolled back already, because this only puts the recordsets in memory in
// step with it.
void HorasWindowBase::undoAfterRollback() {
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo)
        undo->recordset->restore(undo->state);
    undo_.clear();
}

void HorasWindowBase::cmdGuardar_Click() {
    // Drops any snapshots left by an earlier attempt; rememberForRollback would otherwise keep
    // those and take no new ones.
    undo_.clear();
    try {
        // Declared inside the try block so that it is destroyed, and rolls back, before the catch
        // block runs. Moved outside, it would still be open while undoAfterRollback restores the
        // rows.
        vt::db::Transaction transaction(adcHoras->connection(), true);
        writeBlockRow();
        // Teaching by the activity the row now holds: an activity that the
        // list does not show (its area no longer lists it) is still the block's.
        writeTeachingRow(activityTeaches(adcHoras->Recordset().Fields(QStringLiteral("ActId"))));
        // Reached only when both writes have succeeded; an exception from either one skips it.
        transaction.commit();
    } catch (const vt::db::RuntimeError& error) {
        // The transaction has rolled back: nothing of this save is stored, and
        // the rows are put back as they were, with the user's entries.
        undoAfterRollback();
        reportSaveError(error);
        // The window stays open with the user's entries, so the save can be tried again.
        return;
    }
    // The entries hold bare pointers to recordsets, so they are dropped before the refresh below
    // works on one of the data controls.
    undo_.clear();
    // The rows are stored; re-reading the budget-line rows cannot undo that,
    // so the window closes whatever this reports.
    vt::forms::runGuarded([this] { adcHorasRubrosMaterias->Refresh(); });
    Unload();
}

void HorasWindowBase::cmdCerrar_Click() {
    Unload();
}

}  // namespace vt::capture
