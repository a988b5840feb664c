#pragma once

#include "capture/HorasWindowBase.h"

namespace vt::capture {

// "Registro de Horas": enters one new block of hours for CedulaActual under
// one of that staff member's contracts.
class frmRegistroHoras : public HorasWindowBase {
    Q_OBJECT
  public:
    frmRegistroHoras();

  protected:
    void Form_Load() override;
    void writeTeachingRow(bool teaching) override;
    void reportSaveError(const vt::db::RuntimeError& error) override;
};

}  // namespace vt::capture
