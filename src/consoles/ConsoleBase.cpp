/*
 * Builds the main window shared by the consoles and runs its hours lists, choosing tabs and
 * toolbar buttons by role. Form_Activate fills the lists for CedulaActual, the session-wide id
 * that the hours queries here take and that cambioFuncionario replaces. Sorting, date search,
 * deletion and the change of person work alike: they give a data control a new query, refresh it,
 * then refresh its grid. The archive query may be set without being run, because opening its tab
 * refreshes it. Handlers are connected once the widgets exist, and several rely on tab 0 being the
 * current month and tab 1 the archive.
 */
#include "consoles/ConsoleBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "capture/frmModificoHoras.h"
#include "capture/frmRegistroHoras.h"
#include "consoles/CierreMesBase.h"
#include "consoles/Presupuesto.h"
#include "data/Values.h"
#include "output/dtrReporteMesActualArea.h"
#include "output/dtrReporteMesActualGeneral.h"
#include "output/dtrReporteMesActualUsuario.h"
#include "platform/db/DatabaseErrors.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"

namespace vt::consoles {

using vt::forms::DataControl;
using vt::forms::DataGrid;
using vt::forms::GridColumn;

namespace {

const QString kConexionSa = QStringLiteral("DSN=RRHHODBC;UID=sa");
// Initial source of the staff list; Form_Activate puts staffListQuery in its place before it
// refreshes the control.
const QString kConsultaFuncionariosDiseno = QStringLiteral(
    "SELECT * FROM FUNCIONARIOS F, FUNCIONARIOS_INSTITUTOS FI WHERE F.FUNCEDULA=FI.FUNCEDULA");

constexpr int kAnchoPanel = 2540;

struct Boton {
    const char* key;
    const char* caption;
    const char* toolTip;
    QStyle::StandardPixmap picture;
    // When false, picture is ignored and the button shows text alone; the table still has to name
    // some picture to fill the field.
    bool hasPicture;
};

// Buttons of every console's toolbar, by key; each console picks its own.
const Boton kBotones[] = {
    {"nuevo", "Nuevo", "Nuevo registro de horas", QStyle::SP_FileIcon, true},
    {"modificar", "Modificar", "Propiedades de registro de horas",
     QStyle::SP_FileDialogDetailedView, true},
    {"eliminar", "Eliminar", "", QStyle::SP_TrashIcon, false},
    {"imprimir", "Imprimir", "Imprimir", QStyle::SP_DialogSaveButton, true},
    {"estadisticas", "Estadísticas", "", QStyle::SP_FileDialogInfoView, false},
    {"ordenar_asc", "Ascendente", "Orden ascendente por fecha", QStyle::SP_ArrowUp, true},
    {"ordenar_des", "Descendete", "Orden descendente por fecha", QStyle::SP_ArrowDown, true},
    {"cambio", "Cambio", "", QStyle::SP_BrowserReload, false},
    // The style's help-button picture is a red and white ring that reads as
    // "close"; the question mark says help.
    {"ayuda", "Ayuda", "Ayuda", QStyle::SP_MessageBoxQuestion, true},
    {"salir", "Salir", "", QStyle::SP_DialogCloseButton, false},
};

// Linear search by key; an unknown key gives nullptr, which the two callers rule out with
// Q_ASSERT.
const Boton* boton(const QString& key) {
    for (const Boton& b : kBotones)
        if (key == QLatin1String(b.key)) return &b;
    return nullptr;
}

// Menu items of the drop-down buttons: key and text.
using Menu = QList<QPair<QString, QString>>;

Menu menuImprimir(bool todo) {
    Menu items = {{QStringLiteral("funcionario"), QStringLiteral("El funcionario seleccionado")},
                  {QStringLiteral("area"), QStringLiteral("Todos los funcionarios del área")}};
    if (todo)
        items.append(
            {QStringLiteral("todo"), QStringLiteral("Todas las horas realizadas en el mes")});
    return items;
}

const Menu kMenuEstadisticas = {
    {QStringLiteral("actividades"), QStringLiteral("Actividades con más horas")},
    {QStringLiteral("areas"), QStringLiteral("Areas con más horas")},
    {QStringLiteral("destinos"), QStringLiteral("Destinos con más horas")},
    {QStringLiteral("tipos"), QStringLiteral("Tipos de hora")}};

// The ordering menus: item key, sort column, caption the parent button takes.
struct Orden {
    const char* key;
    const char* menuText;
    // Goes into ORDER BY exactly as written, so its table alias has to exist in the statement that
    // hoursQuery builds.
    const char* column;
    // Text the parent button takes after the choice. It may be shorter than the menu text: "Tipo
    // de hora" in the menu becomes "Tipo Hora" on the button.
    const char* caption;
};

const Orden kOrdenes[] = {
    {"actividad", "Actividad", "ACT.ACTDESCRIPCION", "Actividad"},
    {"destino", "Destino", "D.DESDESCRIPCION", "Destino"},
    {"fecha", "Fecha", "H.HORFECHA", "Fecha"},
    {"semana", "Semana", "H.HORSEMANA", "Semana"},
    {"tipohora", "Tipo de hora", "T.TIPDESCRIPCION", "Tipo Hora"},
};

// Returns nullptr for a key that is not in the table; the menu handler then leaves queries and
// caption as they were.
const Orden* orden(const QString& key) {
    for (const Orden& o : kOrdenes)
        if (key == QLatin1String(o.key)) return &o;
    return nullptr;
}

// Column layout common to both hours grids. The order matters: ponerTitulosGrilla addresses the
// columns by number, captions at 0 to 7 and the hidden HORID at 8, so a column added or moved here
// has to be followed there.
QVector<GridColumn> columnasHoras(const QString& dateFormat) {
    return {
        {QStringLiteral("HORFECHA"), QStringLiteral("Fecha"), dateFormat},
        {QStringLiteral("HORSEMANA"), QStringLiteral("Semana"), {}},
        // Rates and hours as the hours windows show them.
        {QStringLiteral("HORVALORHORA"), QStringLiteral("Valor"), vt::data::DisplayFormat::Amount},
        {QStringLiteral("HORHORAS"), QStringLiteral("Horas"), vt::data::DisplayFormat::Amount},
        {QStringLiteral("TIPDESCRIPCION"), QStringLiteral("Tipo de Horas"), {}},
        {QStringLiteral("DESDESCRIPCION"), QStringLiteral("Destino"), {}},
        {QStringLiteral("ACTDESCRIPCION"), QStringLiteral("Actividad"), {}},
        {QStringLiteral("AREDESCRIPCION"), QStringLiteral("Área"), {}},
        {QStringLiteral("HORID"), QString(), {}, false},
    };
}

// A tab page; the tab strip takes it once its controls stand on it.
QWidget* pagina(const char* name) {
    // Created without a parent; QTabWidget::addTab takes ownership of the page later.
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(name));
    return page;
}

const QString kTituloMesActual = QStringLiteral("HORAS TRABAJADAS DURANTE EL MES EN CURSO");
const QString kTituloMiArchivo = QStringLiteral("HORAS TRABAJADAS DURANTE MESES ANTERIORES");

}  // namespace

