/*
 * Declares the hour types window; its constructor passes the setup to MantenimientoCodigos.
 */
#pragma once

#include "admin/MantenimientoCodigos.h"

namespace vt::admin {

class frmMantTipoHoras : public MantenimientoCodigos {
    Q_OBJECT
  public:
    frmMantTipoHoras();
};

}  // namespace vt::admin
