#pragma once

#include <QDateEdit>
#include <QPushButton>

#include "consoles/CierreMesBase.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// The area head's tab "Cierre de mes": the area's closing requests, a new
// request, its saving, and the closing of an approved month.
class CierreMesJefeArea : public CierreMesBase {
    Q_OBJECT
  public:
    explicit CierreMesJefeArea(QWidget* parent = nullptr);

    void Form_Load() override;

  private:
    // The area head's console exports the open hours on "Exportar".
    friend class frmJefeArea;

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

    void crearControles();
    void conectar();
    void releerLista();
    // "Guardar"'s own values of the request: requester, area, the date it
    // is sent and the picker's closing date.
    void completarSolicitud();
};

}  // namespace vt::consoles
