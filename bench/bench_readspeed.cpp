// Times reading rows beside the bare database engine, on a large database
// (see generate.cpp; with --staff 100 each staff member has about 1,000 open
// and 10,000 archived hours):
//  - activating the common user's console, which re-reads the current month;
//  - choosing "Mi archivo", which runs the archive query;
//  - opening a recordset of all 100,000 open hours.
// Each is timed with rows read through QtSql one value at a time (as before
// the block fetch) and by blocks (as now), and the same SQL with the same
// parameter values is run by the engine's own shell with the program's
// connection settings: `sqlite3` on the data source's file (foreign keys on,
// the same lock time-out), timed by its .timer; or `psql` on the data
// source's server, database and user, as a prepared statement (the driver
// prepares on the server), timed by its \timing; a new shell for each run,
// whose second run of the query is the one timed. Output is discarded. Every
// figure is the median of --repeat runs, after one run that is not counted.
// Last, peak memory per held row for the 100,000 rows, each way in a fresh
// process of its own.
//
//   veltrano-bench-readspeed (--file BIG.db | --dsn RRHHODBC) [--repeat N]
//                            [--sqlite3 PATH] [--psql PATH]
//
// With --file the process gets its own "RRHHODBC" pointing at the file; with
// --dsn the data source already defined under that name is used.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "Arguments.h"
#include "ConsoleBench.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "consoles/frmUsuarioComun.h"
#include "data/HoursQuery.h"
#include "data/Values.h"
#include "platform/db/BlockFetch.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"

namespace {

using vt::data::BoundQuery;

[[noreturn]] void fail(const QString& text) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, text);
}

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One timed run of action, in ms; before runs ahead of it, untimed.
double timeOnce(const std::function<void()>& before, const std::function<void()>& action) {
    before();
    // Recordsets that a refresh replaced go at the next turn of the event
    // loop, as they would in the program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.nsecsElapsed() / 1e6;
}

// All open hours: the staff member's query without its condition on him.
BoundQuery allOpenHours() {
    BoundQuery query = vt::data::hoursQuery(vt::data::kHorasAbiertas, QString());
    const QString byStaff = QStringLiteral(" AND H.FUNCEDULA=?");
    if (!query.sql.contains(byStaff))
        fail(QStringLiteral("La consulta de horas cambió; actualice el banco de pruebas."));
    query.sql.remove(byStaff);
    query.params.clear();
    return query;
}

// The query with its i-th "?" (outside quotes) written as prefix + i, 1-based.
QString numberedPlaceholders(const QString& sql, QChar prefix) {
    QString out;
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += prefix + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// A parameter value as the engine's shell takes it: the SQL literal of a
// text (quotes doubled), a day or a number.
QString literal(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("NULL");
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return value.toString();
        case QMetaType::QDate:
            return QLatin1Char('\'') + value.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
        default:
            return QLatin1Char('\'') +
                   value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                   QLatin1Char('\'');
    }
}

// The engine's shell: its command, its arguments, the settings it starts
// with and how it prints the time of a statement.
struct Engine {
    QString name;
    QString program;
    QStringList arguments;
    QString preamble;  // settings, before the query runs
    QRegularExpression time;
    double unitMs = 1;

