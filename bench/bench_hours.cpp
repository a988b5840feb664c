// Times opening the consoles' hours queries on a large database (see
// generate.cpp): one staff member's open hours, a whole area's open hours,
// all open hours, and one staff member's archive.
//
//   veltrano-bench-hours (--file BIG.db | --dsn NAME) [--repeat N]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "Arguments.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "data/HoursQuery.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"

namespace {

// Builds four named queries and times each on one shared connection. main takes a sample staff
// member and area from HORAS, binds them into the cases, and hands each case to time(), which
// opens it repeatedly and prints the row count with the fastest, median and slowest run. The area
// and unfiltered cases are made by rewriting the SQL text of the staff query, so they depend on
// its exact wording.
struct Case {
    const char* name;
    vt::data::BoundQuery query;
};

// The staff member's query with the area in place of the staff member: the
// same joins and columns, as the area report and the export read them.
vt::data::BoundQuery areaQuery(const QString& area) {
    // The empty staff value only fills the parameter list, which is replaced below.
    vt::data::BoundQuery query = vt::data::hoursQuery(vt::data::kHorasAbiertas, QString());
    const QString byStaff = QStringLiteral("H.FUNCEDULA=?");
    // QString::replace does nothing when the text is absent, so without this check the area would
    // be bound to the staff condition and the wrong query timed.
    if (!query.sql.contains(byStaff))
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("La consulta de horas cambió; actualice el banco de pruebas."));
    query.sql.replace(byStaff, QStringLiteral("H.AREID=?"));
    query.params = {area};
    return query;
}

// Reuses areaQuery for its wording check. The condition becomes 1=1 so the surrounding WHERE stays
// valid, and the parameter goes with its placeholder.
vt::data::BoundQuery allOpenHours() {
    vt::data::BoundQuery query = areaQuery(QString());
    query.sql.replace(QStringLiteral("H.AREID=?"), QStringLiteral("1=1"));
    query.params.clear();
    return query;
}

void time(vt::db::Connection& connection, const Case& c, int repeat) {
    std::vector<double> ms;
    long rows = 0;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto rs = connection.openRecordset(c.query.sql, c.query.params);
        // Counting is inside the timed span; rs is released only after the clock is read.
        rows = rs->RecordCount();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // No run is discarded, so a slow first one shows in the maximum. With 4 runs the median is
    // index 2, the third fastest. An empty list would break front(), so repeat must be at least 1.
    std::printf("%-34s %8ld filas  mín %9.1f ms  mediana %9.1f ms  máx %9.1f ms\n", c.name, rows,
                ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString file, dsn;
    int repeat = 5;
    vt::bench::Arguments args("veltrano-bench-hours",
                              "(--file BASE.db | --dsn NOMBRE) [--repeat N]");
    args.text("--file", file).text("--dsn", dsn).number("--repeat", repeat, 1);
    args.exactlyOne("--file", "--dsn");
    if (!args.parse(app.arguments())) return args.usage();
    return vt::bench::reportingFailures("veltrano-bench-hours", [&] {
        // Checked before connecting, since SQLite can create a missing file on opening.
        if (!file.isEmpty() && !QFileInfo::exists(file))
            throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument,
                                       QStringLiteral("No existe el archivo %1.").arg(file));
        auto connection = file.isEmpty() ? vt::db::Connection::open(QStringLiteral("DSN=") + dsn)
                                         : vt::tools::OdbcSetup::openSqliteFile(file);
        // MIN gives the same key on every run over the same data. The archive case uses it too,
        // though it is picked from HORAS.
        const QString cedula =
            connection->scalar(QStringLiteral("SELECT MIN(FunCedula) FROM HORAS")).toString();
        const QString area =
            connection->scalar(QStringLiteral("SELECT MIN(AreId) FROM HORAS")).toString();
        const Case cases[] = {
            {"horas abiertas de un funcionario",
             vt::data::hoursQuery(vt::data::kHorasAbiertas, cedula)},
            {"horas abiertas de un área", areaQuery(area)},
            {"todas las horas abiertas", allOpenHours()},
            {"archivo de un funcionario", vt::data::hoursQuery(vt::data::kHorasArchivadas, cedula)},
        };
        for (const Case& c : cases) time(*connection, c, repeat);
        return 0;
    });
}
