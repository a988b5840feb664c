#include "consoles/MonthClosing.h"

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace vt::consoles {

namespace {

QDate fixedToday;

const QString kCopy = QStringLiteral(
    "INSERT INTO HHORAS (HORID,FUNCEDULA,AREID,ACTID,DESID,FUNINSID,HORFECHA,HORSEMANA,"
    "HORVALORHORA,HORHORAS,HORCATEGORIA,TIPID,HORMONEDA,HORHORARIOINICIAL,HORHORARIOFINAL) "
    "SELECT * FROM HORAS WHERE HORFECHA <= ? AND AREID = ?");
const QString kRemove = QStringLiteral("DELETE FROM HORAS WHERE HORFECHA <= ? AND AREID = ?");
const QString kMark = QStringLiteral("UPDATE CIERREMESES SET CIEMESCERRADO = ? WHERE CIEMESID = ?");

}  // namespace

QDate ClosingClock::today() {
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void ClosingClock::setToday(const QDate& day) {
    fixedToday = day;
}

ClosingResult closeMonth(const QString& connectionString, const QVariant& cieMesId,
                         const QString& areId) {
    auto connection = db::Connection::open(connectionString);
    return closeMonth(connection, cieMesId, areId, [&] {
        connection->execute(kMark, {true, cieMesId});
    });
}

ClosingResult closeMonth(const std::shared_ptr<db::Connection>& connection,
                         const QVariant& cieMesId, const QString& areId,
                         const std::function<void()>& markClosed) {
    ClosingResult result;

    // SQLite: BEGIN IMMEDIATE takes the database's write lock before the
    // first read, so no other user can add, change or remove hours between
    // the copy and the removal.
    db::Transaction transaction(connection, true);
    // Under READ COMMITTED (PostgreSQL) the copy and the removal would each
    // see the hours committed before it started, so an hour entered between
    // them would be removed without having been copied. The exclusive lock
    // makes other writers of HORAS wait until we commit, while readers (the
    // consoles' grids) go on; unlike SERIALIZABLE it needs no retry loop and
    // never fails a closing because somebody entered hours.
    const db::Dialect& dialect = connection->dialect();
    if (const QString lock = dialect.lockTableExclusive(QStringLiteral("HORAS")); !lock.isEmpty())
        connection->execute(lock);

    // The console's list is a snapshot: what counts is the request as the
    // database holds it now that the hours are locked, its closing date
    // included, and kept from other sessions' changes until this one commits.
    const QString check = QStringLiteral(
                              "SELECT CIEMESAPROBADO, CIEMESCERRADO, CIEMESFECHACIERRE FROM "
                              "CIERREMESES WHERE CIEMESID = ? AND AREID = ?") +
                          dialect.forUpdate();
    auto request = connection->openRecordset(check, {cieMesId, areId});
    if (request->EOF()) return result;  // rolled back: nothing was written
    if (vt::db::flagSet(request->Fields(QStringLiteral("CIEMESCERRADO")))) {
        result.outcome = ClosingOutcome::AlreadyClosed;
        return result;
    }
    if (!vt::db::flagSet(request->Fields(QStringLiteral("CIEMESAPROBADO")))) {
        result.outcome = ClosingOutcome::NotApproved;
        return result;
    }
    result.closingDate = request->Fields(QStringLiteral("CIEMESFECHACIERRE")).toDate();
    request.reset();
    // Without a cut-off nothing can be archived: a request marked closed
    // with nothing moved would close the month in name only.
    if (!result.closingDate.isValid()) {
        result.outcome = ClosingOutcome::NoClosingDate;
        return result;
    }

    const QVariantList params{result.closingDate, areId};
    result.archived = connection->execute(kCopy, params);
    connection->execute(kRemove, params);
    markClosed();
    transaction.commit();
    result.outcome = ClosingOutcome::Closed;
    return result;
}

}  // namespace vt::consoles
