#include "admin/Diseno.h"

// The pictures live in the application library, which the linker would
// otherwise leave out of a program that names none of its symbols.
static void cargarRecursos() {
    Q_INIT_RESOURCE(resources);
}

namespace vt::admin {

QFont fuenteDeDiseno() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

void cargarImagenes() {
    cargarRecursos();
}

}  // namespace vt::admin