// True when the control stands on a real row. The recordset is touched only after hasRecordset has
// confirmed it. A count above zero is not enough: with three rows and the position at EOF there is
// still no row to read, so both ends are excluded too.
bool hayFilaActual(DataControl& control) {
    if (!control.hasRecordset()) return false;
    const vt::db::Recordset& rs = control.Recordset();
    const long position = rs.AbsolutePosition();
    return rs.RecordCount() > 0 && position != vt::db::Position::BOF &&
           position != vt::db::Position::EOF_;
}

// The order of the steps counts. buildStaffTabs appends its pages after the hours and search tabs,
// which keeps indexes 0 to 2 the same for every role. connectHandlers runs after the initial tab
// is set, so adding pages and selecting the first one, which can emit currentChanged, does not
// call sstPrincipal_Click during construction.
ConsoleBase::ConsoleBase(Rol rol) : rol_(rol) {
    setWindowTitle(QStringLiteral("Menú Principal"));
    setClientSizeTwips(9480, 6795);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(tbrBarraHerramientas);
    sstPrincipal = new QTabWidget(this);
    sstPrincipal->setObjectName(QStringLiteral("sstPrincipal"));
    sstPrincipal->setUsesScrollButtons(false);
    // All seven tabs in one row within the designed width.
    sstPrincipal->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    layout->addWidget(sstPrincipal, 1);
    buildStatusBar();
    layout->addWidget(stbPrincipal);

    adcMesActual = new DataControl(this, QStringLiteral("adcMesActual"));
    adcMesActual->ConnectionString = kConexionSa;
    adcMiArchivo = new DataControl(this, QStringLiteral("adcMiArchivo"));
    adcMiArchivo->ConnectionString = kConexionSa;

    buildHoursTabs();
    buildSearchTab();
    // The common user gets three tabs; other roles get four more: staff, month closing, budget and
    // statistics.
    if (rol_ != Rol::UsuarioComun) buildStaffTabs();
    sstPrincipal->setCurrentIndex(0);

    connectHandlers();
    centerOnScreen();
}

