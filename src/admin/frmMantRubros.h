#pragma once

#include <QPushButton>

#include "admin/Enlaces.h"
#include "admin/MantenimientoBase.h"
#include "platform/forms/BoundControls.h"

namespace vt::admin {

// The budget lines (the maintenance pattern) and the subjects that belong
// to the current one.
class frmMantRubros : public MantenimientoBase {
    Q_OBJECT
  public:
    frmMantRubros();

  private:
    // Follows the current budget line: its subjects, by description.
    void adcPrincipal_MoveComplete() override;
    void cmdAgregar_Click();
    void cmdQuitar_Click();

    QVariant rubro() const;
    QString descripcionRubro() const;

    vt::forms::DataControl* adcRubros = nullptr;
    vt::forms::DataControl* adcMaterias = nullptr;
    vt::forms::DataControl* adcRubrosMaterias2 = nullptr;
    vt::forms::DataControl* adcRubrosMaterias = nullptr;

    vt::forms::DataGrid* dtgRubros = nullptr;
    vt::forms::BoundTextBox* txtCodigo = nullptr;
    vt::forms::BoundTextBox* txtDescripcion = nullptr;
    vt::forms::DataCombo* dtcMaterias = nullptr;
    vt::forms::DataList* dtlMaterias = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdQuitar = nullptr;

    TablaDeEnlaces materias_;
};

}  // namespace vt::admin
