#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "OdbcSetup.h"
#include "data/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TestSupport.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A home of its own for each case, and optionally a system DSN folder.
struct Home {
    QTemporaryDir dir;
    QString systemIniDir;  // empty: the machine's own system DSNs

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString database() const { return path(QStringLiteral(".local/share/veltrano/veltrano.db")); }
    QString userIni() const { return path(QStringLiteral(".odbc.ini")); }

    struct Result {
        int exitCode;
        QString output;
    };
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        // unixODBC finds the user's DSN file through the password database,
        // not $HOME: point it at this home's file.
        env.insert(QStringLiteral("ODBCINI"), userIni());
        if (!systemIniDir.isEmpty()) env.insert(QStringLiteral("ODBCSYSINI"), systemIniDir);
        return env;
    }

    // 'input' is the tool's standard input (not a terminal).
    Result run(const QStringList& args, const QByteArray& input = {}) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(VELTRANO_DB_TOOL), args);
        tool.write(input);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(120000)) return {-1, QStringLiteral("timed out")};
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAll())};
    }
};

// Runs the tool on a terminal of its own and types each answer once its
// prompt has shown; returns everything the terminal showed.
Home::Result runOnTerminal(const Home& home, const QStringList& args,
                           const QList<QPair<QByteArray, QByteArray>>& promptsAndAnswers) {
    QList<QByteArray> words{QByteArray(VELTRANO_DB_TOOL)};
    for (const QString& arg : args) words << arg.toUtf8();
    QList<QByteArray> variables;
    for (const QString& variable : home.environment().toStringList())
        variables << variable.toUtf8();
    std::vector<char*> argv, envp;
    for (QByteArray& word : words) argv.push_back(word.data());
    for (QByteArray& variable : variables) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return {-1, QStringLiteral("no terminal")};
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    QByteArray shown;
    QElapsedTimer clock;
    clock.start();
    auto readSome = [&] {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 200) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n <= 0) return false;  // the tool closed its terminal
        shown.append(buffer, n);
        return true;
    };
    for (const auto& [prompt, answer] : promptsAndAnswers) {
        const qsizetype from = shown.size();
        while (shown.indexOf(prompt, from) < 0 && clock.elapsed() < 60000)
            if (!readSome()) break;
        const QByteArray line = answer + '\n';
        if (::write(terminal, line.constData(), size_t(line.size())) != line.size()) break;
    }
    while (clock.elapsed() < 120000 && readSome()) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            while (readSome() && clock.elapsed() < 120000) {
            }
            close(terminal);
            return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(shown)};
        }
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(shown)};
}

// Runs 'read' on the database behind the RRHHODBC of the given user DSN
// file; false when it cannot be reached.
template <typename Read>
bool through(const QString& userIni, Read read) {
    const QByteArray own = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(userIni));
    bool reached = false;
    try {
        auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
        read(*c);
        reached = true;
    } catch (...) {
    }
    qputenv("ODBCINI", own);
    return reached;
}

long usersThrough(const QString& userIni) {
    long users = -1;
    through(userIni, [&](vt::db::Connection& c) {
        users = c.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toLongLong();
    });
    return users;
}

// A SQLite file made by the tool, with or without the demo data, behind the
// home's RRHHODBC as init-embedded would register it.
void databaseBehindDsn(const Home& home, bool demo) {
    const QString file = home.path(QStringLiteral("veltrano.db"));
    QStringList args{"create", "--file", file};
    if (demo) args << "--demo";
    const auto made = home.run(args);
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    write(home.userIni(), vt::tools::OdbcSetup::sqliteDsnEntry("RRHHODBC", file).toUtf8());
}

}  // namespace

class tst_DatabaseTool : public QObject {
    Q_OBJECT

