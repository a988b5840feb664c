#include "consoles/frmSuperUsuario.h"

#include <QVBoxLayout>

namespace vt::consoles {

frmSuperUsuario::frmSuperUsuario() : ConsoleBase(Rol::SuperUsuario) {
    setObjectName(QStringLiteral("frmSuperUsuario"));
    addBotonDesplegable(
        QStringLiteral("imprimir"),
        {{QStringLiteral("funcionario"), QStringLiteral("El funcionario seleccionado")},
         {QStringLiteral("area"), QStringLiteral("Todos los funcionarios del área")},
         {QStringLiteral("todo"), QStringLiteral("Todas las horas realizadas en el mes")}});
    addBotonDesplegable(
        QStringLiteral("estadisticas"),
        {{QStringLiteral("actividades"), QStringLiteral("Actividades con más horas")},
         {QStringLiteral("areas"), QStringLiteral("Areas con más horas")},
         {QStringLiteral("destinos"), QStringLiteral("Destinos con más horas")},
         {QStringLiteral("tipos"), QStringLiteral("Tipos de hora")}});
    addBotonesOrdenar();
    addBoton(QStringLiteral("cambio"));
    addBoton(QStringLiteral("ayuda"));
    addBoton(QStringLiteral("salir"));
    // Nobody to switch to until a row of the staff list has been chosen.
    tbrBarraHerramientas->setButtonEnabled(QStringLiteral("cambio"), false);

    auto* layout = new QVBoxLayout(tabCierreMes);
    layout->setContentsMargins(0, 0, 0, 0);
    cierreMes = new CierreMesSuperUsuario(tabCierreMes);
    layout->addWidget(cierreMes);
}

void frmSuperUsuario::Form_Load() {
    ConsoleBase::Form_Load();
    cierreMes->Form_Load();
}

void frmSuperUsuario::tbrBarraHerramientas_ButtonClick(const QString& key) {
    if (key == QLatin1String("cambio"))
        cambioFuncionario();
    else if (key == QLatin1String("salir"))
        salir();
}

}  // namespace vt::consoles
