#pragma once

#include <QDateEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// The area head's tab "Cierre de mes": the area's closing requests, a new
// request, its saving, and the closing of an approved month. The console
// hosts it as tab 4 and calls Form_Load when it loads.
class CierreMesJefeArea : public QWidget {
    Q_OBJECT
  public:
    explicit CierreMesJefeArea(QWidget* parent = nullptr);

    void Form_Load();

    vt::forms::DataControl* adcCierreMeses = nullptr;
    vt::forms::DataGrid* dtgCierreMeses = nullptr;
    vt::forms::BoundTextBox* txtMesCierre = nullptr;
    vt::forms::BoundTextBox* txtAnioCierre = nullptr;
    QDateEdit* dtpFechaCierre = nullptr;
    vt::forms::BoundTextBox* txtUbicacionArchivoHoras = nullptr;
    vt::forms::BoundMultiLineTextBox* txtComentariosJefeArea = nullptr;
    vt::forms::BoundMultiLineTextBox* txtComentariosSuperUsuario = nullptr;
    vt::forms::BoundCheckBox* chkAprobadoSuperUsuario = nullptr;
    vt::forms::BoundCheckBox* chkDesaprobadoSuperUsuario = nullptr;
    vt::forms::BoundCheckBox* chkMesCerrado = nullptr;
    QPushButton* cmdSolicitarCierre = nullptr;
    QPushButton* cmdGuardar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdExportar = nullptr;

    void cmdSolicitarCierre_Click();
    void cmdGuardar_Click();
    void adcCierreMeses_MoveComplete();
    void cmdCerrar_Click();

  private:
    void releerLista();
};

}  // namespace vt::consoles
