#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/Connection.h"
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
    Result run(const QStringList& args) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        // unixODBC finds the user's DSN file through the password database,
        // not $HOME: point it at this home's file.
        env.insert(QStringLiteral("ODBCINI"), userIni());
        if (!systemIniDir.isEmpty()) env.insert(QStringLiteral("ODBCSYSINI"), systemIniDir);
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(VELTRANO_DB_TOOL), args);
        if (!tool.waitForFinished(120000)) return {-1, QStringLiteral("timed out")};
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAll())};
    }
};

// Users in the database behind the RRHHODBC of the given user DSN file.
long usersThrough(const QString& userIni) {
    const QByteArray own = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(userIni));
    long users = -1;
    try {
        auto c = vt::db::Connection::open(QStringLiteral("DSN=RRHHODBC"));
        users = c->scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toLongLong();
    } catch (...) {
    }
    qputenv("ODBCINI", own);
    return users;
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

        // And an existing database file, whatever it holds.
        Home third;
        write(third.database(), "no tocar");
        result = third.run({"init-embedded"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        QCOMPARE(readAll(third.database()), QByteArray("no tocar"));
        QVERIFY(readAll(third.userIni()).contains("[RRHHODBC]"));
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
