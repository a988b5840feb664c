#pragma once

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace vt::capture {

// The design and the handlers that the hours entry window and the modify
// window share: the tabs "Horas" and "Contrato" with every control, the data
// controls with their design queries, the cascade from area to activity to
// budget line and subject, the week number, the contract's dates and billing
// rule, and the save of the block row inside one transaction. The two windows
// differ only in their load, in the few query parameters marked virtual, in
// the budget-line row their save writes, and in how a failed save is shown.
class HorasWindowBase : public vt::forms::Form {
    Q_OBJECT
  public:
    ~HorasWindowBase() override;

  protected:
    HorasWindowBase(const QString& objectName, const QString& caption);

    // Handlers of both windows.
    void dtpFechas_Change(int index);
    void dtcAreas_Change();
    void dtcActividades_Change();
    void dtcRubros_Change();
    void dtcContratos_Change();
    void cmdGuardar_Click();
    void cmdCerrar_Click();

    // Where the windows differ.
    virtual QString activitiesAreaKey() const;       // parameter of the activities query
    virtual QString budgetLinesActivityKey() const;  // parameter of the budget-lines query
    virtual QString subjectsQuery() const;           // text of the subjects query
    // Writes the budget-line row (or removes it) after the block row was written.
    virtual void writeTeachingRow(bool teaching) = 0;
    // Shows a failed save; the window stays open.
    virtual void reportSaveError(const vt::db::RuntimeError& error) = 0;

    // Steps both loads share.
    void openDesignQueries();  // the data controls whose design query stays
    void loadContracts();      // contracts of CedulaActual, first row current
    void shareSaveConnection();

    // Values both saves read.
    // The activity the block row will hold: the one chosen in the list, else
    // (unless a choice was lost since) the one the row holds already, which
    // the list may not offer when its area no longer lists it.
    QVariant blockActivity() const;
    // Whether an activity teaches: by its row in the list when it is the one
    // chosen there, else as the database holds it; false for no activity.
    bool activityTeaches(const QVariant& activity) const;
    bool blockActivityTeaches() const { return activityTeaches(blockActivity()); }
    QVariant chosenActivityField(const QString& field) const;
    bool contractBillsHours() const;  // FunFacturador of the current contract row
    QVariant currentContractField(const QString& field) const;
    QString chosenCurrency() const;
    QString chosenShift() const;
    void setBillingEditable(bool editable);
    // The current contract's rate and category into their boxes, as text.
    void copyContractRateAndCategory();
    // The key a list shows, for a key column: no choice stores no key (null),
    // which the column's foreign key accepts where the empty text is refused.
    static QVariant keyOrNull(const QString& boundText);

    // The block row's part of the save: currency, date and contract into the
    // row, the bound controls' edits into it, then the insert or update.
    void writeBlockRow();
    // Before a recordset's first write of the save: what to put back if the
    // transaction rolls back, so that "Guardar" can be pressed again and
    // writes exactly once.
    void rememberForRollback(vt::db::Recordset& recordset);

    // Data controls.
    vt::forms::DataControl* adcHoras;
    vt::forms::DataControl* adcHorasRubrosMaterias;
    vt::forms::DataControl* adcContratos;
    vt::forms::DataControl* adcAreas;
    vt::forms::DataControl* adcActividades;
    vt::forms::DataControl* adcDestinos;
    vt::forms::DataControl* adcTipoHoras;
    vt::forms::DataControl* adcRubros;
    vt::forms::DataControl* adcMaterias;

    QTabWidget* tabRegistroHoras;
    QCalendarWidget* mvSemana;

    // "Horas" tab.
    vt::forms::BoundTextBox* txtHoras;
    vt::forms::DataCombo* dtcTipoHoras;
    QDateEdit* dtpFechas[3];
    vt::forms::BoundTextBox* txtSemana;
    vt::forms::DataCombo* dtcAreas;
    vt::forms::DataCombo* dtcDestinos;
    vt::forms::DataCombo* dtcActividades;
    vt::forms::DataCombo* dtcRubros;
    vt::forms::DataCombo* dtcMaterias;
    QComboBox* cboTurno;
    vt::forms::BoundTextBox* txtHorarioInicial;
    vt::forms::BoundTextBox* txtHorarioFinal;
    vt::forms::BoundTextBox* txtValorHora;
    QComboBox* cboMoneda;
    vt::forms::BoundTextBox* txtCategoria;
    QPushButton* cmdGuardar;
    QPushButton* cmdCerrar;

    // "Contrato" tab.
    vt::forms::DataCombo* dtcContratos;
    vt::forms::BoundTextBox* txtContratoInstituto;
    vt::forms::BoundTextBox* txtContratoArea;
    vt::forms::BoundTextBox* txtContratoValorHora;
    vt::forms::BoundTextBox* txtContratoMoneda;
    vt::forms::BoundTextBox* txtContratoHorasSemanales;
    vt::forms::BoundTextBox* txtContratoHoraEntrada;
    vt::forms::BoundTextBox* txtContratoHoraSalida;
    vt::forms::BoundTextBox* txtContratoCategoria;
    vt::forms::BoundCheckBox* chkFacturador;
    vt::forms::BoundTextBox* txtCedula;
    vt::forms::BoundTextBox* txtNombres;
    vt::forms::BoundTextBox* txtApellidos;
    vt::forms::BoundTextBox* txtDireccion;
    vt::forms::BoundTextBox* txtTelefonos;

  private:
    void createDataControls();  // with their design queries
    void buildHorasTab(QWidget* page);
    void buildContratoTab(QWidget* page);
    void connectHandlers();
    void undoAfterRollback();

    struct Undo {
        vt::db::Recordset* recordset;
        std::shared_ptr<const vt::db::Recordset::Snapshot> state;
    };
    std::vector<Undo> undo_;
};

}  // namespace vt::capture
