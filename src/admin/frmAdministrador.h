#pragma once

#include "platform/forms/Form.h"

namespace vt::admin {

class frmAdministrador : public vt::forms::Form {
    Q_OBJECT
  public:
    frmAdministrador();
};

}  // namespace vt::admin
