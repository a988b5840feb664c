// veltrano-db: creates the Veltrano schema (optionally with demo data) on a
// data source or a SQLite file, creates the first administrator of a new
// database, and sets up the embedded database with its data source
// "RRHHODBC" on first use.

#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "OdbcSetup.h"
#include "data/HoursQuery.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "platform/db/DataSource.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"

namespace {

const QString kDataSource = QStringLiteral("RRHHODBC");

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
}
void complain(const QString& text) {
    std::fprintf(stderr, "veltrano-db: %s\n", qPrintable(text));
}

int usage() {
    std::fprintf(
        stderr,
        "Uso:\n"
        "  veltrano-db create --dsn NOMBRE [--demo]   crea las tablas en el origen de datos "
        "NOMBRE\n"
        "  veltrano-db create --file ARCHIVO [--demo] crea un archivo SQLite nuevo con las tablas\n"
        "  veltrano-db create-admin --dsn NOMBRE --login LOGIN --cedula CEDULA\n"
        "              [--nombres TEXTO] [--apellidos TEXTO]\n"
        "                                             crea el primer administrador; pide su\n"
        "                                             contraseña en la terminal\n"
        "  veltrano-db init-embedded                  crea la base incorporada y el origen "
        "RRHHODBC\n"
        "                                             si no existen\n"
        "--demo carga además los datos de demostración.\n");
    return 2;
}

[[noreturn]] void refuse(const QString& description) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, description);
}

void fill(vt::db::Connection& connection, bool demo) {
    vt::data::createSchema(connection);
    if (demo) vt::data::loadDemoData(connection);
}

// Builds the database in a temporary file beside the target and moves it into
// place only when complete, so that a failure leaves no half-made database
// and an existing file is never replaced.
void createSqliteFile(const QString& target, bool demo) {
    const QFileInfo info(target);
    if (info.exists())
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("El archivo %1 ya existe; no se modifica.").arg(target));
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("No se puede crear %1: %2").arg(target, temporary.errorString()));
    temporary.close();
    {
        auto connection = vt::tools::OdbcSetup::openSqliteFile(temporary.fileName());
        fill(*connection, demo);
    }
    // The data holds password hashes: only the owner reads it.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!temporary.rename(info.absoluteFilePath()))
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::InvalidArgument,
            QStringLiteral("No se puede crear %1: %2").arg(target, temporary.errorString()));
    temporary.setAutoRemove(false);
}

int create(const QStringList& args) {
    QString dsn, file;
    bool demo = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo"))
            demo = true;
        else if (args[i] == QLatin1String("--dsn") && i + 1 < args.size())
            dsn = args[++i];
        else if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            file = args[++i];
        else
            return usage();
    }
    if (dsn.isEmpty() == file.isEmpty()) return usage();
    if (!file.isEmpty()) {
        createSqliteFile(file, demo);
        say(QStringLiteral("Base de datos creada en %1.").arg(QFileInfo(file).absoluteFilePath()));
        return 0;
    }
    if (dsn.contains(QLatin1Char(';')) || dsn.contains(QLatin1Char('='))) return usage();
    auto connection = vt::db::Connection::open(QStringLiteral("DSN=") + dsn);
    fill(*connection, demo);
    say(QStringLiteral("Tablas creadas en el origen de datos %1%2.")
            .arg(dsn, demo ? QStringLiteral(", con los datos de demostración") : QString()));
    return 0;
}

void createEmbedded(const QString& database) {
    const QString folder = QFileInfo(database).absolutePath();
    if (!QDir().mkpath(folder))
        refuse(QStringLiteral("No se puede crear la carpeta %1.").arg(folder));
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    createSqliteFile(database, true);
    say(QStringLiteral("Base de datos creada en %1, con los datos de demostración.").arg(database));
}

