// Times the budget and the month report on a large database (see
// bench_generate.cpp), each beside the same query in the sqlite3 shell:
//  - the budget query of the tab "Presupuesto" as the console runs it (the
//    query through ODBC, every group fetched, the two totals), over the open
//    month, the archive's current year and the whole archive;
//  - the report of all hours over the first N open blocks, for N, N/2 and
//    N/4: the data environment's two queries and grouping, laying out the
//    pages, and writing the PDF; the time per band shows whether laying out
//    grows in proportion to the bands.
//
//   veltrano-bench-reports --file BIG.db [--blocks N] [--repeat N] [--sqlite3 PATH]

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

#include "Arguments.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "data/BudgetQuery.h"
#include "data/MonthReportQuery.h"
#include "data/Values.h"
#include "output/ReporteMesActual.h"
#include "output/dteRRHH.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Fonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRender.h"

namespace {

[[noreturn]] void fail(const QString& text) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, text);
}

// Best of several runs, in milliseconds.
double best(int repeat, const std::function<void()>& run) {
    double fastest = 0;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (i == 0 || ms < fastest) fastest = ms;
    }
    return fastest;
}

// The query with its values written in, for the shell.
QString literal(const vt::data::BoundQuery& query) {
    QString sql = query.sql;
    for (const QVariant& value : query.params) {
        const QString text = value.typeId() == QMetaType::QDate
                                 ? value.toDate().toString(Qt::ISODate)
                                 : value.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                    QLatin1Char('\'') + QString(text).replace("'", "''") + QLatin1Char('\''));
    }
    return sql;
}

