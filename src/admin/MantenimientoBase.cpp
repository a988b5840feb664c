/*
 * Supplies the shared frame, buttons and save cycle of the maintenance windows. A derived
 * constructor creates its data controls, passes the table from conBotones() to buildLayout, and
 * then calls enlazarPatron(), which connects the finished widgets. Loading opens the data
 * controls, and each completed move of the main one re-evaluates which row controls are enabled.
 * "Nuevo" starts a pending row in the main recordset and "Guardar" writes it, so both handlers
 * share that recordset's state.
 */
#include "admin/MantenimientoBase.h"

#include "admin/Diseno.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Guard.h"

namespace vt::admin {

using vt::forms::Control;
using vt::forms::DataControl;
using vt::forms::Kind;

MantenimientoBase::MantenimientoBase(const char* objectName, const QString& caption,
                                     bool maximizable) {
    cargarImagenes();
    setFont(fuenteDeDiseno());
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    // CustomizeWindowHint drops Qt's default decorations, so only the hints listed appear and the
    // maximize button needs its own flag.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (maximizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setClientSizeTwips(9480, 6795);
    centerOnScreen();
}

MantenimientoBase::~MantenimientoBase() = default;

DataControl* MantenimientoBase::dataControl(const char* name, const QString& query) {
    // The window is the parent; dataControls_ only keeps pointers for Form_Load().
    auto* control = new DataControl(this, QLatin1String(name));
    control->setRecordSource(query);
    dataControls_.append(control);
    return control;
}

// This only describes the buttons: their member pointers stay null until buildLayout processes the
// returned table. Buttons 735 twips wide start every 840, at 120, 960, 1800 and 2640, leaving gaps
// of 105.
std::vector<Control> MantenimientoBase::conBotones(TabsBotones tabs,
                                                   std::initializer_list<Control> rows) {
    // The tip of "Nuevo" is the same in every maintenance window.
    // clang-format off
    std::vector<Control> table = {
        {.kind = Kind::PictureButton, .name = "cmdNuevo", .text = "Nuevo",
         .rect = {120, 120, 735, 735}, .into = cmdNuevo, .tab = tabs.nuevo,
         .picture = ":/admin/nuevo.png", .toolTip = "Crear un nuevo usuario"},
        {.kind = Kind::PictureButton, .name = "cmdGuardar", .text = "Guardar",
         .rect = {960, 120, 735, 735}, .into = cmdGuardar, .tab = tabs.guardar,
         .picture = ":/admin/guardar.png", .toolTip = "Guardar los cambios"},
        {.kind = Kind::PictureButton, .name = "cmdAyuda", .text = "Ayuda",
         .rect = {1800, 120, 735, 735}, .into = cmdAyuda, .tab = tabs.ayuda,
         .picture = ":/admin/ayuda.png", .toolTip = "Obtener ayuda"},
        {.kind = Kind::PictureButton, .name = "cmdCerrar", .text = "Cerrar",
         .rect = {2640, 120, 735, 735}, .into = cmdCerrar, .tab = tabs.cerrar,
         .picture = ":/admin/cerrar.png", .toolTip = "Cerrar esta ventana"},
    };
    // clang-format on
    table.insert(table.end(), rows.begin(), rows.end());
    return table;
}

// Call it after buildLayout, since it connects button pointers that are null before, and before
// the window loads, since Form_Load() dereferences principal_.
void MantenimientoBase::enlazarPatron(DataControl* principal, vt::forms::DataGrid* grid,
                                      QList<QWidget*> controlesDeFila) {
    using vt::forms::connectGuarded;
    principal_ = principal;
    grilla_ = grid;
    controlesDeFila_ = std::move(controlesDeFila);
    // The lambda makes a virtual call, so a window's override of the rule runs without connecting
    // again.
    connectGuarded(principal_, &DataControl::MoveComplete, this,
                   [this] { adcPrincipal_MoveComplete(); });
    connectGuarded(cmdNuevo, &QAbstractButton::clicked, this, [this] { cmdNuevo_Click(); });
    connectGuarded(cmdGuardar, &QAbstractButton::clicked, this, [this] { cmdGuardar_Click(); });
    connectGuarded(cmdCerrar, &QAbstractButton::clicked, this, [this] { cmdCerrar_Click(); });
    // "Ayuda" has no action.
}

void MantenimientoBase::Form_Load() {
    for (DataControl* control : std::as_const(dataControls_))
        if (control != principal_) control->Refresh();
    principal_->Refresh();
}

bool MantenimientoBase::enFila() const {
    // Before the first opening there is no recordset to ask for a position, so the row controls
    // count as off a row.
    if (!principal_->hasRecordset()) return false;
    const long position = principal_->Recordset().AbsolutePosition();
    return position != vt::db::Position::BOF && position != vt::db::Position::EOF_;
}

void MantenimientoBase::habilitar(const QList<QWidget*>& controles, bool enabled) {
    for (QWidget* control : controles) control->setEnabled(enabled);
}

void MantenimientoBase::adcPrincipal_MoveComplete() {
    habilitar(controlesDeFila_, enFila());
}

void MantenimientoBase::cmdNuevo_Click() {
    // The new row stays pending in the recordset until cmdGuardar_Click() calls Update();
    // disabling "Nuevo" keeps a second AddNew() from starting meanwhile.
    principal_->Recordset().AddNew();
    cmdNuevo->setEnabled(false);
    cmdGuardar->setEnabled(true);
}

// A step that fails ends the handler there: after a refused write the table
// is not read again and "Nuevo" stays disabled, with the row still pending.
void MantenimientoBase::cmdGuardar_Click() {
    principal_->Recordset().Update();
    // The data control is reloaded before the grid, so that the grid draws the rows just read.
    principal_->RefreshTwice();
    grilla_->Refresh();
    cmdNuevo->setEnabled(true);
}

void MantenimientoBase::cmdCerrar_Click() {
    Unload();
}

}  // namespace vt::admin
