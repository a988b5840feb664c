#pragma once

#include <QAbstractButton>

#include "platform/forms/Form.h"

namespace vt::admin {

// The administrator's main window: a panel of twelve picture buttons that
// open the maintenance windows and the About window, and end the program.
// It holds no data; the windows it opens live on their own, and closing it
// leaves them open.
class frmAdministrador : public vt::forms::Form {
    Q_OBJECT
  public:
    frmAdministrador();

  private:
    // Shows the window's one default instance: loaded afresh after it was
    // closed, brought to the front when it is open.
    template <typename Ventana>
    void mostrar();
    void cmdSalir_Click();

    QAbstractButton* cmdActividades = nullptr;
    QAbstractButton* cmdAreas = nullptr;
    QAbstractButton* cmdDestinos = nullptr;
    QAbstractButton* cmdFuncionarios = nullptr;
    QAbstractButton* cmdInstitutos = nullptr;
    QAbstractButton* cmdMaterias = nullptr;
    QAbstractButton* cmdRubros = nullptr;
    QAbstractButton* cmdTipoHoras = nullptr;
    QAbstractButton* cmdUsuarios = nullptr;
    QAbstractButton* cmdAcerca = nullptr;
    QAbstractButton* cmdAyuda = nullptr;
    QAbstractButton* cmdSalir = nullptr;
};

}  // namespace vt::admin
