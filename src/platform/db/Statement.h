#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace vt::db {

class Connection;

// One statement run on a connection: prepared, its values bound, run with the
// connection's command time-out, forward only. Every failure is a
// RuntimeError described by the layer's table of database errors
// (DatabaseErrors.h). A connection found lost is opened anew, and the
// statement run once more, when no unfinished transaction work would be lost
// by it. Counted by FaultInjection unless it is the layer's own session or
// transaction control.
class Statement {
  public:
    enum class Counting { Counted, Uncounted };

    Statement(Connection& connection, const QString& sql, const QVariantList& params = {},
              Counting counting = Counting::Counted);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    QSqlQuery& query() { return query_; }
    int rowsAffected() const { return query_.numRowsAffected(); }
    bool next() { return query_.next(); }

    // Columns the driver reports as bits (flags), which Qt reads as numbers.
    static QVector<bool> bitColumns(const QSqlRecord& record);
    // A value as the layer hands it out: flags as bool, nulls typed.
    static QVariant normalized(const QVariant& value, bool bit);
    // The record with flag columns typed as bool.
    QSqlRecord record() const;

  private:
    void run(Connection& connection, const QString& sql, const QVariantList& params);

    QSqlQuery query_;
};

}  // namespace vt::db
