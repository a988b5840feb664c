#pragma once

#include <QVariant>
#include <functional>
#include <vector>

namespace vt::db {

class Dialect;
class Statement;

// The fast read of a static recordset: the rows of an executed statement are
// fetched a few hundred at a time into column arrays bound on the ODBC
// statement handle underneath QtSql, texts in the narrow (UTF-8) form, and
// turned into the same values that reading them one by one through QtSql
// gives: the same types, typed nulls, flags as bool, decimals as the
// driver's double. QtSql keeps everything else (execution, parameters,
// column layout, writes).
namespace BlockFetch {

enum class Outcome {
    // Every row was handed to the sink.
    Read,
    // Nothing was fetched (a column of a type this path does not know, texts
    // the driver would not give as UTF-8, no ODBC handle): read the rows
    // through QtSql from the same statement.
    NotSuitable,
    // Some rows were fetched and handed over when a value did not fit its
    // block (a text longer than its column reports, as SQLite allows) or a
    // fetch failed: drop those rows, run the statement again and read it
    // through QtSql, which reports any error as it always has.
    Abandoned,
};

using RowSink = std::function<void(std::vector<QVariant>&& values)>;

// Reads every row of the statement, which must be executed and not yet
// fetched from. The sink receives one row at a time, in order.
Outcome readRows(Statement& statement, const Dialect& dialect, const RowSink& sink);

// Process-wide switch, on unless turned off: tests and benchmarks read the
// same rows both ways with it. Thread-safe.
void setEnabled(bool enabled);
bool enabled();
// Result sets that readRows read whole, since the process started: lets a
// test tell that a query took this path. Thread-safe.
long resultSetsRead();

}  // namespace BlockFetch

}  // namespace vt::db
