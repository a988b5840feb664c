/*
 * Gives the shared code-table window its settings for areas.
 */
#pragma once

#include "admin/MantenimientoCodigos.h"

namespace vt::admin {

class frmMantAreas : public MantenimientoCodigos {
    Q_OBJECT
  public:
    frmMantAreas();
};

}  // namespace vt::admin
