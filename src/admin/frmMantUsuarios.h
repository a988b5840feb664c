#pragma once

#include <QLineEdit>

#include "admin/MantenimientoBase.h"
#include "platform/forms/BoundControls.h"

namespace vt::admin {

// The users who may log in: each one's login, password, staff member and
// role. A typed password is stored as a hash; the password box never shows
// what is stored, and a row whose box was not typed into keeps its password.
class frmMantUsuarios : public MantenimientoBase {
    Q_OBJECT
  public:
    frmMantUsuarios();

  private:
    // The current-row rule; a row that becomes current starts with an empty
    // password box.
    void adcPrincipal_MoveComplete() override;
    // Before the row is left or written: the typed password (an empty one
    // for a new user) goes into it as a hash.
    void escribirPassword();

    vt::forms::DataControl* adcUsuarios = nullptr;
    vt::forms::DataControl* adcFuncionarios = nullptr;
    vt::forms::DataControl* adcPermisos = nullptr;
    vt::forms::DataGrid* dtgUsuarios = nullptr;
    vt::forms::DataCombo* dtcFuncionarios = nullptr;
    vt::forms::DataCombo* dtcPermisos = nullptr;
    vt::forms::BoundTextBox* txtLogin = nullptr;
    QLineEdit* txtPassword = nullptr;

    // The row needs a password written: typed into since it became current,
    // or a new row.
    bool passwordPendiente_ = false;
};

}  // namespace vt::admin
