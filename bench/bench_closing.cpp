// Times the month closing of one area on a large database (see generate.cpp):
// the program's closing (one transaction through ODBC: the request check, the
// copy to HHORAS, the removal from HORAS, the marking) beside the same copy
// and removal run by the sqlite3 shell on a copy of the same file. The
// source file is left as it was.
//
//   veltrano-bench-closing --file BIG.db [--sqlite3 PATH]
//
// A database generated with --areas 1 holds its 100,000 open hours in one area.

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "Arguments.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "consoles/MonthClosing.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"

namespace {

[[noreturn]] void fail(const QString& text) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, text);
}

struct Cierre {
    QString area;
    QDate corte;
    long horas = 0;
    QVariant solicitud;
    int synchronous = 2;
};

// The area with the most open hours, its last day as the cut-off, and an
// approved request of that area to close it with.
Cierre preparar(vt::db::Connection& c) {
    Cierre k;
    auto areas = c.openRecordset(
        QStringLiteral("SELECT AREID, COUNT(*) AS Expr1000, MAX(HORFECHA) AS Expr1001 FROM HORAS "
                       "GROUP BY AREID ORDER BY COUNT(*) DESC"));
    if (areas->EOF()) fail(QStringLiteral("La base no tiene horas abiertas."));
    k.area = areas->Fields(QStringLiteral("AREID")).toString();
    k.horas = areas->Fields(QStringLiteral("Expr1000")).toLongLong();
    k.corte = areas->Fields(QStringLiteral("Expr1001")).toDate();
    const QVariant cedula = c.scalar(QStringLiteral("SELECT MIN(FUNCEDULA) FROM FUNCIONARIOS"));
    c.execute(QStringLiteral("INSERT INTO CIERREMESES (FUNCEDULA, AREID, CIEMESMESCIERRE, "
                             "CIEMESANIOCIERRE, CIEMESFECHAACTUAL, CIEMESFECHACIERRE, "
                             "CIEMESAPROBADO) VALUES (?,?,?,?,?,?,?)"),
              {cedula, k.area, k.corte.month(), k.corte.year(), k.corte, k.corte, true});
    k.solicitud = c.lastInsertId();
    k.synchronous = c.scalar(QStringLiteral("PRAGMA synchronous")).toInt();
    return k;
}

// The two statements of the closing as the shell runs them, in one
// transaction, with the settings the program's data source uses.
QByteArray guion(const Cierre& k) {
    const QString sql = QStringLiteral(
        ".bail on\n"
        ".parameter set @fecha \"'%1'\"\n"
        ".parameter set @area \"'%2'\"\n"
        "PRAGMA foreign_keys = ON;\n"
        "PRAGMA synchronous = %3;\n"
        "BEGIN IMMEDIATE;\n"
        "INSERT INTO HHORAS (HORID,FUNCEDULA,AREID,ACTID,DESID,FUNINSID,HORFECHA,HORSEMANA,"
        "HORVALORHORA,HORHORAS,HORCATEGORIA,TIPID,HORMONEDA,HORHORARIOINICIAL,HORHORARIOFINAL) "
        "SELECT * FROM HORAS WHERE HORFECHA <= @fecha AND AREID = @area;\n"
        "SELECT changes();\n"
        "DELETE FROM HORAS WHERE HORFECHA <= @fecha AND AREID = @area;\n"
        "COMMIT;\n");
    return sql.arg(k.corte.toString(Qt::ISODate), k.area).arg(k.synchronous).toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString file, shell = QStringLiteral("/usr/bin/sqlite3");
    vt::bench::Arguments args("veltrano-bench-closing", "--file BASE.db [--sqlite3 RUTA]");
    args.text("--file", file).text("--sqlite3", shell);
    if (!args.parse(app.arguments()) || file.isEmpty()) return args.usage();
    return vt::bench::reportingFailures("veltrano-bench-closing", [&] {
        if (!QFileInfo::exists(file)) fail(QStringLiteral("No existe el archivo %1.").arg(file));
        QTemporaryDir dir;
        if (!dir.isValid()) fail(QStringLiteral("No se pudo crear una carpeta temporal."));
        const QString programa = dir.filePath(QStringLiteral("programa.db"));
        const QString consola = dir.filePath(QStringLiteral("sqlite3.db"));
        if (!QFile::copy(file, programa)) fail(QStringLiteral("No se pudo copiar %1.").arg(file));

        // The closing opens "DSN=RRHHODBC" itself: a data source of this
        // process only, on the copy.
        const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
        QFile dsn(ini);
        if (!dsn.open(QIODevice::WriteOnly))
            fail(QStringLiteral("No se pudo escribir %1.").arg(ini));
        dsn.write(
            vt::tools::OdbcSetup::sqliteDsnEntry(QStringLiteral("RRHHODBC"), programa).toUtf8());
        dsn.close();
        qputenv("ODBCINI", QFile::encodeName(ini));

        Cierre k;
        {
            auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
            k = preparar(*c);
        }
        // Same request row in both copies, so both start from the same file.
        if (!QFile::copy(programa, consola))
            fail(QStringLiteral("No se pudo copiar %1.").arg(programa));
        // Both copies on disk before timing: otherwise the first writer pays
        // for flushing the other's pages.
        ::sync();
        std::printf("área %s: %ld horas abiertas hasta el %s\n", qPrintable(k.area), k.horas,
                    qPrintable(k.corte.toString(Qt::ISODate)));

        QElapsedTimer reloj;
        reloj.start();
        const auto r =
            vt::consoles::closeMonth(QStringLiteral("DSN=RRHHODBC"), k.solicitud, k.area);
        const double msPrograma = reloj.nsecsElapsed() / 1e6;
        if (r.outcome != vt::consoles::ClosingOutcome::Closed)
            fail(QStringLiteral("El cierre no se realizó."));
        std::printf("cierre del programa (ODBC, una transacción) %8d horas  %9.1f ms\n", r.archived,
                    msPrograma);

        QProcess proceso;
        reloj.restart();
        proceso.start(shell, {consola});
        if (!proceso.waitForStarted()) fail(QStringLiteral("No se pudo ejecutar %1.").arg(shell));
        proceso.write(guion(k));
        proceso.closeWriteChannel();
        proceso.waitForFinished(-1);
        const double msConsola = reloj.nsecsElapsed() / 1e6;
        if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
            fail(QString::fromUtf8(proceso.readAllStandardError()));
        const long movidas = QString::fromUtf8(proceso.readAllStandardOutput()).trimmed().toLong();
        std::printf("sqlite3 (las dos sentencias)               %8ld horas  %9.1f ms\n", movidas,
                    msConsola);
        std::printf("relación programa / sqlite3: %.2f\n", msPrograma / msConsola);
        return 0;
    });
}