// Panels are added in table order, and Form_Activate later writes the login, area and role by
// panel number, so a panel inserted among the first ones would shift those texts.
void ConsoleBase::buildStatusBar() {
    stbPrincipal = new vt::forms::PanelStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    using Style = vt::forms::PanelStatusBar::PanelStyle;
    // The login, the area and the role until the console loads; then the
    // date and the time.
    const struct {
        Style style;
        const char* text;
    } panels[] = {{Style::Text, "Usuario"},
                  {Style::Text, "Area"},
                  {Style::Text, "Acceso"},
                  {Style::Date, nullptr},
                  {Style::Time, nullptr}};
    for (const auto& panel : panels) {
        const int index = stbPrincipal->addPanel(panel.style, kAnchoPanel);
        // The date and time panels carry no text in the table, and a null pointer marks them as
        // having none to set.
        if (panel.text) stbPrincipal->setPanelText(index, QString::fromUtf8(panel.text));
    }
}

void ConsoleBase::connectHandlers() {
    // The signal carries only the new index, so the tab being left is remembered in tabActual_ and
    // passed on. tabActual_ is updated before the handler runs, which keeps it right even if the
    // handler throws.
    vt::forms::connectGuarded(sstPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = tabActual_;
        tabActual_ = sstPrincipal->currentIndex();
        sstPrincipal_Click(previous);
    });
    vt::forms::connectGuarded(adcMesActual, &DataControl::MoveComplete, this,
                              [this] { adcMesActual_MoveComplete(); });
    vt::forms::connectGuarded(dtgMesActual, &DataGrid::Click, this,
                              [this] { dtgMesActual_Click(); });
    // Qt emits activated for the Enter key as well as for a double click, so both start the
    // search.
    vt::forms::connectGuarded(calendario, &QCalendarWidget::activated, this,
                              [this](const QDate&) { calendario_DblClick(); });
    vt::forms::connectGuarded(cmdAplicarFiltro, &QPushButton::clicked, this,
                              [this] { cmdAplicarFiltro_Click(); });
    vt::forms::connectGuarded(
        tbrBarraHerramientas, &vt::forms::Toolbar::ButtonClick, this,
        [this](const QString& key) { tbrBarraHerramientas_ButtonClick(key); });
    vt::forms::connectGuarded(tbrBarraHerramientas, &vt::forms::Toolbar::ButtonMenuClick, this,
                              [this](const QString& parentKey, const QString& key) {
                                  tbrBarraHerramientas_ButtonMenuClick(parentKey, key);
                              });
    // The staff grid is built only for roles other than the common user, hence the test.
    if (dtgFuncionarios)
        vt::forms::connectGuarded(dtgFuncionarios, &DataGrid::Click, this,
                                  [this] { dtgFuncionarios_Click(); });
}

ConsoleBase::~ConsoleBase() = default;

// These two pages must be added first and in this order: sstPrincipal_Click, calendario_DblClick
// and eliminarRegistro use 0 for the current month and 1 for the archive.
void ConsoleBase::buildHoursTabs() {
    using vt::forms::Kind;
    QWidget* mes = pagina("tabMesActual");
    QWidget* archivo = pagina("tabMiArchivo");
    // clang-format off
    vt::forms::buildLayout(mes, {
        {.kind = Kind::DataGrid, .name = "dtgMesActual", .cell = {new QVBoxLayout(mes)},
         .into = dtgMesActual},
    });
    vt::forms::buildLayout(archivo, {
        {.kind = Kind::DataGrid, .name = "dtgMiArchivo", .cell = {new QVBoxLayout(archivo)},
         .into = dtgMiArchivo},
    });
    // clang-format on
    dtgMesActual->setColumns(columnasHoras(vt::data::DisplayFormat::GridDay));
    // The archive grid gets no date format of its own, whereas the current month uses GridDay.
    dtgMiArchivo->setColumns(columnasHoras(QString()));
    sstPrincipal->addTab(mes, QStringLiteral("Mes en curso"));
    sstPrincipal->addTab(archivo, QStringLiteral("Mi archivo"));
}

