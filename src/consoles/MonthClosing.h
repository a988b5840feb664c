#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace vt::db {
class Connection;
}

namespace vt::consoles {

// Today's date as the closing tabs see it. Tests fix it so that a request
// started "today" has a known month, year and dates.
class ClosingClock {
  public:
    static QDate today();
    // A null date goes back to the system clock.
    static void setToday(const QDate& day);
};

// How a closing attempt ended.
enum class ClosingOutcome {
    Closed,         // hours moved (possibly none) and the request marked closed
    NotApproved,    // the database holds the request unapproved: nothing moved
    AlreadyClosed,  // another session closed it meanwhile: nothing moved
    NotFound,       // no such request of this area: nothing moved
    NoClosingDate,  // the request has no closing date (another program wrote it): nothing moved
};

struct ClosingResult {
    ClosingOutcome outcome = ClosingOutcome::NotFound;
    int archived = 0;   // rows copied to HHORAS and removed from HORAS
    QDate closingDate;  // the cut-off used, as the database holds it
};

// Carries out the month closing of one request of the area: copies the
// area's open hours dated on or before the request's closing date from HORAS
// to HHORAS, removes them from HORAS and marks the request closed, all in one
// transaction on a connection of its own. The request is re-read inside that
// transaction, so a request that was closed, or is not approved, by the time
// the lock is held moves nothing. Throws vt::db::RuntimeError when the
// database fails; the database is then as it was before.
ClosingResult closeMonth(const QString& connectionString, const QVariant& cieMesId,
                         const QString& areId);

// The same closing on a connection the caller holds (that of the list the
// request was read from), where `markClosed` writes the request's row inside
// the closing's transaction: its closed flag together with whatever else the
// user changed in it. A write refused by the optimistic lock (the request
// changed since it was read) rolls the whole closing back.
ClosingResult closeMonth(const std::shared_ptr<vt::db::Connection>& connection,
                         const QVariant& cieMesId, const QString& areId,
                         const std::function<void()>& markClosed);

}  // namespace vt::consoles
