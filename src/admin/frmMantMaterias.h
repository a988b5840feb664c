/*
 * Gives the shared code-table window its settings for subjects.
 */
#pragma once

#include "admin/MantenimientoCodigos.h"

namespace vt::admin {

class frmMantMaterias : public MantenimientoCodigos {
    Q_OBJECT
  public:
    frmMantMaterias();
};

}  // namespace vt::admin
