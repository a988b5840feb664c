/*
 * Builds the statistics tab inside a console's tab widget and turns its options into two values
 * that the console owns: the category column to group by and the query for the hours to chart. The
 * tab and the toolbar menu are separate routes to the same end; both write the two values through
 * references and then run the callback that shows the chart window. The values must be written
 * first, as the window reads them while loading. The tab layout branches on the console kind, and
 * controls that only the super user has stay null elsewhere, so shared code tests for them.
 */
#include "consoles/Estadisticas.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "consoles/ConsoleBase.h"
#include "data/ChartQuery.h"
#include "data/Values.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"

namespace vt::consoles {

using vt::forms::buildLayout;
using vt::forms::Kind;
using vt::forms::ListSource;

namespace {

// The value that the date pickers hold until the user picks another.
const QDate kFechaDiseno(2001, 11, 8);

// Category column of each optAgrupar option.
const QString* const kCampos[] = {&vt::data::kCampoActividad, &vt::data::kCampoArea,
                                  &vt::data::kCampoDestino, &vt::data::kCampoTipoHora};

// The super user's chart menu: entry key, category column.
const QPair<const char*, const QString*> kMenu[] = {
    {"actividades", &vt::data::kCampoActividad},
    {"areas", &vt::data::kCampoArea},
    {"destinos", &vt::data::kCampoDestino},
    {"tipos", &vt::data::kCampoTipoHora},
};

}  // namespace

// The two references and the callback are kept for the life of the widget, so what they refer to
// must outlive it. The console's tab widget must already be built, and for the super user adcAreas
// feeds the area list; with the other console it is not used.
Estadisticas::Estadisticas(Consola consola, ConsoleBase& console, vt::forms::DataControl* adcAreas,
                           QString& campoGrafico, vt::data::BoundQuery& consultaGrafico,
                           std::function<void()> mostrarVentana)
    : consola_(consola),
      campoGrafico_(campoGrafico),
      consultaGrafico_(consultaGrafico),
      mostrarVentana_(std::move(mostrarVentana)) {
    setObjectName(QStringLiteral("Estadisticas"));
    auto* tab = console.sstPrincipal->findChild<QWidget*>(QStringLiteral("tabEstadisticas"));
    Q_ASSERT(tab);
    // The tab must not have a layout yet, since a widget takes only one. Adding this widget to the
    // layout also makes it a child of the tab, which then owns and deletes it.
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(this);

    // The two consoles differ in two captions, and the super user has an
    // area option before the staff member's one.
    const bool super = esSuperUsuario();
    const ListSource staff{console.adcFuncionarios, "FunApellidos", "FunCedula"};
    // clang-format off
    buildLayout(this, {
        {.kind = Kind::Frame, .name = "fraAgrupar",
         .text = "Como agrupar los datos dentro de la gráfica", .rect = {240, 240, 4080, 1680},
         .into = fraAgrupar},
        {.kind = Kind::OptionButton, .name = "optAgrupar0", .text = "Actividad",
         .rect = {240, 360, 3600, 255}, .into = optAgrupar[0], .tab = 1, .in = "fraAgrupar"},
        {.kind = Kind::OptionButton, .name = "optAgrupar1", .text = "Área",
         .rect = {240, 660, 3600, 255}, .into = optAgrupar[1], .tab = 2, .in = "fraAgrupar"},
        {.kind = Kind::OptionButton, .name = "optAgrupar2", .text = "Destino",
         .rect = {240, 960, 3600, 255}, .into = optAgrupar[2], .tab = 3, .in = "fraAgrupar"},
        {.kind = Kind::OptionButton, .name = "optAgrupar3",
         .text = super ? "Tipos de hora" : "Tipo de hora",
         .rect = {240, 1260, 3600, 255}, .into = optAgrupar[3], .tab = 4, .in = "fraAgrupar"},
        {.kind = Kind::Frame, .name = "Frame1", .text = "Opciones:",
         .rect = {4560, 240, 4560, super ? 3420 : 2640}, .into = Frame1},
        {.kind = Kind::OptionButton, .name = "optEstadisticas0", .text = "Solo actividades docentes",
         .rect = {240, 360, 4080, 255}, .into = optEstadisticas[0], .tab = 5, .in = "Frame1"},
        {.kind = Kind::OptionButton, .name = "optEstadisticas1",
         .text = "Solo actividades NO docentes",
         .rect = {240, 660, 4080, 255}, .into = optEstadisticas[1], .tab = 6, .in = "Frame1"},
        {.kind = Kind::OptionButton, .name = "optEstadisticas2", .text = "Seleccionar un período",
         .rect = {240, 960, 4080, 255}, .into = optEstadisticas[2], .tab = 7, .in = "Frame1"},
        {.kind = Kind::DatePicker, .name = "dtpEstadisticasDesde", .rect = {900, 1260, 1320, 315},
         .into = dtpEstadisticasDesde, .format = vt::data::DisplayFormat::Date,
         .label = {"Desde:", {240, 1290, 600, 255}}, .tab = 8, .enabled = false, .in = "Frame1"},
        {.kind = Kind::DatePicker, .name = "dtpEstadisticasHasta", .rect = {3060, 1260, 1320, 315},
         .into = dtpEstadisticasHasta, .format = vt::data::DisplayFormat::Date,
         .label = {"Hasta:", {2400, 1290, 600, 255}}, .tab = 9, .enabled = false, .in = "Frame1"},
        {.kind = Kind::OptionButton, .name = "optEstadisticas3",
         .text = super ? "Solo horas realizadas en el área:" : "Solo horas del funcionario:",
         .rect = {240, 1740, 4080, 255}, .into = optEstadisticas[3], .tab = 10, .in = "Frame1"},
        {.kind = Kind::DataCombo, .name = "dtcEstadisticasFuncionarios",
         .rect = {480, super ? 2820 : 2040, 3840, 315}, .into = dtcEstadisticasFuncionarios,
         .list = staff, .tab = 11, .enabled = false, .in = "Frame1"},
        {.kind = Kind::Button, .name = "cmdGraficar", .text = "Crear la gráfica",
         .rect = {240, 2160, 2160, 420}, .into = cmdGraficar, .tab = 12},
    });
    // Runs after the first layout because that call sets Frame1. The extra controls fill the gap
    // left in the taller frame: option 3 starts at 1740, the area list at 2040, option 4 at 2520
    // and the staff list at 2820. Without them the staff list moves up to 2040.
    if (super) {
        buildLayout(Frame1, {
            {.kind = Kind::DataCombo, .name = "dtcEstadisticasAreas",
             .rect = {480, 2040, 3840, 315}, .into = dtcEstadisticasAreas,
             .list = {adcAreas, "AreDescripcion", "AreId"}, .enabled = false},
            {.kind = Kind::OptionButton, .name = "optEstadisticas4",
             .text = "Solo horas del funcionario:", .rect = {240, 2520, 4080, 255},
             .into = optEstadisticas[4]},
        });
        // These calls chain the late additions between option 3 and the staff list, and must run
        // in this order, since each one places its second widget right after its first.
        setTabOrder(optEstadisticas[3], dtcEstadisticasAreas);
        setTabOrder(dtcEstadisticasAreas, optEstadisticas[4]);
        setTabOrder(optEstadisticas[4], dtcEstadisticasFuncionarios);
    }
    // clang-format on
    dtpEstadisticasDesde->setDate(kFechaDiseno);
    dtpEstadisticasHasta->setDate(kFechaDiseno);
    // Checking a button from code does not emit clicked, so no handler runs here. The starting
    // state agrees anyway: option 0 needs no input, and the pickers and lists are created
    // disabled.
    optAgrupar[0]->setChecked(true);
    optEstadisticas[0]->setChecked(true);

    // Slot 4 is null in the area head's console and is skipped. The index is captured by value
    // because the loop is over by the time a click arrives.
    for (int i = 0; i < 5; ++i)
        if (optEstadisticas[i])
            vt::forms::connectGuarded(optEstadisticas[i], &QRadioButton::clicked, this,
                                      [this, i] { optEstadisticas_Click(i); });
    vt::forms::connectGuarded(cmdGraficar, &QPushButton::clicked, this,
                              [this] { cmdGraficar_Click(); });
}

// Disables every input first and then enables what the clicked option needs, so nothing stays
// enabled from the previous choice. Going from option 2 to option 3, for example, turns both date
// pickers off and one list on.
void Estadisticas::optEstadisticas_Click(int index) {
    dtpEstadisticasDesde->setEnabled(false);
    dtpEstadisticasHasta->setEnabled(false);
    dtcEstadisticasFuncionarios->setEnabled(false);
    if (dtcEstadisticasAreas) dtcEstadisticasAreas->setEnabled(false);
    if (!optEstadisticas[index] || !optEstadisticas[index]->isChecked()) return;
    switch (index) {
        case 2:
            dtpEstadisticasDesde->setEnabled(true);
            dtpEstadisticasHasta->setEnabled(true);
            break;
        // Option 3 differs by console: an area for the super user, a staff member for the area
        // head. The super user's staff member choice is option 4, and cmdGraficar_Click makes the
        // same distinction.
        case 3:
            (esSuperUsuario() ? dtcEstadisticasAreas : dtcEstadisticasFuncionarios)
                ->setEnabled(true);
            break;
        case 4:
            dtcEstadisticasFuncionarios->setEnabled(true);
            break;
        default:
            break;
    }
}

// Reads the inputs only at this moment, so a date or list choice changed after the option was
// clicked still counts. Both pickers start on the same day, so an untouched period runs from 8
// November 2001 to that same day.
void Estadisticas::cmdGraficar_Click() {
    // The options in index order; one of them is always selected.
    vt::data::BoundQuery consulta;
    if (optEstadisticas[0]->isChecked())
        consulta = vt::data::chartQueryTeaching(true);
    else if (optEstadisticas[1]->isChecked())
        consulta = vt::data::chartQueryTeaching(false);
    else if (optEstadisticas[2]->isChecked())
        consulta =
            vt::data::chartQueryPeriod(dtpEstadisticasDesde->date(), dtpEstadisticasHasta->date());
    else if (optEstadisticas[3]->isChecked())
        consulta = esSuperUsuario()
                       ? vt::data::chartQueryArea(dtcEstadisticasAreas->BoundText())
                       : vt::data::chartQueryStaffMember(dtcEstadisticasFuncionarios->BoundText());
    else if (optEstadisticas[4] && optEstadisticas[4]->isChecked())
        consulta = vt::data::chartQueryStaffMember(dtcEstadisticasFuncionarios->BoundText());
    // The query is completed in a local variable first, so an exception while building it leaves
    // the console's earlier values as they were.
    consultaGrafico_ = consulta;

    // The button index is also the index into kCampos, so both must keep the same order: "Destino"
    // is button 2 and picks kCampoDestino.
    for (int i = 0; i < 4; ++i) {
        if (optAgrupar[i]->isChecked()) {
            campoGrafico_ = *kCampos[i];
            break;
        }
    }
    mostrarVentana_();
}

// A matching key sets both values, so nothing from an earlier chart made on the tab carries over:
// "destinos" gives kCampoDestino with the unfiltered query. An unknown key leaves both values
// alone and shows no window.
void Estadisticas::menuEstadisticas(const QString& key) {
    for (const auto& [entrada, campo] : kMenu) {
        if (key == QLatin1String(entrada)) {
            campoGrafico_ = *campo;
            consultaGrafico_ = vt::data::chartQuery();
            mostrarVentana_();
            return;
        }
    }
}

}  // namespace vt::consoles
