/*
 * Lays out the budget tab and turns its options, check boxes and date pickers into one grouped
 * query. The constructor builds the widgets before connecting them, because the connections need
 * the pointers that the layout fills in. Both buttons go through comenzar: componerConsulta stores
 * the query in adcPresupuesto, the refreshed result feeds the grid, and calcularTotales adds up
 * the same rows. adcPresupuesto is thus the shared state, and consulta() hands its query out for
 * the report. The area widgets exist for the super user alone, so code that touches them has to
 * test the role or the pointer first.
 */
#include "consoles/Presupuesto.h"

#include <QDate>

#include "data/BudgetQuery.h"
#include "data/Values.h"
#include "output/dtrPresupuestoJefeArea.h"
#include "output/dtrPresupuestoSuperUsuario.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"

namespace vt::consoles {

namespace {

using vt::data::BudgetChoices;

// The value the pickers hold until the user picks a date.
const QDate kFechaDiseno(2001, 11, 8);

// Starts from the application's default font, so the totals differ from it in weight only.
QFont negrita() {
    QFont font;
    font.setBold(true);
    return font;
}

}  // namespace

// adcAreas has to be set before build() runs, because the super user's combo takes it there as the
// source of its list.
Presupuesto::Presupuesto(Rol rol, QWidget* parent, vt::forms::DataControl* areas)
    : QWidget(parent), rol_(rol), adcAreas(areas) {
    setObjectName(QStringLiteral("Presupuesto"));
    // No query is set here. The record source stays empty until componerConsulta first succeeds,
    // and comenzar relies on that to tell that there is nothing to run.
    adcPresupuesto = new vt::forms::DataControl(this, QStringLiteral("adcPresupuesto"));
    build();
    connectHandlers();
}

void Presupuesto::build() {
    using vt::forms::Kind;
    const QString formato = vt::data::DisplayFormat::Date;
    // In three parts, so that the keyboard meets them in this order: the
    // options, the super user's area choice inside the same frame, then the
    // buttons, totals and results.
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::Frame, .name = "fraConsulta", .text = "Opciones:",
         .rect = {120, 60, 4500, 3000}, .into = fraConsulta},
        {.kind = Kind::OptionButton, .name = "optConsulta0", .text = "Mes en curso",
         .rect = {180, 300, 2100, 300}, .into = optConsulta[0], .in = "fraConsulta"},
        {.kind = Kind::OptionButton, .name = "optConsulta1", .text = "Año en curso",
         .rect = {180, 640, 2100, 300}, .into = optConsulta[1], .in = "fraConsulta"},
        {.kind = Kind::OptionButton, .name = "optConsulta2", .text = "Seleccionar período",
         .rect = {180, 980, 2100, 300}, .into = optConsulta[2], .in = "fraConsulta"},
        {.kind = Kind::DatePicker, .name = "dtpDesde", .rect = {3100, 290, 1300, 330},
         .into = dtpDesde, .format = formato, .label = {"Desde:", {2400, 330, 700, 300}},
         .enabled = false, .in = "fraConsulta"},
        {.kind = Kind::DatePicker, .name = "dtpHasta", .rect = {3100, 690, 1300, 330},
         .into = dtpHasta, .format = formato, .label = {"Hasta:", {2400, 730, 700, 300}},
         .enabled = false, .in = "fraConsulta"},
        {.kind = Kind::CheckBox, .name = "chkActividadesDocentes",
         .text = "Solo actividades docentes", .rect = {180, 1420, 4200, 300},
         .into = chkActividadesDocentes, .in = "fraConsulta"},
        {.kind = Kind::CheckBox, .name = "chkActividadesNoDocentes",
         .text = "Solo actividades NO docentes", .rect = {180, 1760, 4200, 300},
         .into = chkActividadesNoDocentes, .in = "fraConsulta"},
    });
    // The parent is the frame itself, so the first layout call must already have filled
    // fraConsulta. For the area head this block is skipped and both area pointers stay null.
    if (rol_ == Rol::SuperUsuario)
        vt::forms::buildLayout(fraConsulta, {
            {.kind = Kind::CheckBox, .name = "chkSeleccionarArea",
             .text = "Solo horas realizadas en el área:", .rect = {180, 2160, 4200, 300},
             .into = chkSeleccionarArea},
            {.kind = Kind::DataCombo, .name = "dtcSeleccionarArea", .rect = {480, 2500, 3900, 330},
             .into = dtcSeleccionarArea, .list = {adcAreas, "AreDescripcion", "AreId"},
             .enabled = false},
        });
    vt::forms::buildLayout(this, {
        {.kind = Kind::Button, .name = "cmdComenzar", .text = "Comenzar",
         .rect = {4860, 180, 1500, 420}, .into = cmdComenzar},
        {.kind = Kind::Button, .name = "cmdImprimir", .text = "Imprimir",
         .rect = {4860, 720, 1500, 420}, .into = cmdImprimir},
        {.kind = Kind::Label, .name = "lblTotalDolares", .text = "0",
         .rect = {7900, 240, 1450, 300}, .into = lblTotalDolares,
         .label = {"Total dólares:", {6600, 240, 1300, 300}, "lblEtiquetaDolares"},
         .font = negrita()},
        {.kind = Kind::Label, .name = "lblTotalPesos", .text = "0",
         .rect = {7900, 780, 1450, 300}, .into = lblTotalPesos,
         .label = {"Total pesos:", {6600, 780, 1300, 300}, "lblEtiquetaPesos"},
         .font = negrita()},
        {.kind = Kind::DataGrid, .name = "dtgPresupuesto", .text = "RESULTADOS DE LA CONSULTA",
         .rect = {120, 3120, 9150, 2040}, .into = dtgPresupuesto},
    });
    // The label has no .into target because nothing changes it after it is built.
    if (rol_ == Rol::JefeArea)
        vt::forms::buildLayout(this, {
            {.kind = Kind::Label, .name = "lblExplicacion",
             .text = "Por medio de esta consulta puede saber cuanto dinero ha pagado en horas "
                     "de trabajo.",
             .rect = {4860, 1500, 4400, 600}, .wordWrap = true},
        });
    // clang-format on

    // Figures unformatted, each column bound by the name of a result column.
    dtgPresupuesto->setColumns({
        {QStringLiteral("Expr1000"), QStringLiteral("Horas"), {}, true, 800},
        {QStringLiteral("Expr1001"), QStringLiteral("Importe"), {}, true, 1200},
        {QStringLiteral("HORMONEDA"), QStringLiteral("Moneda"), {}, true, 1900},
        {QStringLiteral("TIPDESCRIPCION"), QStringLiteral("Tipo"), {}, true, 1500},
        {QStringLiteral("DESDESCRIPCION"), QStringLiteral("Destino"), {}, true, 1500},
        {QStringLiteral("ACTDESCRIPCION"), QStringLiteral("Actividad"), {}, true, 1800},
    });
    // A total is read out under the name of the label beside it.
    lblTotalDolares->setAccessibleName(QStringLiteral("Total dólares:"));
    lblTotalPesos->setAccessibleName(QStringLiteral("Total pesos:"));
    // With both pickers on the same day, choosing the period option without touching them asks for
    // that single day, 2001-11-08 to 2001-11-08.
    dtpDesde->setDate(kFechaDiseno);
    dtpHasta->setDate(kFechaDiseno);
    // setChecked does not emit clicked, so optConsulta_Click does not run for this choice. The
    // pickers already fit it, as the layout creates them disabled.
    optConsulta[0]->setChecked(true);
}