// The calendar enters the row before the side column is added, which places it on the left, and
// its stretch gives it the spare width. The frames and the button go into the side column.
void ConsoleBase::buildSearchTab() {
    using vt::forms::Kind;
    QWidget* tab = pagina("tabBusqueda");
    auto* layout = new QHBoxLayout(tab);
    auto* side = new QVBoxLayout;
    // clang-format off
    vt::forms::buildLayout(tab, {
        {.kind = Kind::Calendar, .name = "calendario", .cell = {.layout = layout, .stretch = 1},
         .into = calendario},
        {.kind = Kind::Frame, .name = "fraFiltro0", .text = "Filtrar en:", .cell = {side},
         .into = fraFiltro[0]},
        {.kind = Kind::OptionButton, .name = "optFiltro0", .text = "Mes &actual",
         .into = optFiltro[0], .in = "fraFiltro0"},
        {.kind = Kind::OptionButton, .name = "optFiltro1", .text = "Mi &archivo",
         .into = optFiltro[1], .in = "fraFiltro0"},
        {.kind = Kind::Frame, .name = "fraFiltro1", .text = "Modo de aplicación:", .cell = {side},
         .into = fraFiltro[1]},
        {.kind = Kind::OptionButton, .name = "optTipo0", .text = "Desde la fecha selecionada",
         .into = optTipo[0], .in = "fraFiltro1"},
        {.kind = Kind::OptionButton, .name = "optTipo1", .text = "Solo la fecha seleccionada",
         .into = optTipo[1], .in = "fraFiltro1"},
        {.kind = Kind::Button, .name = "cmdAplicarFiltro", .text = "&Aplicar", .cell = {side},
         .into = cmdAplicarFiltro, .toolTip = "Aplica el filtro sobre las horas"},
    });
    // clang-format on
    side->addStretch(1);
    layout->addLayout(side);
    // One option of each pair starts chosen: current month, and from the selected date onwards.
    // calendario_DblClick tests only the first option of each pair and takes anything else as the
    // second.
    optFiltro[0]->setChecked(true);
    optTipo[0]->setChecked(true);
    sstPrincipal->addTab(tab, QStringLiteral("Búsqueda"));
}

// The staff grid is bound to its data control as it is built, unlike the hours grids, which get
// their source later through setDataSource. The month closing and budget pages stay empty here;
// alojarCierreMes and alojarPresupuesto put the role's own widgets on them.
void ConsoleBase::buildStaffTabs() {
    using vt::forms::Kind;
    adcFuncionarios = new DataControl(this, QStringLiteral("adcFuncionarios"));
    adcFuncionarios->setRecordSource(kConsultaFuncionariosDiseno);
    QWidget* funcionarios = pagina("tabFuncionarios");
    // clang-format off
    vt::forms::buildLayout(funcionarios, {
        {.kind = Kind::DataGrid, .name = "dtgFuncionarios", .text = "LISTA DE FUNCIONARIOS",
         .cell = {new QVBoxLayout(funcionarios)}, .into = dtgFuncionarios,
         .bind = {adcFuncionarios}},
    });
    // clang-format on
    dtgFuncionarios->setColumns({
        {QStringLiteral("FunCedula"), QStringLiteral("Cédula"), {}},
        {QStringLiteral("FunNombres"), QStringLiteral("Nombres"), {}},
        {QStringLiteral("FunApellidos"), QStringLiteral("Apellidos"), {}},
    });
    sstPrincipal->addTab(funcionarios, QStringLiteral("Funcionarios"));
    // Filled by the role's console: its month closing and its budget.
    tabCierreMes = pagina("tabCierreMes");
    sstPrincipal->addTab(tabCierreMes, QStringLiteral("Cierre de mes"));
    tabPresupuesto = pagina("tabPresupuesto");
    sstPrincipal->addTab(tabPresupuesto, QStringLiteral("Presupuesto"));
    sstPrincipal->addTab(pagina("tabEstadisticas"), QStringLiteral("Estadísticas"));
}

