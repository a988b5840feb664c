/*
 * Creates, drops and fills the database. SQL scripts come from the program's embedded resources,
 * are split into single statements and run in order; the demo data then continues in code for what
 * depends on today's date, on password hashes or on keys given by the database. The tables must
 * exist before the demo data is loaded. Creating, dropping and loading each run as one unit of
 * work, inside the caller's transaction if there is one.
 */
#include "data/Schema.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <memory>
#include <utility>

#include "data/PasswordHash.h"
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/db/Transaction.h"

// Outside any namespace, as the resource initialiser requires; without the
// call the linker drops the resources of the static library.
static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace vt::data {

namespace {

// Takes the bare file name, such as demo.sql, and decodes the content as UTF-8. A name that is not
// among the resources throws.
QString resourceText(const QString& name) {
    initSchemaResources();
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw db::RuntimeError(
            db::ErrorNumber::InvalidArgument,
            QStringLiteral("No se encuentra el guion de la base de datos %1.").arg(name));
    return QString::fromUtf8(file.readAll());
}

// Splits a script into statements at the semicolons that stand outside
// quotes and comments; comments are left out.
QStringList statements(const QString& script) {
    QStringList result;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (inQuote) {
            current += c;
            // A doubled quote needs no case of its own: in 'it''s; x' the second quote closes the
            // text and the third reopens it at once, so the semicolon still counts as quoted.
            if (c == QLatin1Char('\'')) inQuote = false;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < script.size() &&
            script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n')) ++i;
            // The skip stops on the line end, which the for loop then steps over. Putting it back
            // keeps the words before and after the comment apart.
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inQuote = true;
            current += c;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty()) result << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // A last statement without a semicolon still counts.
    if (!current.trimmed().isEmpty()) result << current.trimmed();
    return result;
}

// Runs the work in a transaction of its own unless the caller already holds
// one, so that a half-made schema or half-loaded demo never stays behind.
template <typename Work>
void inTransaction(db::Connection& connection, Work work) {
    // Nothing is committed here: the work becomes part of the caller's transaction, and a failure
    // reaches the caller as an exception, leaving the commit or rollback to it.
    if (connection.inTransaction()) {
        work();
        return;
    }
    // shared_from_this requires the connection to be owned by a shared_ptr.
    db::Transaction transaction(connection.shared_from_this());
    work();
    transaction.commit();
}

void runScript(db::Connection& connection, const QString& name) {
    for (const QString& statement : statements(resourceText(name))) connection.execute(statement);
}

QDate lastDayOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), day.daysInMonth());
}

// One block of demo hours, without its date. The staff member needs a contract in the area. A null
// budgetLine marks a block that is not teaching. Hours and times are entered separately and
// nothing derives one from the other, so they have to agree by hand: 8:00 to 10:00 goes with 2.0.
struct DemoBlock {
    const char* cedula;
    const char* area;
    const char* activity;
    const char* destination;
    const char* hourType;
    double hours;
    // Teaching blocks: budget line, subject, shift and times; empty otherwise.
    const char* budgetLine;
    const char* subject;
    const char* shift;
    QTime start;
    QTime end;
};

// Each month of demo hours holds these blocks on a few days of the month.
const DemoBlock kDemoBlocks[] = {
    {"1234567-8", "INFO", "CLAS", "DOCE", "COMU", 2.0, "R101", "PRG1", "Mañana", QTime(8, 0),
     QTime(10, 0)},
    {"1234567-8", "INFO", "REUN", "GEST", "COMU", 1.5, nullptr, nullptr, nullptr, {}, {}},
    {"1234567-8", "MATE", "CLAS", "DOCE", "EXTR", 2.0, "R101", "ALG1", "Tarde", QTime(14, 0),
     QTime(16, 0)},
    {"2345678-9", "INFO", "TALL", "INVE", "COMU", 3.0, "R102", "PRG1", "Noche", QTime(19, 0),
     QTime(22, 0)},
    {"2345678-9", "INFO", "REUN", "GEST", "FERI", 1.0, nullptr, nullptr, nullptr, {}, {}},
    {"5678901-2", "INFO", "CLAS", "DOCE", "COMU", 4.0, "R101", "BDAT", "Tarde", QTime(13, 0),
     QTime(17, 0)},
    {"3456789-0", "ADMN", "ADMI", "GEST", "COMU", 6.0, nullptr, nullptr, nullptr, {}, {}},
};

