#pragma once

#include <QPushButton>

#include "admin/MantenimientoBase.h"
#include "platform/forms/BoundControls.h"

namespace vt::admin {

// The staff members (upper half, the maintenance pattern) and the contracts
// of the one that is current, typed into the cells of the lower grid.
class frmMantFuncionarios : public MantenimientoBase {
    Q_OBJECT
  public:
    frmMantFuncionarios();

  private:
    // The staff rule: on a staff row its fields are enabled and its
    // contracts listed; elsewhere the fields are disabled and the contract
    // grid keeps what it showed.
    void adcPrincipal_MoveComplete() override;
    void cmdNuevoContrato_Click();
    void cmdGuardarContrato_Click();
    void cmdEliminarContrato_Click();

    vt::forms::DataControl* adcFuncionarios = nullptr;
    vt::forms::DataControl* adcFuncionariosInstitutos = nullptr;
    vt::forms::DataGrid* dtgFuncionarios = nullptr;
    vt::forms::DataGrid* dtgContratos = nullptr;
    vt::forms::BoundTextBox* txtCedula = nullptr;
    vt::forms::BoundTextBox* txtNombres = nullptr;
    vt::forms::BoundTextBox* txtApellidos = nullptr;
    vt::forms::BoundTextBox* txtTelefonos = nullptr;
    vt::forms::BoundTextBox* txtDireccion = nullptr;
    vt::forms::BoundCheckBox* chkFacturador = nullptr;
    QPushButton* cmdNuevoContrato = nullptr;
    QPushButton* cmdGuardarContrato = nullptr;
    QPushButton* cmdEliminarContrato = nullptr;
};

}  // namespace vt::admin
