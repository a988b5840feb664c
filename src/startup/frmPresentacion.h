#pragma once

#include "platform/forms/Form.h"

class QLabel;

namespace vt::startup {

// The splash window shown by Main while the main window of the role loads.
// Any key closes it.
class frmPresentacion : public vt::forms::Form {
    Q_OBJECT
  public:
    frmPresentacion();

  protected:
    void Form_Load() override;
    void Form_KeyPress(int& keyAscii) override;

  private:
    QLabel* imgNembrio = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblPropaganda = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblWarning = nullptr;
};

}  // namespace vt::startup