int initEmbedded() {
    const QString database = vt::db::DataSource::defaultEmbeddedDatabaseFile();
    const bool defined = vt::tools::OdbcSetup::dataSourceExists(kDataSource);
    // A data source defined beforehand is the user's: the embedded database
    // is made only when it is the one that data source points at (the entry
    // this command writes), never beside a database in use.
    const QString named =
        defined ? vt::db::DataSource::embeddedDatabaseFile(kDataSource) : database;
    const bool usesEmbedded = !named.isEmpty() && QFileInfo(named).absoluteFilePath() ==
                                                      QFileInfo(database).absoluteFilePath();
    if (usesEmbedded) {
        if (QFileInfo::exists(database))
            say(QStringLiteral("La base de datos %1 ya existe; no se modifica.").arg(database));
        else
            createEmbedded(database);
    }
    if (defined) {
        say(QStringLiteral("El origen de datos %1 ya está definido; no se modifica.")
                .arg(kDataSource));
        if (!usesEmbedded)
            say(QStringLiteral("Usa otra base de datos: no se crea la base incorporada."));
    } else {
        vt::tools::OdbcSetup::registerSqliteDsn(kDataSource, database);
        say(QStringLiteral("Origen de datos %1 registrado en %2.")
                .arg(kDataSource, vt::tools::OdbcSetup::userDsnFile()));
    }
    return 0;
}

// ---- The first administrator ----

// Puts the terminal back as it was when a signal ends the program while
// the password is typed without echo.
termios savedTerminal;
volatile sig_atomic_t terminalChanged = 0;

void restoreTerminalAndDie(int number) {
    if (terminalChanged) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    std::signal(number, SIG_DFL);
    std::raise(number);
}

// One line of standard input, without its line end; the buffer is wiped.
QByteArray readLine() {
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t length = getline(&line, &capacity, stdin);
    QByteArray text;
    if (length > 0) {
        text = QByteArray(line, length);
        while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    }
    if (line) {
        sodium_memzero(line, capacity);
        std::free(line);
    }
    return text;
}

// Echo stays off from before the first prompt until the last answer, so
// that nothing typed after a prompt is ever echoed; what was typed before
// the first one is dropped, as getpass does.
class SilentTerminal {
  public:
    SilentTerminal() {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            refuse(QStringLiteral("No se puede leer la contraseña de la terminal."));
        termios silent = savedTerminal;
        silent.c_lflag &= ~tcflag_t(ECHO);
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            std::signal(number, restoreTerminalAndDie);
        terminalChanged = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    ~SilentTerminal() {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        terminalChanged = 0;
    }
    SilentTerminal(const SilentTerminal&) = delete;
    SilentTerminal& operator=(const SilentTerminal&) = delete;

    QByteArray ask(const char* prompt) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        QByteArray text = readLine();
        std::fprintf(stderr, "\n");
        return text;
    }
};

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
}

// Asked twice, without echo, on a terminal; a single line of standard
// input otherwise (a script, a test).
QString askPassword() {
    QByteArray typed;
    if (isatty(STDIN_FILENO)) {
        SilentTerminal terminal;
        typed = terminal.ask("Contraseña del administrador: ");
        QByteArray again = terminal.ask("Repita la contraseña: ");
        const bool same = typed == again;
        wipe(again);
        if (!same) {
            wipe(typed);
            refuse(QStringLiteral("Las contraseñas no coinciden."));
        }
    } else {
        typed = readLine();
    }
    const QString password = QString::fromLocal8Bit(typed);
    wipe(typed);
    if (password.isEmpty()) refuse(QStringLiteral("La contraseña no puede estar vacía."));
    // The login window first passes the typed password through the old
    // single-byte encoding, and a password it cannot encode never matches:
    // letters, digits and signs of the Latin alphabet, which it always takes.
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFE)))
            refuse(
                QStringLiteral("La contraseña tiene un carácter que el inicio de sesión no "
                               "admite; use letras, cifras y signos del alfabeto latino."));
    }
    return password;
}

QString checkedText(const QString& what, const QString& text, int maxLength) {
    const QString trimmed = vt::data::trimBlanks(text);
    if (trimmed.size() > maxLength)
        refuse(QStringLiteral("%1 admite hasta %2 caracteres.").arg(what).arg(maxLength));
    return trimmed;
}

