#include "consoles/frmUsuarioComun.h"

namespace vt::consoles {

frmUsuarioComun::frmUsuarioComun() : ConsoleBase(Rol::UsuarioComun) {
    setObjectName(QStringLiteral("frmUsuarioComun"));
    addBoton(QStringLiteral("nuevo"));
    addBoton(QStringLiteral("modificar"));
    addBoton(QStringLiteral("eliminar"));
    addBoton(QStringLiteral("imprimir"));
    addBotonesOrdenar();
    addBoton(QStringLiteral("ayuda"));
    addBoton(QStringLiteral("salir"));
}

void frmUsuarioComun::tbrBarraHerramientas_ButtonClick(const QString& key) {
    if (key == QLatin1String("nuevo"))
        nuevoRegistro();
    else if (key == QLatin1String("modificar"))
        modificarRegistro();
    else if (key == QLatin1String("eliminar"))
        eliminarRegistro();
    else if (key == QLatin1String("salir"))
        salir();
    // "imprimir" shows the per-person month report once that report exists.
}

}  // namespace vt::consoles
