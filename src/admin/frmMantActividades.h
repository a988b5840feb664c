#pragma once

#include <QPushButton>

#include "admin/Enlaces.h"
#include "admin/MantenimientoBase.h"
#include "platform/forms/BoundControls.h"

namespace vt::admin {

// The activities (the maintenance pattern), the areas in which the current
// one is done and, for a teaching activity, the budget line and subject
// pairs to which its hours may be booked.
class frmMantActividades : public MantenimientoBase {
    Q_OBJECT
  public:
    frmMantActividades();

  private:
    // Follows the current activity: both lists narrowed to it.
    void adcPrincipal_MoveComplete() override;
    void chkDocente_Click();
    void dtcMaterias_Change();
    void cmdAgregar_Click();
    void cmdQuitar_Click();
    void cmdAgregarMateria_Click();
    void cmdQuitarMateria_Click();

    QVariant actividad() const;
    QString descripcionActividad() const;

    vt::forms::DataControl* adcActividades = nullptr;
    vt::forms::DataControl* adcAreas = nullptr;
    vt::forms::DataControl* adcAreasActividades2 = nullptr;
    vt::forms::DataControl* adcAreasActividades = nullptr;
    vt::forms::DataControl* adcMaterias = nullptr;
    vt::forms::DataControl* adcRubros = nullptr;
    vt::forms::DataControl* adcDocentesRubrosMaterias2 = nullptr;
    vt::forms::DataControl* adcDocentesRubrosMaterias = nullptr;

    vt::forms::DataGrid* dtgActividades = nullptr;
    vt::forms::BoundTextBox* txtCodigo = nullptr;
    vt::forms::BoundTextBox* txtDescripcion = nullptr;
    vt::forms::BoundCheckBox* chkDocente = nullptr;
    vt::forms::DataCombo* dtcAreas = nullptr;
    vt::forms::DataList* dtlAreasActividades = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdQuitar = nullptr;
    vt::forms::DataCombo* dtcMaterias = nullptr;
    vt::forms::DataCombo* dtcRubros = nullptr;
    vt::forms::DataList* dtlMaterias = nullptr;
    QPushButton* cmdAgregarMateria = nullptr;
    QPushButton* cmdQuitarMateria = nullptr;

    TablaDeEnlaces areas_;
    TablaDeEnlaces parejas_;
};

}  // namespace vt::admin
