#include "admin/frmAdministrador.h"

namespace vt::admin {

frmAdministrador::frmAdministrador() {
    setObjectName(QStringLiteral("frmAdministrador"));
    setWindowTitle(QStringLiteral("Administración del sistema"));
}

}  // namespace vt::admin
