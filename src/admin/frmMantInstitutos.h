/*
 * Gives the shared code-table window its settings for institutes.
 */
#pragma once

#include "admin/MantenimientoCodigos.h"

namespace vt::admin {

class frmMantInstitutos : public MantenimientoCodigos {
    Q_OBJECT
  public:
    frmMantInstitutos();
};

}  // namespace vt::admin
