#include "consoles/frmJefeArea.h"

#include <QVBoxLayout>

namespace vt::consoles {

frmJefeArea::frmJefeArea() : ConsoleBase(Rol::JefeArea) {
    setObjectName(QStringLiteral("frmJefeArea"));
    addBoton(QStringLiteral("nuevo"));
    addBoton(QStringLiteral("modificar"));
    addBoton(QStringLiteral("eliminar"));
    addBotonDesplegable(
        QStringLiteral("imprimir"),
        {{QStringLiteral("funcionario"), QStringLiteral("El funcionario seleccionado")},
         {QStringLiteral("area"), QStringLiteral("Todos los funcionarios del área")}});
    addBotonesOrdenar();
    addBoton(QStringLiteral("cambio"));
    addBoton(QStringLiteral("ayuda"));
    addBoton(QStringLiteral("salir"));
    // Nobody to switch to until a row of the staff list has been chosen.
    tbrBarraHerramientas->setButtonEnabled(QStringLiteral("cambio"), false);

    auto* layout = new QVBoxLayout(tabCierreMes);
    layout->setContentsMargins(0, 0, 0, 0);
    cierreMes = new CierreMesJefeArea(tabCierreMes);
    layout->addWidget(cierreMes);
}

void frmJefeArea::Form_Load() {
    ConsoleBase::Form_Load();
    cierreMes->Form_Load();
}

void frmJefeArea::tbrBarraHerramientas_ButtonClick(const QString& key) {
    if (key == QLatin1String("nuevo"))
        nuevoRegistro();
    else if (key == QLatin1String("modificar"))
        modificarRegistro();
    else if (key == QLatin1String("eliminar"))
        eliminarRegistro();
    else if (key == QLatin1String("cambio"))
        cambioFuncionario();
    else if (key == QLatin1String("salir"))
        salir();
}

}  // namespace vt::consoles
