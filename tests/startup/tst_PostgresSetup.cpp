// The README's PostgreSQL set-up, followed on scripts/test's throwaway
// server: its data-source entry word for word (only the server's name and
// port are this server's), TLS with the server's certificate, the password
// in a password file, the two commands of the database tool as the README
// writes them, and the administrator they make logging in through the real
// login window, with the machine's own driver list.

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "LoginTestSupport.h"
#include "admin/frmAdministrador.h"
#include "platform/db/Connection.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "startup/frmPresentacion.h"
#include "startup/modPrincipal.h"

using namespace logintest;
using vt::forms::DefaultInstance;
using vt::test::Boxes;

namespace {

const QString kAdminDsn = QStringLiteral("VeltranoSetupAdmin");

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

QStringList readmeLines() {
    QFile readme(QStringLiteral(VELTRANO_README));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(readme.readAll());
    // The PostgreSQL section only: up to the next heading of its level.
    const qsizetype from = text.indexOf(QStringLiteral("\n## Using PostgreSQL"));
    if (from < 0) return {};
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
    return text.mid(from, to < 0 ? -1 : to - from).split(QLatin1Char('\n'));
}

// The indented block that starts at [RRHHODBC].
QStringList readmeEntry(const QStringList& lines) {
    QStringList entry;
    for (const QString& line : lines) {
        if (entry.isEmpty() && line.trimmed() != QLatin1String("[RRHHODBC]")) continue;
        if (!line.startsWith(QLatin1String("    "))) break;
        entry << line.trimmed();
    }
    return entry;
}

// The README's commands that start with 'program', split into words.
QList<QStringList> readmeCommands(const QStringList& lines, const QString& program) {
    QList<QStringList> commands;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("    ") + program + QLatin1Char(' '))) continue;
        QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words.removeFirst();
        commands << words;
    }
    return commands;
}

struct Run {
    int exitCode = -1;
    QString output;
    qint64 pid = 0;
};

Run runTool(const QStringList& args, const QByteArray& input) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    Run run;
    tool.start(QStringLiteral(VELTRANO_DB_TOOL), args);
    if (!tool.waitForStarted(30000)) return run;
    run.pid = tool.processId();
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000)) return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = QString::fromUtf8(tool.readAll());
    return run;
}

// psqlODBC's communication logs of the given processes.
QStringList driverLogsOf(const QList<qint64>& pids) {
    QStringList logs;
    for (const QString& name :
         QDir(QStringLiteral("/tmp")).entryList({QStringLiteral("psqlodbc_*.log")}, QDir::Files))
        for (qint64 pid : pids)
            if (name.endsWith(QStringLiteral("%1.log").arg(pid)) &&
                !name.at(name.size() - QStringLiteral("%1.log").arg(pid).size() - 1).isDigit())
                logs << name;
    return logs;
}

}  // namespace