  private slots:
    void initEmbeddedOnAFreshHome() {
        Home home;
        auto first = home.run({"init-embedded"});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        QVERIFY(QFileInfo::exists(home.database()));
        QCOMPARE(QFileInfo(home.database()).permissions() &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        const QByteArray ini = readAll(home.userIni());
        QVERIFY(ini.contains("[RRHHODBC]"));
        QVERIFY(ini.contains("Driver = SQLite3"));
        QVERIFY(ini.contains("FKSupport = 1"));
        QVERIFY(ini.contains("Timeout = 10000"));
        QVERIFY(ini.contains(("Database = " + home.database()).toUtf8()));
        QCOMPARE(usersThrough(home.userIni()), 4L);

        // A second run changes nothing.
        const QByteArray database = readAll(home.database());
        auto second = home.run({"init-embedded"});
        QVERIFY2(second.exitCode == 0, qPrintable(second.output));
        QCOMPARE(readAll(home.userIni()), ini);
        QCOMPARE(readAll(home.database()), database);
    }

    void existingDefinitionsAreKept() {
        // A user DSN of that name, pointing elsewhere, stays as it is.
        Home home;
        const QByteArray ini =
            "[Otro]\nDriver = SQLite3\nDatabase = /tmp/otro.db\n\n"
            "[RRHHODBC]\nDriver = PostgreSQL Unicode\nServername = servidor\n";
        write(home.userIni(), ini);
        auto result = home.run({"init-embedded"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(readAll(home.userIni()), ini);
        // Nothing uses an embedded database then: none is made or announced.
        QVERIFY(!QFileInfo::exists(home.database()));
        QVERIFY(!result.output.contains(home.database()));

        // So does a system DSN: no user DSN is added beside it.
        Home other;
        QTemporaryDir system;
        write(system.filePath("odbcinst.ini"), readAll("/etc/odbcinst.ini"));
        write(system.filePath("odbc.ini"),
              "[RRHHODBC]\nDriver = SQLite3\nDatabase = /tmp/sistema.db\n");
        other.systemIniDir = system.path();
        result = other.run({"init-embedded"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // (unixODBC itself may leave an empty file there.)
        QVERIFY(!readAll(other.userIni()).contains("RRHHODBC"));
        QVERIFY(!QFileInfo::exists(other.database()));

        // And an existing database file, whatever it holds.
        Home third;
        write(third.database(), "no tocar");
        result = third.run({"init-embedded"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(readAll(third.database()), QByteArray("no tocar"));
        QVERIFY(readAll(third.userIni()).contains("[RRHHODBC]"));
    }

    // The embedded data source never makes an empty database in place of a
    // missing one (the login would then fail on a missing table, and the
    // tool would refuse to touch the empty file); init-embedded makes the
    // missing file again, demo data included, and leaves the entry alone.
    void missingEmbeddedDatabase() {
        Home home;
        auto first = home.run({"init-embedded"});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        const QByteArray ini = readAll(home.userIni());
        QVERIFY(QFile::remove(home.database()));

        QCOMPARE(usersThrough(home.userIni()), -1L);
        QVERIFY(!QFileInfo::exists(home.database()));

        auto again = home.run({"init-embedded"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QVERIFY(again.output.contains(home.database()));
        QCOMPARE(usersThrough(home.userIni()), 4L);
        QCOMPARE(readAll(home.userIni()), ini);
    }

    // The first administrator of a new database: the password comes from
    // standard input and is stored hashed; the login finds the user through
    // the contract that the tool made in the ADMN area, with every role row.
    void createAdminOnAnEmptyDatabase() {
        Home home;
        databaseBehindDsn(home, false);
        auto result =
            home.run({"create-admin", "--dsn", "RRHHODBC", "--login", " raiz ", "--cedula",
                      "1234567-8", "--nombres", "Ana", "--apellidos", "Núñez"},
                     "Clave segura 1\n");
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QVERIFY(!result.output.contains("Clave segura"));

        QVERIFY(through(home.userIni(), [](vt::db::Connection& c) {
            auto user = c.openRecordset(QStringLiteral(
                "SELECT U.UsuPassword, U.PerId, F.FunNombres, F.FunApellidos, FI.AreId, "
                "A.AreDescripcion FROM USUARIOS U JOIN FUNCIONARIOS F ON F.FunCedula = "
                "U.FunCedula JOIN FUNCIONARIOS_INSTITUTOS FI ON FI.FunCedula = U.FunCedula "
                "JOIN AREAS A ON A.AreId = FI.AreId WHERE U.UsuLogin = 'raiz'"));
            QCOMPARE(user->RecordCount(), 1L);
            const QString stored = user->value(0, 0).toString();
            QVERIFY(vt::data::isPasswordHash(stored));
            QVERIFY(vt::data::verifyPasswordHash(stored, QStringLiteral("Clave segura 1")));
            QCOMPARE(user->value(0, 1).toInt(), 7);
            QCOMPARE(user->value(0, 2).toString(), QStringLiteral("Ana"));
            QCOMPARE(user->value(0, 3).toString(), QStringLiteral("Núñez"));
            QCOMPARE(user->value(0, 4).toString(), QStringLiteral("ADMN"));
            QCOMPARE(user->value(0, 5).toString(), QStringLiteral("Administración"));
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PERMISOS WHERE PerId IN "
                                             "(5, 6, 7, 8)"))
                         .toInt(),
                     4);
        }));

        // A login that exists is refused and left as it was.
        result = home.run(
            {"create-admin", "--dsn", "RRHHODBC", "--login", "raiz", "--cedula", "7654321-0"},
            "Otra clave 2\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.output.contains("raiz"));
        QVERIFY(through(home.userIni(), [](vt::db::Connection& c) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 1);
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS")).toInt(), 1);
        }));
    }

    // On a terminal the password is asked twice and never shown: not the
    // typed text, not a mask. Two answers that differ create nothing.
    void createAdminOnATerminal_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<long>("users");
        QTest::newRow("the same twice") << QByteArray("Clave de terminal 7") << 0 << 1L;
        QTest::newRow("two different") << QByteArray("Clave de terminal 8") << 1 << 0L;
    }
    void createAdminOnATerminal() {
        QFETCH(QByteArray, second);
        QFETCH(int, exitCode);
        QFETCH(long, users);
        Home home;
        databaseBehindDsn(home, false);
        const QByteArray first("Clave de terminal 7");
        auto result = runOnTerminal(
            home, {"create-admin", "--dsn", "RRHHODBC", "--login", "raiz", "--cedula", "1"},
            {{"Contraseña del administrador: ", first}, {"Repita la contraseña: ", second}});
        QVERIFY2(result.exitCode == exitCode, qPrintable(result.output));
        QVERIFY2(result.output.contains(QStringLiteral("Repita la contraseña: ")),
                 qPrintable(result.output));
        QVERIFY2(!result.output.contains(QStringLiteral("terminal")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(QLatin1Char('*')), qPrintable(result.output));
        if (exitCode != 0)
            QVERIFY2(result.output.contains(QStringLiteral("no coinciden")),
                     qPrintable(result.output));
        QCOMPARE(usersThrough(home.userIni()), users);
    }

    // A staff member who already has a contract keeps it as the only one,
    // and the roles that exist are not written twice.
    void createAdminForExistingStaff() {
        Home home;
        databaseBehindDsn(home, true);
        long contractsBefore = -1;
        QVERIFY(through(home.userIni(), [&](vt::db::Connection& c) {
            contractsBefore =
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_INSTITUTOS"))
                    .toLongLong();
        }));
        auto result = home.run(
            {"create-admin", "--dsn", "RRHHODBC", "--login", "segundo", "--cedula", "1234567-8"},
            "Clave segura 1\n");
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QVERIFY(through(home.userIni(), [&](vt::db::Connection& c) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_INSTITUTOS"))
                         .toLongLong(),
                     contractsBefore);
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toInt(), 4);
            QCOMPARE(
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM AREAS WHERE AreId = 'ADMN'")).toInt(),
                1);
            QCOMPARE(c.scalar(QStringLiteral("SELECT PerId FROM USUARIOS WHERE UsuLogin = "
                                             "'segundo'"))
                         .toInt(),
                     7);
        }));
    }

    // Refusals write nothing: the database keeps no user at all.
    void createAdminRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList ok{"create-admin", "--dsn",    "RRHHODBC", "--login",
                             "raiz",         "--cedula", "1234567-8"};
        QTest::newRow("empty password") << ok << QByteArray("\n") << 1 << "vacía";
        QTest::newRow("no input") << ok << QByteArray() << 1 << "vacía";
        QTest::newRow("character the login cannot encode")
            << ok << QByteArray("clave\xe2\x82\xac\n") << 1 << "carácter";
        QTest::newRow("login too long")
            << QStringList({"create-admin", "--dsn", "RRHHODBC", "--login", "abcdefghijklm",
                            "--cedula", "1"})
            << QByteArray("Clave1\n") << 1 << "12";
        QTest::newRow("blank login")
            << QStringList({"create-admin", "--dsn", "RRHHODBC", "--login", "  ", "--cedula", "1"})
            << QByteArray("Clave1\n") << 2 << "Uso";
        QTest::newRow("no staff member")
            << QStringList({"create-admin", "--dsn", "RRHHODBC", "--login", "raiz"})
            << QByteArray("Clave1\n") << 2 << "Uso";
        QTest::newRow("unknown data source")
            << QStringList({"create-admin", "--dsn", "NoExisteVeltrano", "--login", "raiz",
                            "--cedula", "1"})
            << QByteArray("Clave1\n") << 1 << "NoExisteVeltrano";
    }
    void createAdminRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        Home home;
        databaseBehindDsn(home, false);
        auto result = home.run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.output.contains(message), qPrintable(result.output));
        QCOMPARE(usersThrough(home.userIni()), 0L);
    }

    void createOnAFile() {
        Home home;
        const QString file = home.path("nueva.db");
        auto result = home.run({"create", "--file", file});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QVERIFY(QFileInfo::exists(file));
        // An existing file is refused with a reason and left alone.
        const QByteArray before = readAll(file);
        result = home.run({"create", "--file", file, "--demo"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.output.contains(file));
        QCOMPARE(readAll(file), before);
        // No temporary file stays behind.
        QCOMPARE(QDir(home.dir.path()).entryList(QDir::Files), QStringList({"nueva.db"}));
    }

    void failuresAreReported_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList({"borrar"}) << 2;
        QTest::newRow("create without target") << QStringList({"create"}) << 2;
        QTest::newRow("create with two targets")
            << QStringList({"create", "--dsn", "A", "--file", "b.db"}) << 2;
        QTest::newRow("unknown data source")
            << QStringList({"create", "--dsn", "NoExisteVeltrano"}) << 1;
    }
    void failuresAreReported() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        Home home;
        auto result = home.run(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.output.trimmed().isEmpty());
    }
};

VT_TEST_MAIN(tst_DatabaseTool)
#include "tst_DatabaseTool.moc"