// Puts together the buttons the role may use, in display order. tbrBarraHerramientas_ButtonClick
// tests registraHoras and cambiaFuncionario again before acting, so a change to either condition
// has to be made in both places.
void ConsoleBase::buildToolbar() {
    tbrBarraHerramientas = new vt::forms::Toolbar(this);
    tbrBarraHerramientas->setObjectName(QStringLiteral("tbrBarraHerramientas"));
    tbrBarraHerramientas->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Every button fits at the designed width, none in the overflow menu.
    tbrBarraHerramientas->setIconSize(QSize(20, 20));
    tbrBarraHerramientas->setContentsMargins(0, 0, 0, 0);
    tbrBarraHerramientas->layout()->setContentsMargins(0, 0, 0, 0);
    tbrBarraHerramientas->layout()->setSpacing(0);

    if (registraHoras()) {
        addBoton(QStringLiteral("nuevo"));
        addBoton(QStringLiteral("modificar"));
        addBoton(QStringLiteral("eliminar"));
    }
    // The common user prints with a plain button; the other roles choose from a menu, which for
    // the super user has one more item.
    if (rol_ == Rol::UsuarioComun)
        addBoton(QStringLiteral("imprimir"));
    else
        addBotonDesplegable(QStringLiteral("imprimir"), menuImprimir(rol_ == Rol::SuperUsuario));
    if (rol_ == Rol::SuperUsuario)
        addBotonDesplegable(QStringLiteral("estadisticas"), kMenuEstadisticas);
    // Both sort buttons share one list of items. The direction is not part of an item; the handler
    // reads it from the key of the parent button.
    Menu orden;
    for (const Orden& o : kOrdenes)
        orden.append({QString::fromLatin1(o.key), QString::fromUtf8(o.menuText)});
    addBotonDesplegable(QStringLiteral("ordenar_asc"), orden);
    addBotonDesplegable(QStringLiteral("ordenar_des"), orden);
    if (cambiaFuncionario()) {
        addBoton(QStringLiteral("cambio"));
        // Nobody to switch to until a row of the staff list has been chosen.
        tbrBarraHerramientas->setButtonEnabled(QStringLiteral("cambio"), false);
    }
    addBoton(QStringLiteral("ayuda"));
    addBoton(QStringLiteral("salir"));
}

// The key must be in kBotones. Q_ASSERT checks this in debug builds only, so a new key needs its
// table row before it is used here. The table's texts are decoded as UTF-8 because captions such
// as "Estadísticas" have accents.
void ConsoleBase::addBoton(const QString& key) {
    const Boton* b = boton(key);
    Q_ASSERT(b);
    QToolButton* button = tbrBarraHerramientas->addButton(key, QString::fromUtf8(b->caption),
                                                          QString::fromUtf8(b->toolTip));
    if (b->hasPicture) button->setIcon(style()->standardIcon(b->picture));
}

void ConsoleBase::addBotonDesplegable(const QString& key, const Menu& items) {
    const Boton* b = boton(key);
    Q_ASSERT(b);
    QToolButton* button = tbrBarraHerramientas->addDropDown(key, QString::fromUtf8(b->caption),
                                                            QString::fromUtf8(b->toolTip));
    if (b->hasPicture) button->setIcon(style()->standardIcon(b->picture));
    // Each item is registered under its button's key, and the two come back together as parentKey
    // and key when it is chosen.
    for (const auto& [itemKey, text] : items) tbrBarraHerramientas->addMenuItem(key, itemKey, text);
}

// Needs tabCierreMes, so it suits only consoles for which buildStaffTabs has run, and one call
// each, since a widget holds a single layout. The layout gives the hosted widget the page as its
// parent. The pointer is kept because Form_Load loads the closing tab through it, so this call has
// to come before Form_Load.
void ConsoleBase::alojarCierreMes(CierreMesBase* cierreMes) {
    auto* layout = new QVBoxLayout(tabCierreMes);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cierreMes);
    cierreMes_ = cierreMes;
}

// Same hosting on the budget page, but no pointer is kept: Form_Load here does not load the
// budget, so that is left to whoever created it.
void ConsoleBase::alojarPresupuesto(Presupuesto* presupuesto) {
    auto* layout = new QVBoxLayout(tabPresupuesto);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(presupuesto);
}

// Hands over the statement with its parameters and does not run it; the caller refreshes the
// control, or leaves that to the opening of the tab.
void ConsoleBase::setRecordSource(DataControl* control, const vt::data::BoundQuery& query) {
    control->setRecordSource(query.sql, query.params);
}