class tst_PostgresSetup : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    bool serverReady_ = false;

    void admin(const QString& sql) {
        auto c = vt::db::Connection::open(QStringLiteral("DSN=") + kAdminDsn);
        c->execute(sql);
    }

  private slots:
    void initTestCase() {
        if (env("VELTRANO_PG_HOST").isEmpty() || env("VELTRANO_PG_SSLROOTCERT").isEmpty()) {
            if (env("VELTRANO_REQUIRE_PG") == QLatin1String("1"))
                QFAIL(
                    "scripts/test's server (VELTRANO_PG_HOST, VELTRANO_PG_SSLROOTCERT) is needed");
            QSKIP("needs scripts/test's PostgreSQL server with TLS");
        }
        vt::forms::Application::setEndHandler([] {});
    }

    void cleanupTestCase() {
        if (!serverReady_) return;
        // FORCE: a window of this process may still hold a connection.
        admin(QStringLiteral("DROP DATABASE IF EXISTS veltrano WITH (FORCE)"));
        admin(QStringLiteral("DROP ROLE IF EXISTS veltrano"));
    }

    void readmeStepsEndInAWorkingLogin() {
        const QStringList lines = readmeLines();
        QVERIFY2(!lines.isEmpty(), "no PostgreSQL section in the README");

        // The entry, with this server's name and port for the README's.
        QStringList entry = readmeEntry(lines);
        QVERIFY2(entry.size() > 1, "no [RRHHODBC] entry in the README");
        QVERIFY(entry.contains(QStringLiteral("Driver = PostgreSQL Unicode")));
        QVERIFY2(entry
                     .filter(QRegularExpression(QStringLiteral("^(Password|PWD)\\b"),
                                                QRegularExpression::CaseInsensitiveOption))
                     .isEmpty(),
                 "the README's entry holds a password");
        const QString host = env("VELTRANO_PG_HOST");
        const QString port =
            env("VELTRANO_PG_PORT").isEmpty() ? QStringLiteral("5432") : env("VELTRANO_PG_PORT");
        const qsizetype server = entry.indexOf(QStringLiteral("Servername = db.example.org"));
        const qsizetype portLine = entry.indexOf(QStringLiteral("Port = 5432"));
        QVERIFY(server > 0 && portLine > 0);
        entry[server] = QStringLiteral("Servername = ") + host;
        entry[portLine] = QStringLiteral("Port = ") + port;

        const QString user = env("VELTRANO_PG_USER").isEmpty() ? QStringLiteral("postgres")
                                                               : env("VELTRANO_PG_USER");
        const QString adminEntry = QStringLiteral(
                                       "[%1]\nDriver = PostgreSQL Unicode\nServername = %2\n"
                                       "Port = %3\nUsername = %4\nDatabase = postgres\n")
                                       .arg(kAdminDsn, host, port, user);
        const QString ini = folder_.filePath(QStringLiteral("odbc.ini"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                (entry.join(QLatin1Char('\n')) + QLatin1String("\n\n") + adminEntry).toUtf8());
        }
        qputenv("ODBCINI", QFile::encodeName(ini));

        // The server side: the role, with a password, and the database it owns.
        const QString password =
            QString::number(QRandomGenerator::system()->generate64(), 16) + QStringLiteral("aA1");
        admin(QStringLiteral("DROP DATABASE IF EXISTS veltrano WITH (FORCE)"));
        admin(QStringLiteral("DROP ROLE IF EXISTS veltrano"));
        admin(QStringLiteral("CREATE ROLE veltrano LOGIN PASSWORD '%1'").arg(password));
        admin(QStringLiteral("CREATE DATABASE veltrano OWNER veltrano"));
        serverReady_ = true;

        // The client side: the server's certificate and the password file
        // line of the README.
        qputenv("PGSSLROOTCERT", QFile::encodeName(env("VELTRANO_PG_SSLROOTCERT")));
        QString passLine;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("    ")) &&
                line.contains(QLatin1String(":veltrano:")))
                passLine = line.trimmed();
        QCOMPARE(passLine, QStringLiteral("db.example.org:5432:veltrano:veltrano:PASSWORD"));
        passLine.replace(QLatin1String("db.example.org"), host)
            .replace(QLatin1String("5432"), port)
            .replace(QLatin1String("PASSWORD"), password);
        const QString passFile = folder_.filePath(QStringLiteral("pgpass"));
        {
            QFile file(passFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(passLine.toUtf8() + '\n');
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        qputenv("PGPASSFILE", QFile::encodeName(passFile));

        // The connection is encrypted, to the server that the certificate names.
        {
            auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
            QCOMPARE(c->scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = "
                                              "pg_backend_pid()"))
                         .toBool(),
                     true);
        }

        // The tool's two commands, as the README writes them.
        const QList<QStringList> commands =
            readmeCommands(lines, QStringLiteral("build/tools/veltrano-db"));
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands[0].value(0), QStringLiteral("create"));
        QCOMPARE(commands[1].value(0), QStringLiteral("create-admin"));
        QList<qint64> pids{QCoreApplication::applicationPid()};
        const QString adminPassword = QStringLiteral("Prueba de inicio 1");
        for (const QStringList& command : commands) {
            const Run run = runTool(command, adminPassword.toUtf8() + '\n');
            pids << run.pid;
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        }
        const QString login = commands[1].value(commands[1].indexOf(QStringLiteral("--login")) + 1);
        const QString cedula =
            commands[1].value(commands[1].indexOf(QStringLiteral("--cedula")) + 1);
        QVERIFY(!login.isEmpty() && !cedula.isEmpty());

        // What the entry's settings are for: a flag reads as a boolean, and a
        // long text with line ends and accents comes back whole, byte for byte.
        {
            QString comment;
            for (int i = 0; comment.size() < 70000; ++i)
                comment +=
                    QStringLiteral("Línea %1 del comentario, con año y acción.\r\n\n").arg(i);
            auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
            c->execute(QStringLiteral("INSERT INTO CIERREMESES (FunCedula, AreId, CieMesAprobado, "
                                      "CieMesComentarioJefeArea) VALUES (?, 'ADMN', ?, ?)"),
                       {cedula, true, comment});
            const QVariant flag =
                c->scalar(QStringLiteral("SELECT CieMesAprobado FROM CIERREMESES"));
            QCOMPARE(flag.typeId(), QMetaType::Bool);
            QCOMPARE(flag.toBool(), true);
            QCOMPARE(c->scalar(QStringLiteral("SELECT CieMesComentarioJefeArea FROM CIERREMESES"))
                         .toString(),
                     comment);
            c->execute(QStringLiteral("DELETE FROM CIERREMESES"));
        }

        // The administrator logs in through the login window and gets the
        // administrator's menu.
        bool driven = false;
        QTimer::singleShot(0, [&] {
            vt::startup::frmLogin* dialog = openLoginDialog();
            if (!dialog) qFatal("the login dialog is not open");
            LoginControls controls(dialog);
            controls.type(login, adminPassword);
            vt::test::press(controls.cmdOK);
            driven = true;
        });
        vt::startup::Main();
        QVERIFY(driven);
        QVERIFY2(Boxes::shown().isEmpty(),
                 Boxes::shown().isEmpty() ? "" : qPrintable(Boxes::shown()[0].text));
        QCOMPARE(vt::startup::UsuarioLogin, login);
        QCOMPARE(vt::startup::PerfilActual, qint16(7));
        QVERIFY(DefaultInstance<vt::admin::frmAdministrador>::isLoaded());
        QVERIFY(DefaultInstance<vt::admin::frmAdministrador>::get().isVisible());

        // Every connection closed, not one of these processes left the
        // driver's log behind.
        DefaultInstance<vt::admin::frmAdministrador>::unload();
        DefaultInstance<vt::startup::frmPresentacion>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(driverLogsOf(pids), QStringList());
    }
};

int main(int argc, char** argv) {
    // The machine's own driver list, as the README's reader has it (the test
    // support would otherwise give the process a copy without the driver's
    // log); Debian's unixODBC keeps it in /etc.
    if (!qEnvironmentVariableIsSet("ODBCSYSINI")) qputenv("ODBCSYSINI", "/etc");
    tst_PostgresSetup tc;
    return vt::test::runTests(argc, argv, &tc);
}

#include "tst_PostgresSetup.moc"
