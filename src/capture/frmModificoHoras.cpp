#include "capture/frmModificoHoras.h"

#include <QSignalBlocker>

#include "data/Values.h"
#include "platform/forms/MessageBox.h"

namespace vt::capture {

frmModificoHoras::frmModificoHoras()
    : HorasWindowBase(QStringLiteral("frmModificoHoras"), QStringLiteral("Modificación de Horas")) {
}

void frmModificoHoras::Form_Load() {
    shareSaveConnection();
    openDesignQueries();
    loadContracts();

    // The bound controls take the stored block; their lists run their change
    // handlers as for a choice of the user.
    adcHoras->setRecordSource(QStringLiteral("SELECT * FROM HORAS WHERE HORID=?"), {HorIdActual});
    adcHoras->Refresh();
    vt::db::Recordset& block = adcHoras->Recordset();
    if (!block.BOF() && !block.EOF()) {
        const QDate day = block.Fields(QStringLiteral("HorFecha")).toDate();
        if (day.isValid()) {
            // The stored week stays as it is until another date is chosen.
            const QSignalBlocker blocker(dtpFechas[0]);
            dtpFechas[0]->setDate(day);
        }
        const QString currency = block.Fields(QStringLiteral("HorMoneda")).toString();
        cboMoneda->setCurrentIndex(currency == vt::data::kPesosUruguayos ? 0 : 1);
        // An activity that its area no longer lists shows as none, yet it is
        // still the block's: it applies its teaching state all the same.
        if (dtcActividades->binding().chosenIndex() < 0) dtcActividades_Change();
    }

    adcHorasRubrosMaterias->setRecordSource(
        QStringLiteral("SELECT * FROM HORAS_RUBROS_MATERIAS WHERE HORID=?"), {HorIdActual});
    adcHorasRubrosMaterias->Refresh();
    vt::db::Recordset& teachingRows = adcHorasRubrosMaterias->Recordset();
    hadTeachingRow_ = teachingRows.RecordCount() >= 1;
    if (hadTeachingRow_) {
        const int shift = vt::data::shiftItems().indexOf(
            teachingRows.Fields(QStringLiteral("HorRubMatTurno")).toString());
        if (shift >= 0) cboTurno->setCurrentIndex(shift);
        dtcRubros->setDataSource(adcHorasRubrosMaterias, QStringLiteral("RubId"));
        dtcMaterias->setDataSource(adcHorasRubrosMaterias, QStringLiteral("MatId"));
    }
}

QString frmModificoHoras::activitiesAreaKey() const {
    return dtcAreas->BoundText();
}

QString frmModificoHoras::budgetLinesActivityKey() const {
    const QVariant chosen = chosenActivityField(QStringLiteral("ActId"));
    return chosen.isNull() ? blockActivity().toString() : chosen.toString();
}

QString frmModificoHoras::subjectsQuery() const {
    return QStringLiteral(
        "SELECT M.MATID, M.MATDESCRIPCION FROM MATERIAS M, DOCENTES_RUBROS_MATERIAS DRM WHERE "
        "M.MATID=DRM.MATID AND DRM.ACTID=? AND DRM.RUBID=?");
}

void frmModificoHoras::writeTeachingRow(bool teaching) {
    vt::db::Recordset& teachingRows = adcHorasRubrosMaterias->Recordset();
    if (teaching) {
        if (!hadTeachingRow_) {
            rememberForRollback(teachingRows);
            teachingRows.AddNew();
            teachingRows.setField(QStringLiteral("HorId"),
                                  adcHoras->Recordset().Fields(QStringLiteral("HorId")));
        }
        // What the two lists show, also into an existing row: a list refilled
        // for another activity may no longer show the stored budget line or
        // subject, and then the row must not keep them unseen.
        teachingRows.setField(QStringLiteral("RubId"), keyOrNull(dtcRubros->BoundText()));
        teachingRows.setField(QStringLiteral("MatId"), keyOrNull(dtcMaterias->BoundText()));
        teachingRows.setField(QStringLiteral("HorRubMatTurno"), chosenShift());
        // Writes the chosen budget line and subject into an existing row.
        teachingRows.Move(0);
        rememberForRollback(teachingRows);
        teachingRows.Update();
    } else if (hadTeachingRow_) {
        rememberForRollback(teachingRows);
        teachingRows.MoveFirst();
        teachingRows.Delete();
    }
}

void frmModificoHoras::reportSaveError(const vt::db::RuntimeError& error) {
    vt::forms::MsgBox(error.description(), vt::forms::Msg::OKOnly);
}

}  // namespace vt::capture