// Puts the designed captions back and hides the id column. The empty date format passed to
// columnasHoras has no effect, because only captions are taken from the result. applyColumns comes
// last, after the changes it is to apply.
void ConsoleBase::ponerTitulosGrilla(DataGrid* grid, const QString& caption) {
    grid->setCaption(caption);
    const QVector<GridColumn> designed = columnasHoras(QString());
    for (int i = 0; i < 8; ++i) grid->Columns(i).caption = designed[i].caption;
    grid->Columns(8).visible = false;
    grid->applyColumns();
}

void ConsoleBase::Form_Load() {
    if (cierreMes_) cierreMes_->Form_Load();
}

// Each activation starts again from the plain queries for CedulaActual, so a date filter or a sort
// order chosen before is dropped. The current month is read at once; the archive only receives its
// query and caption, and is read when its tab is opened.
void ConsoleBase::Form_Activate() {
    using vt::startup::AreaActual;
    using vt::startup::CedulaActual;
    stbPrincipal->setPanelText(1, QStringLiteral("Usuario: ") + vt::startup::UsuarioLogin);
    stbPrincipal->setPanelText(2, QStringLiteral("Area: ") + AreaActual);
    stbPrincipal->setPanelText(
        3, QStringLiteral("Tipo: ") + QString::number(vt::startup::PerfilActual));

    setRecordSource(adcMesActual, vt::data::hoursQuery(vt::data::kHorasAbiertas, CedulaActual));
    adcMesActual->Refresh();
    dtgMesActual->setDataSource(adcMesActual);
    dtgMesActual->Refresh();
    ponerTitulosGrilla(dtgMesActual, kTituloMesActual);

    setRecordSource(adcMiArchivo, vt::data::hoursQuery(vt::data::kHorasArchivadas, CedulaActual));
    ponerTitulosGrilla(dtgMiArchivo, kTituloMiArchivo);

    // The common user's console has no staff control, so this step is left out for it.
    if (adcFuncionarios) {
        setRecordSource(adcFuncionarios, vt::data::staffListQuery(AreaActual));
        adcFuncionarios->Refresh();
        dtgFuncionarios->Refresh();
    }
}

// Opening the archive connects its grid and runs its query every time, so it shows whatever query
// was set last. The current month only has to be made visible, because the places that change its
// query also refresh it. Other tabs leave both grids alone.
void ConsoleBase::sstPrincipal_Click(int previousTab) {
    (void)previousTab;
    switch (sstPrincipal->currentIndex()) {
        case 1:
            dtgMesActual->setVisible(false);
            dtgMiArchivo->setVisible(true);
            dtgMiArchivo->setDataSource(adcMiArchivo);
            adcMiArchivo->Refresh();
            dtgMiArchivo->Refresh();
            break;
        case 0:
            dtgMesActual->setVisible(true);
            dtgMiArchivo->setVisible(false);
            break;
        default:
            break;
    }
}

// Only switches off: when no row is left, "modificar" and "eliminar" have nothing to act on.
// Switching them on again is left to a click in the grid.
void ConsoleBase::adcMesActual_MoveComplete() {
    if (rol_ == Rol::SuperUsuario || !adcMesActual->hasRecordset()) return;
    if (!hayFilaActual(*adcMesActual)) {
        tbrBarraHerramientas->setButtonEnabled(QStringLiteral("modificar"), false);
        tbrBarraHerramientas->setButtonEnabled(QStringLiteral("eliminar"), false);
    }
}

// With a current row both buttons are enabled. Without one, the area head's are disabled, while
// for the common user the click changes nothing and the state set by adcMesActual_MoveComplete
// stands.
void ConsoleBase::dtgMesActual_Click() {
    if (rol_ == Rol::SuperUsuario || !adcMesActual->hasRecordset()) return;
    const bool filaActual = hayFilaActual(*adcMesActual);
    if (filaActual || rol_ == Rol::JefeArea) {
        tbrBarraHerramientas->setButtonEnabled(QStringLiteral("modificar"), filaActual);
        tbrBarraHerramientas->setButtonEnabled(QStringLiteral("eliminar"), filaActual);
    }
}

// Enables "cambio" while the staff list stands on a row, and disables it again if a click finds
// none.
void ConsoleBase::dtgFuncionarios_Click() {
    tbrBarraHerramientas->setButtonEnabled(QStringLiteral("cambio"),
                                           hayFilaActual(*adcFuncionarios));
}