    // Runs the query twice in a new shell and gives the time of the second
    // run, in ms, the shell's caches warm as the program's are.
    double run(const BoundQuery& query) const {
        QString script = preamble;
        QStringList args = arguments;
        QString sql = query.sql;
        if (name == QLatin1String("sqlite3")) {
            for (int i = 0; i < query.params.size(); ++i)
                script += QStringLiteral(".parameter set ?%1 \"%2\"\n")
                              .arg(i + 1)
                              .arg(literal(query.params[i])
                                       .replace(QLatin1Char('"'), QStringLiteral("\\\"")));
            script += QStringLiteral(".output /dev/null\n.timer on\n");
            sql = numberedPlaceholders(sql, QLatin1Char('?')) + QLatin1Char(';');
        } else {
            // psql quotes each value itself (:'pN').
            QStringList values;
            for (int i = 0; i < query.params.size(); ++i) {
                args << QStringLiteral("-v")
                     << QStringLiteral("p%1=%2").arg(i + 1).arg(query.params[i].toString());
                values << QStringLiteral(":'p%1'").arg(i + 1);
            }
            script += QStringLiteral("\\o /dev/null\n\\timing on\nPREPARE vt_q AS %1;\n")
                          .arg(numberedPlaceholders(sql, QLatin1Char('$')));
            sql = values.isEmpty() ? QStringLiteral("EXECUTE vt_q;")
                                   : QStringLiteral("EXECUTE vt_q(%1);").arg(values.join(u','));
        }
        script += sql + QLatin1Char('\n') + sql + QLatin1Char('\n');

        QProcess process;
        process.start(program, args);
        if (!process.waitForStarted()) fail(QStringLiteral("No se pudo ejecutar %1.").arg(program));
        process.write(script.toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(-1);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            fail(QStringLiteral("%1 falló: %2")
                     .arg(name, QString::fromUtf8(process.readAllStandardError())));
        std::vector<double> ms;
        auto match = time.globalMatch(out);
        while (match.hasNext()) ms.push_back(match.next().captured(1).toDouble() * unitMs);
        // psql times the PREPARE too.
        if (ms.size() != (name == QLatin1String("psql") ? 3u : 2u))
            fail(QStringLiteral("%1 no dio los tiempos esperados:\n%2").arg(name, out));
        return ms.back();
    }
};

Engine sqliteEngine(vt::db::Connection& c, const QString& shell) {
    auto files = c.openRecordset(QStringLiteral("PRAGMA database_list"));
    QString file;
    for (long row = 0; row < files->RecordCount(); ++row)
        if (files->value(int(row), 1).toString() == QLatin1String("main"))
            file = files->value(int(row), 2).toString();
    if (file.isEmpty()) fail(QStringLiteral("La base SQLite no está en un archivo."));
    // The data source's settings: foreign keys enforced, 10 s lock time-out.
    return {QStringLiteral("sqlite3"),
            shell,
            {QStringLiteral("-batch"), QStringLiteral("-bail"), file},
            QStringLiteral("PRAGMA foreign_keys = ON;\n.timeout 10000\n"),
            QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")),
            1000};
}

Engine postgresEngine(vt::db::Connection& c, const QString& shell) {
    auto server = c.openRecordset(
        QStringLiteral("SELECT current_database(), host(inet_server_addr()), inet_server_port(), "
                       "current_user"));
    QStringList args = {QStringLiteral("-X"),
                        QStringLiteral("-q"),
                        QStringLiteral("-A"),
                        QStringLiteral("-t"),
                        QStringLiteral("-w"),
                        QStringLiteral("-v"),
                        QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-d"),
                        server->Fields(0).toString(),
                        QStringLiteral("-U"),
                        server->Fields(3).toString()};
    // Over a local socket the server has no address: psql finds it itself.
    if (!server->Fields(1).isNull())
        args << QStringLiteral("-h") << server->Fields(1).toString() << QStringLiteral("-p")
             << server->Fields(2).toString();
    return {QStringLiteral("psql"),
            shell,
            args,
            QString(),
            QRegularExpression(QStringLiteral("Time: ([0-9.]+) ms")),
            1};
}

struct Line {
    const char* name;
    long rows = 0;
    double qt = 0, blocks = 0, engine = 0;
};

void print(const Engine& engine, const std::vector<Line>& lines) {
    std::printf("\n%-42s %7s %13s %13s %10s %8s %8s\n", "", "filas", "QtSql (antes)", "bloques",
                qPrintable(engine.name), "antes/m", "ahora/m");
    for (const Line& l : lines)
        std::printf("%-42s %7ld %10.1f ms %10.1f ms %7.1f ms %8.2f %8.2f\n", l.name, l.rows, l.qt,
                    l.blocks, l.engine, l.qt / l.engine, l.blocks / l.engine);
}

// A figure of this process's /proc status (VmHWM: its peak memory), in KiB.
long statusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return 0;
}