void insertDemoBlock(db::Connection& connection, const DemoBlock& block, const QDate& day) {
    // The block takes its contract key, rate, category and currency from here, so an entry of
    // kDemoBlocks without a contract stops the whole load.
    auto contract = connection.openRecordset(
        QStringLiteral("SELECT FunInsId, FunInsValor_Hora, FunInsCategoria, FunInsMoneda "
                       "FROM FUNCIONARIOS_INSTITUTOS WHERE FunCedula = ? AND AreId = ?"),
        {QString::fromUtf8(block.cedula), QString::fromUtf8(block.area)});
    if (contract->RecordCount() == 0)
        throw db::RuntimeError(
            db::ErrorNumber::InvalidArgument,
            QStringLiteral("Datos de demostración incompletos: falta un contrato."));
    // Decides both whether the times are stored or left NULL and whether a HORAS_RUBROS_MATERIAS
    // row follows, so a budget line must come with subject, shift and times.
    const bool teaching = block.budgetLine != nullptr;
    connection.execute(
        QStringLiteral(
            "INSERT INTO HORAS (FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, HorSemana, "
            "HorValorHora, HorHoras, HorCategoria, TipId, HorMoneda, HorHorarioInicial, "
            "HorHorarioFinal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QString::fromUtf8(block.cedula), QString::fromUtf8(block.area),
         QString::fromUtf8(block.activity), QString::fromUtf8(block.destination),
         contract->Fields(QStringLiteral("FunInsId")), day, weekOfBlock(day),
         contract->Fields(QStringLiteral("FunInsValor_Hora")), block.hours,
         contract->Fields(QStringLiteral("FunInsCategoria")), QString::fromUtf8(block.hourType),
         contract->Fields(QStringLiteral("FunInsMoneda")),
         teaching ? QVariant(block.start) : QVariant(QMetaType(QMetaType::QTime)),
         teaching ? QVariant(block.end) : QVariant(QMetaType(QMetaType::QTime))});
    if (!teaching) return;
    // Read before the next insert, because it must be the key of the HORAS row just added, to
    // which the teaching details refer.
    const QVariant id = connection.lastInsertId();
    connection.execute(
        QStringLiteral("INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, HorRubMatTurno) "
                       "VALUES (?, ?, ?, ?)"),
        {id, QString::fromUtf8(block.budgetLine), QString::fromUtf8(block.subject),
         QString::fromUtf8(block.shift)});
}

// Days of a month on which the demo has hours; in the current month only
// days up to today, so that nothing lies in the future.
QList<QDate> demoDays(const QDate& firstOfMonth, const QDate& today) {
    QList<QDate> days;
    // On the 10th the current month gets days 2 and 9, while earlier months get all four. On the
    // 1st none has come yet, so today is used instead.
    for (int d : {2, 9, 16, 23}) {
        const QDate day(firstOfMonth.year(), firstOfMonth.month(), d);
        if (day <= today) days << day;
    }
    if (days.isEmpty()) days << today;
    return days;
}

// The closed flag fills both CieMesAprobado and CieMesCerrado and also decides whether the super
// user's comment is present or NULL. The closing date is the month's last day, whatever the day of
// the request.
void insertClosingRequest(db::Connection& connection, const QString& requester, const QString& area,
                          const QDate& month, const QDate& requestedOn, bool closed,
                          const QString& comment) {
    connection.execute(
        QStringLiteral(
            "INSERT INTO CIERREMESES (FunCedula, AreId, CieMesMesCierre, CieMesAnioCierre, "
            "CieMesFechaActual, CieMesFechaCierre, CieMesAprobado, CieMesDesaprobado, "
            "CieMesCerrado, "
            "CieMesComentarioJefeArea, CieMesComentarioSuperUsuario, CieMesArchivoHoras) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {requester, area, month.month(), month.year(), requestedOn, lastDayOfMonth(month), closed,
         false, closed, comment,
         closed ? QVariant(QStringLiteral("Aprobado.")) : QVariant(QMetaType(QMetaType::QString)),
         QVariant(QMetaType(QMetaType::QString))});
}

}  // namespace

// dropSchema walks this list backwards to remove referring tables before the ones they refer to,
// so a new table belongs after those its foreign keys name.
QStringList tableNames() {
    return {QStringLiteral("PERMISOS"),
            QStringLiteral("AREAS"),
            QStringLiteral("INSTITUTOS"),
            QStringLiteral("ACTIVIDADES"),
            QStringLiteral("DESTINOS"),
            QStringLiteral("TIPOHORAS"),
            QStringLiteral("RUBROS"),
            QStringLiteral("MATERIAS"),
            QStringLiteral("FUNCIONARIOS"),
            QStringLiteral("FUNCIONARIOS_INSTITUTOS"),
            QStringLiteral("USUARIOS"),
            QStringLiteral("AREAS_ACTIVIDADES"),
            QStringLiteral("RUBROS_MATERIAS"),
            QStringLiteral("DOCENTES_RUBROS_MATERIAS"),
            QStringLiteral("HORAS"),
            QStringLiteral("HHORAS"),
            QStringLiteral("HORAS_RUBROS_MATERIAS"),
            QStringLiteral("CIERREMESES"),
            QStringLiteral("FUNCIONARIOS_HORAS"),
            QStringLiteral("HFUNCIONARIOS_HORAS")};
}