// The first option pair picks the list, the second whether later dates count too. With the archive
// option and "Solo la fecha seleccionada" chosen, the archive is queried with "desde" false and
// tab 1 opens. The person is always CedulaActual.
void ConsoleBase::calendario_DblClick() {
    const QDate dia = calendario->selectedDate();
    const bool desde = optTipo[0]->isChecked();
    int nuevoTab;
    if (optFiltro[0]->isChecked()) {
        setRecordSource(adcMesActual, vt::data::hoursOfDateQuery(vt::data::kHorasAbiertas, dia,
                                                                 desde, vt::startup::CedulaActual));
        adcMesActual->Refresh();
        dtgMesActual->Refresh();
        nuevoTab = 0;
    } else {
        setRecordSource(adcMiArchivo, vt::data::hoursOfDateQuery(vt::data::kHorasArchivadas, dia,
                                                                 desde, vt::startup::CedulaActual));
        adcMiArchivo->Refresh();
        dtgMiArchivo->Refresh();
        nuevoTab = 1;
    }
    // Changing the tab runs sstPrincipal_Click, which makes the right grid visible and, for the
    // archive, binds it and reads it again.
    sstPrincipal->setCurrentIndex(nuevoTab);
}

void ConsoleBase::cmdAplicarFiltro_Click() {
    calendario_DblClick();
}

// Sorting rebuilds both hours queries from the plain ones, so it also removes a date filter.
// "fecha" under "ordenar_des" gives "ORDER BY H.HORFECHA DESC" and the button then reads "Fecha".
// The column comes from kOrdenes, never from the key itself. Menus other than the two sort ones go
// to otroMenu_Click.
void ConsoleBase::tbrBarraHerramientas_ButtonMenuClick(const QString& parentKey,
                                                       const QString& key) {
    const bool descendente = parentKey == QLatin1String("ordenar_des");
    if (descendente || parentKey == QLatin1String("ordenar_asc")) {
        if (const Orden* o = orden(key)) {
            const QString orderBy =
                QStringLiteral("ORDER BY %1 %2")
                    .arg(QLatin1String(o->column),
                         descendente ? QLatin1String("DESC") : QLatin1String("ASC"));
            setRecordSource(adcMesActual, vt::data::hoursQuery(vt::data::kHorasAbiertas,
                                                               vt::startup::CedulaActual, orderBy));
            setRecordSource(adcMiArchivo, vt::data::hoursQuery(vt::data::kHorasArchivadas,
                                                               vt::startup::CedulaActual, orderBy));
            tbrBarraHerramientas->setButtonCaption(parentKey, QString::fromUtf8(o->caption));
        }
    } else {
        otroMenu_Click(parentKey, key);
    }
    // Reached by every menu choice, printing included, so both lists are re-read even when no
    // query has changed.
    adcMesActual->Refresh();
    dtgMesActual->Refresh();
    adcMiArchivo->Refresh();
    dtgMiArchivo->Refresh();
}

void ConsoleBase::otroMenu_Click(const QString& parentKey, const QString& key) {
    using vt::forms::DefaultInstance;
    if (parentKey != QLatin1String("imprimir")) return;
    if (key == QLatin1String("funcionario"))
        DefaultInstance<vt::output::dtrReporteMesActualUsuario>::get().Show();
    else if (key == QLatin1String("area"))
        DefaultInstance<vt::output::dtrReporteMesActualArea>::get().Show();
    else if (key == QLatin1String("todo") && rol_ == Rol::SuperUsuario)
        DefaultInstance<vt::output::dtrReporteMesActualGeneral>::get().Show();
}

// Returns the current month to the plain query of CedulaActual, without filter or sort order.
// eliminarRegistro depends on it to leave its one-row query, and cambioFuncionario to show the
// newly chosen person.
void ConsoleBase::requeryMesActual() {
    setRecordSource(adcMesActual,
                    vt::data::hoursQuery(vt::data::kHorasAbiertas, vt::startup::CedulaActual));
    adcMesActual->RefreshTwice();
    dtgMesActual->Refresh();
}

