#pragma once

#include "capture/HorasWindowBase.h"

namespace vt::capture {

// "Modificación de Horas": changes the block HorIdActual names, with the
// add, update or delete of its budget-line row.
class frmModificoHoras : public HorasWindowBase {
    Q_OBJECT
  public:
    frmModificoHoras();

    // The block to change; read once, when the window loads.
    static inline qint32 HorIdActual = 0;

  protected:
    void Form_Load() override;
    QString activitiesAreaKey() const override;
    QString budgetLinesActivityKey() const override;
    QString subjectsQuery() const override;
    void writeTeachingRow(bool teaching) override;
    void reportSaveError(const vt::db::RuntimeError& error) override;

  private:
    bool hadTeachingRow_ = false;  // the block had a budget-line row at load
};

}  // namespace vt::capture
