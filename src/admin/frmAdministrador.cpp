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
    cargarImagenes();
    setFont(fuenteDeDiseno());
    setObjectName(QStringLiteral("frmAdministrador"));
    setWindowTitle(QStringLiteral("Administración del sistema"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(5775, 4110);
    centerOnScreen();

    // Three rows of four; the focus runs through the nine maintenance
    // buttons, then "Ayuda", "Salir" and last "Acerca de".
    using vt::forms::Kind;
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::PictureButton, .name = "cmdActividades", .text = "Actividades",
         .toolTip = "Mantenimiento de actividades", .rect = {600, 360, 975, 975},
         .into = cmdActividades, .tab = 1, .picture = ":/admin/actividades.png"},
        {.kind = Kind::PictureButton, .name = "cmdAreas", .text = "Areas",
         .toolTip = "Mantenimiento de áreas", .rect = {1800, 360, 975, 975},
         .into = cmdAreas, .tab = 2, .picture = ":/admin/areas.png"},
        {.kind = Kind::PictureButton, .name = "cmdDestinos", .text = "Destinos",
         .toolTip = "Mantenimiento de destinos", .rect = {3000, 360, 975, 975},
         .into = cmdDestinos, .tab = 3, .picture = ":/admin/destinos.png"},
        {.kind = Kind::PictureButton, .name = "cmdFuncionarios", .text = "Empleados",
         .toolTip = "Mantenimiento de funcionarios", .rect = {4200, 360, 975, 975},
         .into = cmdFuncionarios, .tab = 4, .picture = ":/admin/empleados.png"},
        {.kind = Kind::PictureButton, .name = "cmdInstitutos", .text = "Institutos",
         .toolTip = "Mantenimiento de institutos", .rect = {600, 1560, 975, 975},
         .into = cmdInstitutos, .tab = 5, .picture = ":/admin/institutos.png"},
        {.kind = Kind::PictureButton, .name = "cmdMaterias", .text = "Materias",
         .toolTip = "Mantenimiento de materias", .rect = {1800, 1560, 975, 975},
         .into = cmdMaterias, .tab = 6, .picture = ":/admin/materias.png"},
        {.kind = Kind::PictureButton, .name = "cmdRubros", .text = "Rubros",
         .toolTip = "Mantenimiento de rubros", .rect = {3000, 1560, 975, 975},
         .into = cmdRubros, .tab = 7, .picture = ":/admin/rubros.png"},
        {.kind = Kind::PictureButton, .name = "cmdTipoHoras", .text = "Tipo Horas",
         .toolTip = "Mantenimiento de los tipos de horas", .rect = {4200, 1560, 975, 975},
         .into = cmdTipoHoras, .tab = 8, .picture = ":/admin/tipohoras.png"},
        {.kind = Kind::PictureButton, .name = "cmdUsuarios", .text = "Usuarios",
         .toolTip = "Mantenimiento de usuarios", .rect = {600, 2760, 975, 975},
         .into = cmdUsuarios, .tab = 9, .picture = ":/admin/usuarios.png"},
        {.kind = Kind::PictureButton, .name = "cmdAcerca", .text = "Acerca de",
         .rect = {1800, 2760, 975, 975}, .into = cmdAcerca, .tab = 12,
         .picture = ":/admin/acerca.png"},
        {.kind = Kind::PictureButton, .name = "cmdAyuda", .text = "Ayuda",
         .toolTip = "Ayuda para el administrador", .rect = {3000, 2760, 975, 975},
         .into = cmdAyuda, .tab = 10, .picture = ":/admin/ayuda.png"},
        {.kind = Kind::PictureButton, .name = "cmdSalir", .text = "Salir",
         .rect = {4200, 2760, 975, 975}, .into = cmdSalir, .tab = 11,
         .picture = ":/admin/salir.png"},
    });
    // clang-format on
    cmdActividades->setFocus();

    using vt::forms::connectGuarded;
    const auto abre = [this](QAbstractButton* boton, void (frmAdministrador::*mostrarVentana)()) {
        connectGuarded(boton, &QAbstractButton::clicked, this,
                       [this, mostrarVentana] { (this->*mostrarVentana)(); });
    };
    abre(cmdActividades, &frmAdministrador::mostrar<frmMantActividades>);
    abre(cmdAreas, &frmAdministrador::mostrar<frmMantAreas>);
    abre(cmdDestinos, &frmAdministrador::mostrar<frmMantDestinos>);
    abre(cmdFuncionarios, &frmAdministrador::mostrar<frmMantFuncionarios>);
    abre(cmdInstitutos, &frmAdministrador::mostrar<frmMantInstitutos>);
    abre(cmdMaterias, &frmAdministrador::mostrar<frmMantMaterias>);
    abre(cmdRubros, &frmAdministrador::mostrar<frmMantRubros>);
    abre(cmdTipoHoras, &frmAdministrador::mostrar<frmMantTipoHoras>);
    abre(cmdUsuarios, &frmAdministrador::mostrar<frmMantUsuarios>);
    abre(cmdAcerca, &frmAdministrador::mostrar<frmAcercaDe>);
    // "Ayuda" has no action.
    connectGuarded(cmdSalir, &QAbstractButton::clicked, this, [this] { cmdSalir_Click(); });
}

template <typename Ventana>
void frmAdministrador::mostrar() {
    vt::forms::DefaultInstance<Ventana>::get().Show();
}

// At once, whatever windows are open, with no question and no closing step
// of any window.
void frmAdministrador::cmdSalir_Click() {
    vt::forms::Application::End();
}

}  // namespace vt::admin