bool exists(vt::db::Connection& c, const QString& sql, const QVariantList& params) {
    return c.scalar(sql, params).toLongLong() > 0;
}

struct Administrator {
    QString dsn, login, cedula, nombres, apellidos;
};

// Everything the login needs of a user, each row made only when missing, in
// one transaction: the roles, the staff member, a contract (the login reads
// the user's area from it), and the user with role 7, administrator.
int createAdmin(const QStringList& args) {
    Administrator a;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        QString* target = key == QLatin1String("--dsn")         ? &a.dsn
                          : key == QLatin1String("--login")     ? &a.login
                          : key == QLatin1String("--cedula")    ? &a.cedula
                          : key == QLatin1String("--nombres")   ? &a.nombres
                          : key == QLatin1String("--apellidos") ? &a.apellidos
                                                                : nullptr;
        if (!target) return usage();
        *target = args[i + 1];
    }
    if (args.size() % 2 != 0 || a.dsn.isEmpty() || a.login.trimmed().isEmpty() ||
        a.cedula.trimmed().isEmpty() || a.dsn.contains(QLatin1Char(';')) ||
        a.dsn.contains(QLatin1Char('=')))
        return usage();
    a.login = checkedText(QStringLiteral("El login"), a.login, 12);
    a.cedula = checkedText(QStringLiteral("La cédula"), a.cedula, 12);
    a.nombres = checkedText(QStringLiteral("Los nombres"), a.nombres, 30);
    a.apellidos = checkedText(QStringLiteral("Los apellidos"), a.apellidos, 30);

    auto connection = vt::db::Connection::open(QStringLiteral("DSN=") + a.dsn);
    vt::db::Connection& c = *connection;
    if (exists(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE UsuLogin = ?"), {a.login}))
        refuse(QStringLiteral("El usuario %1 ya existe; no se modifica.").arg(a.login));
    const QString hash = vt::data::hashPassword(askPassword());

    vt::db::Transaction writing(connection, true);
    const std::pair<int, const char*> roles[] = {
        {5, "Usuario común"}, {6, "Jefe de área"}, {7, "Administrador"}, {8, "Super usuario"}};
    for (const auto& [id, description] : roles)
        if (!exists(c, QStringLiteral("SELECT COUNT(*) FROM PERMISOS WHERE PerId = ?"), {id}))
            c.execute(QStringLiteral("INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (?, ?)"),
                      {id, QString::fromUtf8(description)});
    if (!exists(c, QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS WHERE FunCedula = ?"),
                {a.cedula}))
        c.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, "
                                 "FunFacturador) VALUES (?, ?, ?, ?)"),
                  {a.cedula, a.nombres, a.apellidos, false});
    QString contract;
    if (!exists(c,
                QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_INSTITUTOS WHERE FunCedula = ?"),
                {a.cedula})) {
        const QString area = QStringLiteral("ADMN");
        if (!exists(c, QStringLiteral("SELECT COUNT(*) FROM AREAS WHERE AreId = ?"), {area}))
            c.execute(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                      {area, QStringLiteral("Administración")});
        c.execute(QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, AreId, "
                                 "FunInsFinContrato) VALUES (?, ?, ?)"),
                  {a.cedula, area, false});
        contract = QStringLiteral(", con un contrato en el área %1").arg(area);
    }
    c.execute(QStringLiteral("INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) "
                             "VALUES (?, ?, ?, ?)"),
              {a.login, hash, a.cedula, 7});
    writing.commit();
    say(QStringLiteral("Administrador %1 (funcionario %2%3) creado en el origen de datos %4.")
            .arg(a.login, a.cedula, contract, a.dsn));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool holds a typed password and the data source's: no core dump.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("create")) return create(args);
        if (command == QLatin1String("create-admin")) return createAdmin(args);
        if (command == QLatin1String("init-embedded") && args.isEmpty()) return initEmbedded();
        return usage();
    } catch (const vt::db::RuntimeError& error) {
        complain(error.description());
    } catch (const std::exception& error) {
        complain(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