// Peak memory per row of a recordset of all open hours, held (run in a
// process of its own, so that no earlier read lends it memory).
int memoryChild(vt::db::Connection& connection, bool blocks) {
    vt::db::BlockFetch::setEnabled(blocks);
    const BoundQuery query = allOpenHours();
    const long before = statusKiB("VmHWM:");
    auto rs = connection.openRecordset(query.sql, query.params);
    const long rows = rs->RecordCount();
    const long peak = statusKiB("VmHWM:");
    std::printf("%-42s %7ld filas  pico %7.1f MiB  %6.0f bytes por fila\n",
                blocks ? "memoria, por bloques" : "memoria, QtSql valor a valor", rows,
                (peak - before) / 1024.0, rows ? (peak - before) * 1024.0 / rows : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString file, dsn, memory;
    QString sqlite3 = QStringLiteral("/usr/bin/sqlite3"), psql = QStringLiteral("/usr/bin/psql");
    int repeat = 7;
    vt::bench::Arguments args("veltrano-bench-readspeed",
                              "(--file BASE.db | --dsn RRHHODBC) [--repeat N] [--sqlite3 RUTA] "
                              "[--psql RUTA]");
    // --memoria is the child process that measures the memory of one way.
    args.text("--file", file).text("--dsn", dsn).number("--repeat", repeat, 5);
    args.text("--sqlite3", sqlite3).text("--psql", psql).text("--memoria", memory);
    args.exactlyOne("--file", "--dsn");
    if (!args.parse(app.arguments())) return args.usage();
    if (!memory.isEmpty() && memory != QLatin1String("qt") && memory != QLatin1String("bloques"))
        return args.usage();
    QTemporaryDir folder;
    return vt::bench::reportingFailures("veltrano-bench-readspeed", [&] {
        if (!vt::bench::prepareConsoleBench("veltrano-bench-readspeed", file, dsn, folder))
            return 2;
        auto connection = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
        if (!memory.isEmpty()) return memoryChild(*connection, memory == QLatin1String("bloques"));

        const Engine engine = connection->dialect().kind() == vt::db::DbKind::PostgreSQL
                                  ? postgresEngine(*connection, psql)
                                  : sqliteEngine(*connection, sqlite3);
        // The staff member with the most open hours.
        auto top = connection->openRecordset(
            QStringLiteral("SELECT FunCedula, COUNT(*) AS Expr1000 FROM HORAS GROUP BY FunCedula "
                           "ORDER BY COUNT(*) DESC, FunCedula"));
        if (top->RecordCount() == 0) fail(QStringLiteral("La base no tiene horas abiertas."));
        const QString cedula = top->Fields(0).toString();

        vt::session::UsuarioLogin = QStringLiteral("bench");
        vt::session::CedulaActual = cedula;
        vt::session::AreaActual = QStringLiteral("A001");
        vt::session::PerfilActual = 5;
        auto* other = new vt::forms::Form;
        auto& console = vt::forms::DefaultInstance<vt::consoles::frmUsuarioComun>::get();
        console.Show();

        // The three are run in turn, round after round (the first round not
        // counted), so that a machine busy with other work weighs on all alike.
        const auto measure = [&](Line& line, const BoundQuery& query,
                                 const std::function<void()>& before,
                                 const std::function<void()>& action) {
            std::vector<double> qt, blocks, shell;
            for (int round = 0; round <= repeat; ++round) {
                vt::db::BlockFetch::setEnabled(false);
                const double a = timeOnce(before, action);
                vt::db::BlockFetch::setEnabled(true);
                const double b = timeOnce(before, action);
                const double c = engine.run(query);
                if (round == 0) continue;
                qt.push_back(a);
                blocks.push_back(b);
                shell.push_back(c);
            }
            line.qt = median(qt);
            line.blocks = median(blocks);
            line.engine = median(shell);
        };
        std::vector<Line> lines;

        Line activation{"activación de la consola (mes en curso)"};
        measure(
            activation, vt::data::hoursQuery(vt::data::kHorasAbiertas, cedula),
            [&] { other->Show(); }, [&] { console.activate(); });
        activation.rows =
            console.findChild<vt::forms::DataGrid*>(QStringLiteral("dtgMesActual"))->rowCount();
        lines.push_back(activation);

        Line archive{"pestaña \"Mi archivo\""};
        measure(
            archive, vt::data::hoursQuery(vt::data::kHorasArchivadas, cedula),
            [&] {
                console.findChild<QTabWidget*>(QStringLiteral("sstPrincipal"))->setCurrentIndex(0);
            },
            [&] {
                console.findChild<QTabWidget*>(QStringLiteral("sstPrincipal"))->setCurrentIndex(1);
            });
        archive.rows =
            console.findChild<vt::forms::DataGrid*>(QStringLiteral("dtgMiArchivo"))->rowCount();
        lines.push_back(archive);
        vt::forms::Form::endAll();

        Line all{"todas las horas abiertas (recordset)"};
        const BoundQuery everything = allOpenHours();
        // The previous recordset goes before the clock starts, as a window's
        // goes after its refresh.
        std::unique_ptr<vt::db::Recordset> held;
        measure(
            all, everything, [&] { held.reset(); },
            [&] {
                held = connection->openRecordset(everything.sql, everything.params);
                all.rows = held->RecordCount();
            });
        held.reset();
        lines.push_back(all);
        print(engine, lines);

        std::printf("\n");
        std::fflush(stdout);
        for (const char* way : {"qt", "bloques"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList childArgs = {QStringLiteral("--memoria"), QLatin1String(way)};
            childArgs << (file.isEmpty() ? QStringList{QStringLiteral("--dsn"), dsn}
                                         : QStringList{QStringLiteral("--file"), file});
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            child.waitForFinished(-1);
        }
        return 0;
    });
}
