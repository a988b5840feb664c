#pragma once

#include "consoles/ConsoleBase.h"

namespace vt::consoles {

// Main window of the common user (role 5): the own hours of the open period
// and of the archive, with entry, change and deletion of open hours.
class frmUsuarioComun : public ConsoleBase {
    Q_OBJECT
  public:
    frmUsuarioComun();
};

}  // namespace vt::consoles
