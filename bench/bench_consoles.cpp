// Times the common user's console on a large database (see generate.cpp; with
// --staff 100 each staff member has about 1,000 open and 10,000 archived
// hours): activating the console, which re-reads the current month, and
// choosing "Mi archivo", which runs the archive query.
//
//   veltrano-bench-consoles (--file BIG.db | --dsn RRHHODBC) [--repeat N]
//
// With --file the process gets its own "RRHHODBC" pointing at the file; with
// --dsn the data source already defined under that name is used.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"

namespace {

void report(const char* name, long rows, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %8ld filas  mín %9.1f ms  mediana %9.1f ms  máx %9.1f ms\n", name, rows,
                ms.front(), ms[ms.size() / 2], ms.back());
}

std::vector<double> timeIt(int repeat, const std::function<void()>& before,
                           const std::function<void()>& action) {
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        before();
        // Recordsets that a refresh replaced go at the next turn of the event
        // loop, as they would in the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer timer;
        timer.start();
        action();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString file, dsn;
    int repeat = 5;
    vt::bench::Arguments args("veltrano-bench-consoles",
                              "(--file BASE.db | --dsn RRHHODBC) [--repeat N]");
    args.text("--file", file).text("--dsn", dsn).number("--repeat", repeat, 1);
    args.exactlyOne("--file", "--dsn");
    if (!args.parse(app.arguments())) return args.usage();
    QTemporaryDir folder;
    return vt::bench::reportingFailures("veltrano-bench-consoles", [&] {
        if (!vt::bench::prepareConsoleBench("veltrano-bench-consoles", file, dsn, folder)) return 2;
        auto connection = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
        // The staff member with the most open hours, and how many archived.
        auto top = connection->openRecordset(
            QStringLiteral("SELECT FunCedula, COUNT(*) AS Expr1000 FROM HORAS GROUP BY FunCedula "
                           "ORDER BY COUNT(*) DESC, FunCedula"));
        if (top->RecordCount() == 0)
            throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument,
                                       QStringLiteral("La base no tiene horas abiertas."));
        const QString cedula = top->Fields(0).toString();
        const long open = top->Fields(1).toLongLong();
        const long archived =
            connection
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM HHORAS WHERE FunCedula=?"), {cedula})
                .toLongLong();
        std::printf("funcionario %s: %ld horas abiertas, %ld archivadas\n", qPrintable(cedula),
                    open, archived);

        vt::startup::UsuarioLogin = QStringLiteral("bench");
        vt::startup::CedulaActual = cedula;
        vt::startup::AreaActual = QStringLiteral("A001");
        vt::startup::PerfilActual = 5;

        auto* other = new vt::forms::Form;
        auto& console = vt::forms::DefaultInstance<vt::consoles::frmUsuarioComun>::get();
        QElapsedTimer first;
        first.start();
        console.Show();
        const double firstMs = first.nsecsElapsed() / 1e6;
        std::printf(
            "%-44s %8d filas  %9.1f ms (abre las conexiones)\n", "primera activación",
            console.findChild<vt::forms::DataGrid*>(QStringLiteral("dtgMesActual"))->rowCount(),
            firstMs);

        const auto activation = timeIt(
            repeat, [&] { other->Show(); }, [&] { console.activate(); });
        report("activación de la consola (mes en curso)",
               console.findChild<vt::forms::DataGrid*>(QStringLiteral("dtgMesActual"))->rowCount(),
               activation);

        const auto archive = timeIt(
            repeat,
            [&] {
                console.findChild<QTabWidget*>(QStringLiteral("sstPrincipal"))->setCurrentIndex(0);
            },
            [&] {
                console.findChild<QTabWidget*>(QStringLiteral("sstPrincipal"))->setCurrentIndex(1);
            });
        report("pestaña \"Mi archivo\"",
               console.findChild<vt::forms::DataGrid*>(QStringLiteral("dtgMiArchivo"))->rowCount(),
               archive);
        vt::forms::Form::endAll();
        return 0;
    });
}
