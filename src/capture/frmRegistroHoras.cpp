#include "capture/frmRegistroHoras.h"

#include <QSignalBlocker>

#include "platform/forms/MessageBox.h"
#include "session/Session.h"

namespace vt::capture {

frmRegistroHoras::frmRegistroHoras()
    : HorasWindowBase(QStringLiteral("frmRegistroHoras"), QStringLiteral("Registro de Horas")) {}

void frmRegistroHoras::Form_Load() {
    shareSaveConnection();
    openDesignQueries();
    loadContracts();

    adcHorasRubrosMaterias->Refresh();
    {
        // The window only adds a block. Its bound controls must never see a
        // stored one: its area and activity would run their change handlers
        // as if the user had chosen them, and reading it would fetch the
        // whole open period. They start empty, as the new row is.
        const QSignalBlocker quiet(adcHoras);
        adcHoras->Refresh();
        vt::db::Recordset& block = adcHoras->Recordset();
        block.AddNew();
        block.setField(QStringLiteral("FunCedula"), vt::startup::CedulaActual);
    }

    // Rate and category start as the first contract's.
    copyContractRateAndCategory();
    setBillingEditable(contractBillsHours());

    {
        const QSignalBlocker blocker(dtpFechas[0]);
        dtpFechas[0]->setDate(QDate::currentDate());
    }
    dtpFechas_Change(0);
}

void frmRegistroHoras::writeTeachingRow(bool teaching) {
    if (!teaching) return;
    // This window's own key: read back on its own connection, so a block that
    // another user inserts meanwhile cannot take its place.
    QVariant key = adcHoras->Recordset().Fields(QStringLiteral("HorId"));
    if (key.isNull()) key = adcHoras->connection()->lastInsertId();

    vt::db::Recordset& teachingRow = adcHorasRubrosMaterias->Recordset();
    rememberForRollback(teachingRow);
    teachingRow.AddNew();
    teachingRow.setField(QStringLiteral("HorId"), key);
    teachingRow.setField(QStringLiteral("RubId"), keyOrNull(dtcRubros->BoundText()));
    teachingRow.setField(QStringLiteral("MatId"), keyOrNull(dtcMaterias->BoundText()));
    teachingRow.setField(QStringLiteral("HorRubMatTurno"), chosenShift());
    teachingRow.Move(0);
    teachingRow.Update();
}

void frmRegistroHoras::reportSaveError(const vt::db::RuntimeError& error) {
    vt::forms::MsgBox(QString::number(error.number()), vt::forms::Msg::OKOnly);
}

}  // namespace vt::capture
