/*
 * Presents the administrator's main menu, a grid of picture buttons that open the maintenance
 * windows and the About window. The constructor lays out the buttons and ties each opening button
 * to an instantiation of mostrar(), which fetches the default instance of one window class and
 * shows it. This window passes no data to the ones it opens and keeps no pointer to them. "Salir"
 * takes a separate path that ends the whole application.
 */
#include "admin/frmAdministrador.h"

#include "admin/Diseno.h"
#include "admin/frmAcercaDe.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantDestinos.h"
#include "admin/frmMantFuncionarios.h"
#include "admin/frmMantInstitutos.h"
#include "admin/frmMantMaterias.h"
#include "admin/frmMantRubros.h"
#include "admin/frmMantTipoHoras.h"
#include "admin/frmMantUsuarios.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"

namespace vt::admin {

frmAdministrador::frmAdministrador() {
    // Must precede buildLayout: the buttons name their pictures by ":/admin/..." paths, which
    // resolve only once the resources are registered.
    cargarImagenes();
    // Child widgets inherit the window's font in Qt, so setting it here also serves the captions
    // of the buttons created below.
    setFont(fuenteDeDiseno());
    setObjectName(QStringLiteral("frmAdministrador"));
    setWindowTitle(QStringLiteral("Administración del sistema"));
    // CustomizeWindowHint removes the default decorations, so leaving out the maximize hint is
    // enough to give this window no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The size follows from the button grid. Columns start every 1200 twips from 600 and buttons
    // are 975 wide, so the last ends at 4200 + 975 = 5175, leaving 600 on the right as on the
    // left. The last row ends at 2760 + 975 = 3735, leaving 375 below against 360 above. Moving or
    // adding a button means adjusting these numbers too.
    setClientSizeTwips(5775, 4110);
    centerOnScreen();

    // Three rows of four; the focus runs through the nine maintenance
    // buttons, then "Ayuda", "Salir" and last "Acerca de".
    using vt::forms::Kind;
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::PictureButton, .name = "cmdActividades", .text = "Actividades",
         .rect = {600, 360, 975, 975}, .into = cmdActividades, .tab = 1,
         .picture = ":/admin/actividades.png", .toolTip = "Mantenimiento de actividades"},
        {.kind = Kind::PictureButton, .name = "cmdAreas", .text = "Areas",
         .rect = {1800, 360, 975, 975}, .into = cmdAreas, .tab = 2,
         .picture = ":/admin/areas.png", .toolTip = "Mantenimiento de áreas"},
        {.kind = Kind::PictureButton, .name = "cmdDestinos", .text = "Destinos",
         .rect = {3000, 360, 975, 975}, .into = cmdDestinos, .tab = 3,
         .picture = ":/admin/destinos.png", .toolTip = "Mantenimiento de destinos"},
        {.kind = Kind::PictureButton, .name = "cmdFuncionarios", .text = "Empleados",
         .rect = {4200, 360, 975, 975}, .into = cmdFuncionarios, .tab = 4,
         .picture = ":/admin/empleados.png", .toolTip = "Mantenimiento de funcionarios"},
        {.kind = Kind::PictureButton, .name = "cmdInstitutos", .text = "Institutos",
         .rect = {600, 1560, 975, 975}, .into = cmdInstitutos, .tab = 5,
         .picture = ":/admin/institutos.png", .toolTip = "Mantenimiento de institutos"},
        {.kind = Kind::PictureButton, .name = "cmdMaterias", .text = "Materias",
         .rect = {1800, 1560, 975, 975}, .into = cmdMaterias, .tab = 6,
         .picture = ":/admin/materias.png", .toolTip = "Mantenimiento de materias"},
        {.kind = Kind::PictureButton, .name = "cmdRubros", .text = "Rubros",
         .rect = {3000, 1560, 975, 975}, .into = cmdRubros, .tab = 7,
         .picture = ":/admin/rubros.png", .toolTip = "Mantenimiento de rubros"},
        {.kind = Kind::PictureButton, .name = "cmdTipoHoras", .text = "Tipo Horas",
         .rect = {4200, 1560, 975, 975}, .into = cmdTipoHoras, .tab = 8,
         .picture = ":/admin/tipohoras.png", .toolTip = "Mantenimiento de los tipos de horas"},
        {.kind = Kind::PictureButton, .name = "cmdUsuarios", .text = "Usuarios",
         .rect = {600, 2760, 975, 975}, .into = cmdUsuarios, .tab = 9,
         .picture = ":/admin/usuarios.png", .toolTip = "Mantenimiento de usuarios"},
        {.kind = Kind::PictureButton, .name = "cmdAcerca", .text = "Acerca de",
         .rect = {1800, 2760, 975, 975}, .into = cmdAcerca, .tab = 12,
         .picture = ":/admin/acerca.png"},
        {.kind = Kind::PictureButton, .name = "cmdAyuda", .text = "Ayuda",
         .rect = {3000, 2760, 975, 975}, .into = cmdAyuda, .tab = 10,
         .picture = ":/admin/ayuda.png", .toolTip = "Ayuda para el administrador"},
        {.kind = Kind::PictureButton, .name = "cmdSalir", .text = "Salir",
         .rect = {4200, 2760, 975, 975}, .into = cmdSalir, .tab = 11,
         .picture = ":/admin/salir.png"},
    });
    // clang-format on
    cmdActividades->setFocus();

    using vt::forms::connectGuarded;
    // Takes a button and a pointer to a member function without arguments, so that one connection
    // serves every window type. The inner lambda copies the member pointer, because the click
    // comes long after this parameter is gone; this remains the receiver and the object the call
    // is made on.
    const auto abre = [this](QAbstractButton* boton, void (frmAdministrador::*mostrarVentana)()) {
        connectGuarded(boton, &QAbstractButton::clicked, this,
                       [this, mostrarVentana] { (this->*mostrarVentana)(); });
    };
    // Each line names a different instantiation of mostrar(), which needs the full definition of
    // its window class, hence the header included for each. These calls must follow buildLayout,
    // which sets the button pointers. A new window needs its header, a button in the layout and a
    // line here.
    abre(cmdActividades, &frmAdministrador::mostrar<frmMantActividades>);
    abre(cmdAreas, &frmAdministrador::mostrar<frmMantAreas>);
    abre(cmdDestinos, &frmAdministrador::mostrar<frmMantDestinos>);
    abre(cmdFuncionarios, &frmAdministrador::mostrar<frmMantFuncionarios>);
    abre(cmdInstitutos, &frmAdministrador::mostrar<frmMantInstitutos>);
    abre(cmdMaterias, &frmAdministrador::mostrar<frmMantMaterias>);
    abre(cmdRubros, &frmAdministrador::mostrar<frmMantRubros>);
    abre(cmdTipoHoras, &frmAdministrador::mostrar<frmMantTipoHoras>);
    abre(cmdUsuarios, &frmAdministrador::mostrar<frmMantUsuarios>);
    // The About window opens through the same route as the maintenance windows, with Show(),
    // though its class does not derive from their common base.
    abre(cmdAcerca, &frmAdministrador::mostrar<frmAcercaDe>);
    // "Ayuda" has no action.
    connectGuarded(cmdSalir, &QAbstractButton::clicked, this, [this] { cmdSalir_Click(); });
}

// Being a template defined in this source file, it can be implicitly instantiated only here, where
// the constructor takes its addresses. The window type is the only thing that varies: it must have
// a DefaultInstance and a Show() callable without arguments.
template <typename Ventana>
void frmAdministrador::mostrar() {
    vt::forms::DefaultInstance<Ventana>::get().Show();
}

// At once, whatever windows are open, with no question and no closing step
// of any window.
void frmAdministrador::cmdSalir_Click() {
    // This acts on the application rather than on this window, unlike the Unload() with which the
    // other windows' close buttons end.
    vt::forms::Application::End();
}

}  // namespace vt::admin
