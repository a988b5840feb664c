#include <sys/resource.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "LoginTestSupport.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"

using namespace logintest;
using vt::test::Boxes;
namespace Msg = vt::forms::Msg;

namespace {

// Sets an environment variable for the life of the object.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentValue() { had_ ? qputenv(name_, previous_) : qunsetenv(name_); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// The soft limit of core dumps of a running process, from /proc; -2 when
// it cannot be read.
long long coreLimitOf(qint64 pid) {
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return -2;
    for (const QByteArray& line : limits.readAll().split('\n')) {
        if (!line.startsWith("Max core file size")) continue;
        const QList<QByteArray> fields = line.mid(18).simplified().split(' ');
        if (fields.isEmpty()) return -2;
        return fields[0] == "unlimited" ? -1 : fields[0].toLongLong();
    }
    return -2;
}

// Ends the program under test whatever happens to the test.
struct RunningProgram {
    QProcess process;
    ~RunningProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

}  // namespace

class tst_Program : public QObject {
    Q_OBJECT

    // A home set up as scripts/run sets it up, whose database file then
    // went; the process's RRHHODBC is its data source from the start (the
    // driver manager keeps what it read of a data source for a while, so
    // the process never reads another one).
    QTemporaryDir home_;
    QString database_;
    std::unique_ptr<EnvironmentValue> dsn_;

  private slots:
    void initTestCase() {
        const QString ini = home_.filePath(QStringLiteral(".odbc.ini"));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("ODBCINI"), ini);
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("init-embedded")});
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());
        database_ = home_.filePath(QStringLiteral(".local/share/veltrano/veltrano.db"));
        QVERIFY(QFile::remove(database_));
        dsn_ = std::make_unique<EnvironmentValue>("ODBCINI", QFile::encodeName(ini));
    }
    void cleanupTestCase() { dsn_.reset(); }
    void init() {
        resetUserValues();
        Boxes::clear();
    }
    void cleanup() { VT_CHECK_NO_UNEXPECTED_BOXES(); }

    // A data source that points at a missing database file: the login names
    // the file and the command that makes it, and no empty file is left in
    // its place. The embedded database (in the user's data folder) is made
    // by init-embedded; a file anywhere else by create --file.
    void missingDatabaseFile_data() {
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("command");
        QTest::newRow("the embedded database") << ".local/share"
                                               << "veltrano-db init-embedded";
        QTest::newRow("another file") << "otros-datos"
                                      << "veltrano-db create --file";
    }
    void missingDatabaseFile() {
        QFETCH(QString, dataFolder);
        QFETCH(QString, command);
        EnvironmentValue data("XDG_DATA_HOME", QFile::encodeName(home_.filePath(dataFolder)));
        Boxes::answer(Msg::OK);
        auto dialog = std::make_unique<vt::startup::frmLogin>();
        dialog->show();
        LoginControls c(dialog.get());
        c.type(QStringLiteral("admin"), QStringLiteral("admin1"));
        vt::test::press(c.cmdOK);

        QCOMPARE(Boxes::shown().size(), 1);
        const vt::forms::BoxRecord& box = Boxes::shown()[0];
        QVERIFY2(box.text.startsWith(QStringLiteral("No existe el archivo de la base de datos")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(QLatin1Char('\n') + database_ + QLatin1Char('\n')),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(command), qPrintable(box.text));
        QCOMPARE(box.style, Msg::Exclamation);
        QCOMPARE(box.title, vt::forms::Application::Title());
        QVERIFY(!QFileInfo::exists(database_));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->LoginSucceeded);
    }

    // The running program cannot leave a core dump: its limit is 0, and it
    // is not dumpable (which also stops a dump piped to a crash collector).
    // A process that may not dump has its /proc entries owned by root, so
    // the program runs here under an ordinary account.
    void noCoreDumps() {
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther));
        const uid_t account = geteuid() == 0 ? 65534 : geteuid();  // root runs it as nobody
        RunningProgram program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        program.process.setProcessEnvironment(env);
        program.process.setWorkingDirectory(folder.path());
        program.process.setChildProcessModifier([account] {
            // Starts allowed to dump as much as this process may.
            rlimit limit{};
            getrlimit(RLIMIT_CORE, &limit);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_CORE, &limit);
            if (account != geteuid() && (setgid(account) != 0 || setuid(account) != 0)) _exit(125);
        });
        program.process.start(QStringLiteral(VELTRANO_PROGRAM), QStringList());
        QVERIFY(program.process.waitForStarted(30000));
        const qint64 pid = program.process.processId();

        // It waits in the login window, its limit down to nothing.
        QTRY_COMPARE_WITH_TIMEOUT(coreLimitOf(pid), 0LL, 30000);
        QCOMPARE(program.process.state(), QProcess::Running);
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/status").arg(pid)).ownerId(), 0u);
    }
};

VT_TEST_MAIN(tst_Program)
#include "tst_Program.moc"