// The handlers listen to clicked, which user action emits and setChecked does not. One check box
// can therefore clear the other without setting off the other's handler.
void Presupuesto::connectHandlers() {
    using vt::forms::connectGuarded;
    connectGuarded(cmdComenzar, &QPushButton::clicked, this, [this] { cmdComenzar_Click(); });
    connectGuarded(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connectGuarded(chkActividadesDocentes, &QCheckBox::clicked, this,
                   [this] { chkActividadesDocentes_Click(); });
    connectGuarded(chkActividadesNoDocentes, &QCheckBox::clicked, this,
                   [this] { chkActividadesNoDocentes_Click(); });
    // Null for the area head, whose layout has no area choice.
    if (chkSeleccionarArea)
        connectGuarded(chkSeleccionarArea, &QCheckBox::clicked, this,
                       [this] { chkSeleccionarArea_Click(); });
    // The three options share one handler, which reads the resulting state instead of being told
    // which button was clicked.
    for (QRadioButton* option : optConsulta)
        connectGuarded(option, &QRadioButton::clicked, this, [this] { optConsulta_Click(); });
}

// Reads the data control, not the widgets: options changed since the last run do not show here
// until comenzar runs again.
vt::data::BoundQuery Presupuesto::consulta() const {
    return {adcPresupuesto->RecordSource(), adcPresupuesto->parameters()};
}

// The two activity boxes exclude each other, yet both may be off, which means no activity filter.
// That is why they are check boxes and unticking one leaves the other alone.
void Presupuesto::chkActividadesDocentes_Click() {
    if (chkActividadesDocentes->isChecked()) chkActividadesNoDocentes->setChecked(false);
}

void Presupuesto::chkActividadesNoDocentes_Click() {
    if (chkActividadesNoDocentes->isChecked()) chkActividadesDocentes->setChecked(false);
}

// Needs the super user's widgets; it is connected only when they exist.
void Presupuesto::chkSeleccionarArea_Click() {
    dtcSeleccionarArea->setEnabled(chkSeleccionarArea->isChecked());
}

// The pickers matter to the third option alone, so they are locked for the other two.
void Presupuesto::optConsulta_Click() {
    const bool periodo = optConsulta[2]->isChecked();
    dtpDesde->setEnabled(periodo);
    dtpHasta->setEnabled(periodo);
}

// Translates the widgets into BudgetChoices and stores the resulting query without running it. It
// returns false in one case, a ticked area box with no area chosen, and then leaves the previous
// query in adcPresupuesto untouched.
bool Presupuesto::componerConsulta() {
    BudgetChoices choices;
    // The role test also protects the null area pointers of the area head.
    if (rol_ == Rol::SuperUsuario) {
        choices.order = BudgetChoices::Order::PeriodTeachingArea;
        if (chkSeleccionarArea->isChecked()) {
            if (dtcSeleccionarArea->BoundText().isEmpty()) {
                vt::forms::MsgBox(QStringLiteral("Debe seleccionar un área"));
                return false;
            }
            choices.area = dtcSeleccionarArea->BoundText();
        }
    } else {
        choices.order = BudgetChoices::Order::PeriodAreaTeaching;
        // The area head has no way to widen the query: the session's area is always part of it.
        choices.area = vt::session::AreaActual;
    }
    // With neither box ticked, choices.teaching keeps its default, All.
    if (chkActividadesDocentes->isChecked())
        choices.teaching = BudgetChoices::Teaching::TeachingOnly;
    else if (chkActividadesNoDocentes->isChecked())
        choices.teaching = BudgetChoices::Teaching::NonTeachingOnly;
    if (optConsulta[0]->isChecked()) {
        choices.period = BudgetChoices::Period::CurrentMonth;
    } else if (optConsulta[1]->isChecked()) {
        choices.period = BudgetChoices::Period::CurrentYear;
        // The year comes from the database's date, not this computer's, and is asked for only here
        // because the other periods do not need it.
        choices.today = vt::data::databaseToday(*adcPresupuesto->connection());
    } else {
        choices.period = BudgetChoices::Period::Range;
        choices.from = dtpDesde->date();
        choices.to = dtpHasta->date();
    }
    const vt::data::BoundQuery query = vt::data::budgetQuery(choices);
    adcPresupuesto->setRecordSource(query.sql, query.params);
    return true;
}

bool Presupuesto::comenzar() {
    // A refused area choice runs the previous query again, if there is one.
    componerConsulta();
    // Still empty when the very first attempt was refused for lack of an area.
    if (adcPresupuesto->RecordSource().isEmpty()) return false;
    // The refresh comes first, so that the grid and the totals both work on the new result.
    adcPresupuesto->Refresh();
    dtgPresupuesto->setDataSource(adcPresupuesto);
    dtgPresupuesto->Refresh();
    calcularTotales();
    return true;
}

// Splits the amounts of the groups by currency. Rows of 100 in dollars, a null in dollars and 2500
// in pesos give 100 and 2500.
void Presupuesto::calcularTotales() {
    vt::db::Recordset& rs = adcPresupuesto->Recordset();
    // An empty result leaves the totals as they were.
    if (rs.RecordCount() == 0) return;
    const int moneda = rs.fieldIndex(QStringLiteral("HorMoneda"));
    const int importe = rs.fieldIndex(QStringLiteral("Expr1001"));
    double dolares = 0;
    double pesos = 0;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        // SUM yields null for a group whose amounts are all null; such a group counts as 0.
        const QVariant monto = rs.value(row, importe);
        const double valor = monto.isNull() ? 0 : monto.toDouble();
        // There are just two totals, so whatever isDollars does not accept is added to the pesos.
        if (vt::data::isDollars(rs.value(row, moneda).toString()))
            dolares += valor;
        else
            pesos += valor;
    }
    // Leaves the current record on the first row, which exists because an empty result has already
    // returned.
    rs.MoveFirst();
    lblTotalDolares->setText(vt::forms::formatValue(dolares, QString()));
    lblTotalPesos->setText(vt::forms::formatValue(pesos, QString()));
}

void Presupuesto::cmdComenzar_Click() {
    comenzar();
}

// Printing runs the query again first, so grid, totals and report follow the options as they stand
// now, even if "Comenzar" was not pressed after the last change.
void Presupuesto::cmdImprimir_Click() {
    // Before any query has run there is nothing to print.
    if (!comenzar()) return;
    if (rol_ == Rol::SuperUsuario)
        vt::forms::DefaultInstance<vt::output::dtrPresupuestoSuperUsuario>::get().Show();
    else
        vt::forms::DefaultInstance<vt::output::dtrPresupuestoJefeArea>::get().Show();
}

}  // namespace vt::consoles