// The shell's time for a query, its rows written to nowhere; best of repeat.
double shell(const QString& sqlite3, const QString& file, const QString& sql, int repeat) {
    return best(repeat, [&] {
        QProcess process;
        process.start(sqlite3, {QStringLiteral("-readonly"), file});
        if (!process.waitForStarted()) fail(QStringLiteral("No se pudo ejecutar %1.").arg(sqlite3));
        process.write(
            (QStringLiteral(".output /dev/null\n") + sql + QStringLiteral(";\n")).toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(-1);
        if (process.exitCode() != 0) fail(QString::fromUtf8(process.readAllStandardError()));
    });
}

struct Budget {
    long groups = 0;
    double dollars = 0;
    double pesos = 0;
};

// As the tab runs it: every group read, the totals by the currency rule.
Budget runBudget(vt::db::Connection& c, const vt::data::BoundQuery& query) {
    Budget b;
    auto rs = c.openRecordset(query.sql, query.params);
    const int currency = rs->fieldIndex(QStringLiteral("HorMoneda"));
    const int amount = rs->fieldIndex(QStringLiteral("Expr1001"));
    b.groups = rs->RecordCount();
    for (int row = 0; row < b.groups; ++row) {
        const double value = rs->value(row, amount).toDouble();
        (vt::data::isDollars(rs->value(row, currency).toString()) ? b.dollars : b.pesos) += value;
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vt::data::installLocale();
    vt::forms::installFonts();
    QString file, sqlite3 = QStringLiteral("/usr/bin/sqlite3");
    int blocks = 10000;
    int repeat = 3;
    vt::bench::Arguments args("veltrano-bench-reports",
                              "--file BASE.db [--blocks N] [--repeat N] [--sqlite3 RUTA]");
    args.text("--file", file).number("--blocks", blocks, 4).number("--repeat", repeat, 1);
    args.text("--sqlite3", sqlite3);
    if (!args.parse(app.arguments()) || file.isEmpty()) return args.usage();
    return vt::bench::reportingFailures("veltrano-bench-reports", [&] {
        if (!QFileInfo::exists(file)) fail(QStringLiteral("No existe el archivo %1.").arg(file));
        QTemporaryDir dir;
        if (!dir.isValid()) fail(QStringLiteral("No se pudo crear una carpeta temporal."));
        // The data environment opens "RRHHODBC" itself: a data source of
        // this process only, on the file.
        const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
        QFile dsn(ini);
        if (!dsn.open(QIODevice::WriteOnly))
            fail(QStringLiteral("No se pudo escribir %1.").arg(ini));
        dsn.write(vt::tools::OdbcSetup::sqliteDsnEntry(QStringLiteral("RRHHODBC"), file).toUtf8());
        dsn.close();
        qputenv("ODBCINI", QFile::encodeName(ini));
        auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC;Mode=Read"));

        using Choices = vt::data::BudgetChoices;
        const long archived = c->scalar(QStringLiteral("SELECT COUNT(*) FROM HHORAS")).toLongLong();
        const long open = c->scalar(QStringLiteral("SELECT COUNT(*) FROM HORAS")).toLongLong();
        Choices month, year, whole;
        year.period = Choices::Period::CurrentYear;
        year.today = vt::data::databaseToday(*c);
        whole.period = Choices::Period::Range;
        whole.from = c->scalar(QStringLiteral("SELECT MIN(HORFECHA) FROM HHORAS")).toDate();
        whole.to = c->scalar(QStringLiteral("SELECT MAX(HORFECHA) FROM HHORAS")).toDate();
        std::printf("presupuesto (%ld horas abiertas, %ld archivadas), mejor de %d:\n", open,
                    archived, repeat);
        const std::pair<const char*, Choices> periods[] = {
            {"mes en curso", month}, {"año en curso", year}, {"todo el archivo", whole}};
        for (const auto& [name, choices] : periods) {
            const vt::data::BoundQuery query = vt::data::budgetQuery(choices);
            Budget b;
            const double ms = best(repeat, [&] { b = runBudget(*c, query); });
            const double msShell = shell(sqlite3, file, literal(query), repeat);
            std::printf("  %s %5ld grupos  programa %9.1f ms  sqlite3 %9.1f ms  (%.2f)\n",
                        qPrintable(QString::fromUtf8(name).leftJustified(16)), b.groups, ms,
                        msShell, ms / msShell);
        }

        // The report of all hours over the first n open blocks.
        const vt::report::ReportDesign design = vt::output::ReporteMesActual::diseno();
        std::printf("reporte de todas las horas, mejor de %d:\n", repeat);
        for (int n : {blocks / 4, blocks / 2, blocks}) {
            vt::data::MonthReportCommand command = vt::data::monthReportCommand();
            const QVariant last = c->scalar(
                QStringLiteral("SELECT MAX(HORID) FROM (SELECT HORID FROM HORAS ORDER BY HORID "
                               "LIMIT ?) X"),
                {n});
            command.blocks.sql.replace(QStringLiteral(" ORDER BY"),
                                       QStringLiteral(" AND H.HORID<=? ORDER BY"));
            command.blocks.params << last;
            std::shared_ptr<const vt::report::ReportData> data;
            const double msData =
                best(repeat, [&] { data = vt::output::dteRRHH::instance().run(command); });
            vt::report::Document doc;
            const double msLayout = best(repeat, [&] { doc = vt::report::layOut(design, *data); });
            long bands = 0;
            size_t items = 0;
            for (const vt::report::Page& page : doc.pages) items += page.items.size();
            for (const int staff : data->topRows()) {
                bands += 2;
                for (const int group : data->children(0, staff))
                    bands += 2 + long(data->children(1, group).size());
            }
            const QString pdf = dir.filePath(QStringLiteral("reporte.pdf"));
            const double msPdf = best(1, [&] { vt::report::writePdf(doc, pdf); });
            const double msShell = shell(sqlite3, file, literal(command.blocks), repeat);
            std::printf(
                "  %6d bloques %6ld bandas %7zu elementos %4zu páginas  datos %8.1f ms (sqlite3 "
                "%7.1f ms)  diagramado %7.1f ms (%.2f µs/elemento)  PDF %8.1f ms\n",
                n, bands, items, doc.pages.size(), msData, msShell, msLayout,
                msLayout * 1000 / double(items), msPdf);
        }
        return 0;
    });
}