// Each key is honoured only under the condition that put its button on the toolbar; a key that
// matches nothing falls through without effect.
void ConsoleBase::tbrBarraHerramientas_ButtonClick(const QString& key) {
    if (registraHoras()) {
        if (key == QLatin1String("nuevo")) return nuevoRegistro();
        if (key == QLatin1String("modificar")) return modificarRegistro();
        if (key == QLatin1String("eliminar")) return eliminarRegistro();
    }
    if (cambiaFuncionario() && key == QLatin1String("cambio")) return cambioFuncionario();
    if (key == QLatin1String("salir")) return salir();
    // The common user's "imprimir" is a button; on the other consoles it is
    // the face of a drop-down, which prints nothing, like "ayuda".
    if (rol_ == Rol::UsuarioComun && key == QLatin1String("imprimir"))
        vt::forms::DefaultInstance<vt::output::dtrReporteMesActualUsuario>::get().Show();
}

void ConsoleBase::nuevoRegistro() {
    vt::forms::DefaultInstance<vt::capture::frmRegistroHoras>::get().Show();
}

void ConsoleBase::modificarRegistro() {
    // The id travels through a static member and is set before the window is shown. It is read
    // from the current row of the month's list, so that list has to stand on a row.
    vt::capture::frmModificoHoras::HorIdActual =
        adcMesActual->Recordset().Fields(QStringLiteral("HorId")).toInt();
    vt::forms::DefaultInstance<vt::capture::frmModificoHoras>::get().Show();
}

void ConsoleBase::eliminarRegistro() {
    using vt::forms::MsgBox;
    namespace Msg = vt::forms::Msg;
    // The deletion works on adcMesActual, whose grid is on tab 0; from another tab the user would
    // be deleting a row that is not in view.
    if (sstPrincipal->currentIndex() != 0) {
        MsgBox(QStringLiteral("Solo es posible eliminar horas del mes en curso"));
        return;
    }
    if (MsgBox(QStringLiteral("Confirma que desea eliminar las horas seleccionadas ?"), Msg::YesNo,
               QStringLiteral("Atención")) != Msg::Yes)
        return;
    vt::forms::Screen::setMousePointer(vt::forms::MousePointer::Hourglass);

    // Copied before the query is replaced, because the id comes from the very row set that
    // setRecordSource is about to change, and it is needed again for the details.
    const QVariant horId = adcMesActual->Recordset().Fields(QStringLiteral("HorId"));
    adcMesActual->setRecordSource(QStringLiteral("SELECT * FROM HORAS WHERE HORID=?"), {horId});
    try {
        adcMesActual->RefreshTwice();
        // Gone since the grid was read: another user deleted it, or a month
        // closing archived it.
        if (!hayFilaActual(*adcMesActual)) throw vt::db::rowChangedError();
        // The teaching details of the block go with it: a row left behind
        // would describe a block that no longer exists. The block first, as
        // the hours windows write them, so that a delete and a save of the
        // same block never lock the two tables in opposite order.
        vt::db::Transaction transaction(adcMesActual->connection(), true);
        adcMesActual->Recordset().Delete();
        adcMesActual->connection()->execute(
            QStringLiteral("DELETE FROM HORAS_RUBROS_MATERIAS WHERE HORID=?"), {horId});
        // Both deletes count as done only here; an exception from either one leaves the block
        // before the commit.
        transaction.commit();
    } catch (const vt::db::RuntimeError&) {
        // The block may be gone already (a month closing archives the hours
        // that the grid still lists). Left on the one-row query the grid
        // would show none of the member's hours; list them again, then
        // report the failure.
        try {
            requeryMesActual();
        } catch (const vt::db::RuntimeError&) {
            // The original failure is the one to report.
        }
        // Rethrows the outer exception: once the inner handler has finished, it is again the one
        // being handled, so a failed re-reading does not replace it.
        throw;
    }

    // After success the control still holds the one-row query for the deleted block, so the full
    // list has to be set again.
    requeryMesActual();
    vt::forms::Screen::setMousePointer(vt::forms::MousePointer::Default);
}

void ConsoleBase::cambioFuncionario() {
    // With an empty staff list there is nobody to switch to.
    if (!hayFilaActual(*adcFuncionarios)) return;
    // From here on the queries that take CedulaActual concern the chosen person, so it has to
    // change before the two lists are rebuilt.
    vt::startup::CedulaActual =
        adcFuncionarios->Recordset().Fields(QStringLiteral("FunCedula")).toString();
    requeryMesActual();
    // The archive gets only its new query; it is run when its tab is next opened.
    setRecordSource(adcMiArchivo,
                    vt::data::hoursQuery(vt::data::kHorasArchivadas, vt::startup::CedulaActual));
}

void ConsoleBase::salir() {
    vt::forms::Application::End();
}

}  // namespace vt::consoles
