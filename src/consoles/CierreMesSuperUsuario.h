#pragma once

#include <QPushButton>

#include "consoles/CierreMesBase.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// The super user's tab "Cierre de mes": an area's closing requests, narrowed
// by month and year, their approval, refusal and comment.
class CierreMesSuperUsuario : public CierreMesBase {
    Q_OBJECT
  public:
    explicit CierreMesSuperUsuario(QWidget* parent = nullptr);

    void Form_Load() override;

  private:
    vt::forms::DataControl* adcAreas = nullptr;
    vt::forms::DataControl* adcAños = nullptr;
    vt::forms::DataControl* adcMeses = nullptr;
    vt::forms::DataControl* adcCierres = nullptr;
    vt::forms::DataCombo* dtcAreas = nullptr;
    vt::forms::DataCombo* dtcAños = nullptr;
    vt::forms::DataCombo* dtcMeses = nullptr;
    vt::forms::DataGrid* dtgCierreMeses = nullptr;
    vt::forms::BoundCheckBox* chkCierreAutorizado = nullptr;
    vt::forms::BoundCheckBox* chkCierreNegado = nullptr;
    vt::forms::BoundMultiLineTextBox* txtComentarioJefeArea = nullptr;
    vt::forms::BoundMultiLineTextBox* txtComentarioSuperUsuario = nullptr;
    QPushButton* cmdGuardar = nullptr;

    void crearControles();
    void conectar();

    void dtcAreas_Change();
    void dtcAños_Change();
    void chkCierreAutorizado_Click();
    void cmdGuardar_Click();
    void adcCierres_MoveComplete();

    // The area's list query: every request of the area with the requester's
    // name as names, a comma, a blank and surnames.
    QString consultaArea() const;
};

}  // namespace vt::consoles
