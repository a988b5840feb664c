/*
 * Gives the shared code-table window its settings for destinations.
 */
#pragma once

#include "admin/MantenimientoCodigos.h"

namespace vt::admin {

class frmMantDestinos : public MantenimientoCodigos {
    Q_OBJECT
  public:
    frmMantDestinos();
};

}  // namespace vt::admin
