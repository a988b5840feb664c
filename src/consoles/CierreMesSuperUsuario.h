#pragma once

#include <QPushButton>
#include <QWidget>

#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// The super user's tab "Cierre de mes": an area's closing requests, narrowed
// by month and year, their approval, refusal and comment. The console hosts
// it as tab 4 and calls Form_Load when it loads.
class CierreMesSuperUsuario : public QWidget {
    Q_OBJECT
  public:
    explicit CierreMesSuperUsuario(QWidget* parent = nullptr);

    void Form_Load();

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

    void dtcAreas_Change();
    void dtcAños_Change();
    void chkCierreAutorizado_Click();
    void cmdGuardar_Click();
    void adcCierres_MoveComplete();

  private:
    // The area's list query: every request of the area with the requester's
    // name as names, a comma, a blank and surnames.
    QString consultaArea() const;
};

}  // namespace vt::consoles