void createSchema(db::Connection& connection) {
    const QString script = connection.dialect().kind() == db::DbKind::PostgreSQL
                               ? QStringLiteral("postgresql.sql")
                               : QStringLiteral("sqlite.sql");
    inTransaction(connection, [&] { runScript(connection, script); });
}

void dropSchema(db::Connection& connection) {
    QStringList tables = tableNames();
    inTransaction(connection, [&] {
        for (auto it = tables.crbegin(); it != tables.crend(); ++it)
            connection.execute(QStringLiteral("DROP TABLE IF EXISTS ") + *it);
    });
}

void loadDemoData(db::Connection& connection) {
    inTransaction(connection, [&] {
        runScript(connection, QStringLiteral("demo.sql"));

        // The script gives each demo user a readable password; only its hash
        // is kept, in the same transaction, so the plain text never commits.
        auto users =
            connection.openRecordset(QStringLiteral("SELECT UsuLogin, UsuPassword FROM USUARIOS"));
        // Column 0 is the login and column 1 the password. The stored text is taken as plain, so a
        // row that already held a hash would be hashed again.
        for (long row = 0; row < users->RecordCount(); ++row)
            connection.execute(
                QStringLiteral("UPDATE USUARIOS SET UsuPassword = ? WHERE UsuLogin = ?"),
                {hashPassword(users->value(row, 1).toString()), users->value(row, 0)});

        // Two archived months, the previous month and the current one open.
        const QDate today = QDate::currentDate();
        const QDate thisMonth(today.year(), today.month(), 1);
        // Counting from the 1st keeps addMonths exact, as every month has that day. In May 2024
        // this fills February to May; a full month gets 4 days of 7 blocks, 28 in all.
        for (int back = 3; back >= 0; --back) {
            const QDate month = thisMonth.addMonths(-back);
            for (const QDate& day : demoDays(month, today))
                for (const DemoBlock& block : kDemoBlocks) insertDemoBlock(connection, block, day);
        }

        // The archived months went through the whole closing: requested,
        // approved, copied to the archive and marked closed.
        const QDate archivedUpTo = lastDayOfMonth(thisMonth.addMonths(-2));
        // SELECT * pairs columns by position, so HORAS must have exactly these 15 columns in this
        // order; adding or moving one there means changing this copy too.
        const QString copy = QStringLiteral(
            "INSERT INTO HHORAS (HorId, FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, "
            "HorSemana, "
            "HorValorHora, HorHoras, HorCategoria, TipId, HorMoneda, HorHorarioInicial, "
            "HorHorarioFinal) "
            "SELECT * FROM HORAS WHERE HorFecha <= ?");
        // In May 2024 the cut-off is 31 March, so February and March move to the archive. The copy
        // must come before the delete, and both use the same date so that they cover the same
        // rows.
        connection.execute(copy, {archivedUpTo});
        connection.execute(QStringLiteral("DELETE FROM HORAS WHERE HorFecha <= ?"), {archivedUpTo});
        const QString head = QStringLiteral("2345678-9");
        const std::pair<QString, QString> requesters[] = {
            {QStringLiteral("INFO"), head},
            {QStringLiteral("MATE"), QStringLiteral("1234567-8")},
            {QStringLiteral("ADMN"), QStringLiteral("3456789-0")}};
        // Covers the same two months as the cut-off above, so the two must change together. Three
        // areas in each month give six closed requests; the one for February 2024 is dated 1
        // March.
        for (int back = 3; back >= 2; --back) {
            const QDate month = thisMonth.addMonths(-back);
            for (const auto& [area, requester] : requesters)
                insertClosingRequest(connection, requester, area, month,
                                     lastDayOfMonth(month).addDays(1), true,
                                     QStringLiteral("Cierre del mes."));
        }
        // The previous month waits for the super user's decision.
        insertClosingRequest(
            connection, head, QStringLiteral("INFO"), thisMonth.addMonths(-1), today, false,
            QStringLiteral("Solicito el cierre del mes anterior.\nHoras revisadas."));
    });
}

}  // namespace vt::data
