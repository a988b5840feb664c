// Generates a large Veltrano database for the benchmarks: staff with one
// contract each, archived hours in HHORAS over the two years before the
// previous month, and open hours in HORAS dated this month.
//
//   veltrano-bench-generate (--file NEW.db | --dsn NAME) [--staff N]
//                           [--archived N] [--open N] [--areas N]

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "Arguments.h"
#include "Failures.h"
#include "OdbcSetup.h"
#include "data/Schema.h"
#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"

namespace {

// The initial values are the defaults for options left out of the command line, since parse writes
// only to the options it finds there.
struct Settings {
    QString file;
    QString dsn;
    int staff = 1000;
    int archived = 1000000;
    int open = 100000;
    int areas = 5;
};

[[noreturn]] void fail(const QString& text) {
    throw vt::db::RuntimeError(vt::db::ErrorNumber::InvalidArgument, text);
}

// One statement prepared once and run for blocks of rows bound as arrays:
// the db layer's execute() prepares anew for every row, which is what makes
// a million rows slow.
class Inserter {
  public:
    Inserter(vt::db::Connection& connection, const QString& sql) : query_(connection.database()) {
        if (!query_.prepare(sql)) fail(query_.lastError().text());
    }
    // Sends the rows still waiting. An exception leaving a destructor would end the program, so
    // errors stop here; generate calls flush itself for staff and contracts so that a failure
    // there is reported.
    ~Inserter() {
        try {
            flush();
        } catch (...) {
        }
    }
    void run(const QVariantList& values) {
        // The first row fixes the number of columns, and later rows must bring the same number of
        // values in the same order as the statement's placeholders.
        if (columns_.isEmpty()) columns_.resize(values.size());
        for (int i = 0; i < values.size(); ++i) columns_[i].append(values.at(i));
        // The columns grow together, so measuring the first is enough. With 1000 staff the block
        // goes out on the last row and the explicit flush afterwards finds nothing to send.
        if (columns_.first().size() == kBlock) flush();
    }
    void flush() {
        // Covers both an inserter that never got a row and one that has just been emptied.
        if (columns_.isEmpty() || columns_.first().isEmpty()) return;
        // Each placeholder gets a whole list, and execBatch then takes the entries at the same
        // position in all the lists as one row.
        for (int i = 0; i < columns_.size(); ++i) query_.bindValue(i, columns_.at(i));
        if (!query_.execBatch()) fail(query_.lastError().text());
        // Empties the columns but keeps the outer list, so the number of columns stays set for the
        // next block.
        for (QVariantList& column : columns_) column.clear();
    }

  private:
    static constexpr int kBlock = 1000;
    QSqlQuery query_;
    QList<QVariantList> columns_;
};

// Rows of hours are made in blocks of kBlockSide x kBlockSide.
constexpr int kBlockSide = 1000;

// Pads the number to three digits: code('A', 7) gives A007. The statement for the hours spells out
// D001 to D003 and T001 to T003, so this format has to match those literals.
QString code(char prefix, int n) {
    return QStringLiteral("%1%2").arg(QLatin1Char(prefix)).arg(n, 3, 10, QLatin1Char('0'));
}

void masterData(vt::db::Connection& c, const Settings& s) {
    for (int a = 1; a <= s.areas; ++a)
        c.execute(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
                  {code('A', a), QStringLiteral("Área %1").arg(a)});
    c.execute(QStringLiteral(
        "INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES ('I001', 'Instituto')"));
    c.execute(QStringLiteral(
                  "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
              {QStringLiteral("CLAS"), QStringLiteral("Clases"), true});
    c.execute(QStringLiteral(
                  "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
              {QStringLiteral("REUN"), QStringLiteral("Reuniones"), false});
    // Runs after the areas and activities are in, because each row pairs one of each.
    for (int a = 1; a <= s.areas; ++a)
        for (const QString& act : {QStringLiteral("CLAS"), QStringLiteral("REUN")})
            c.execute(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
                      {code('A', a), act});
    // There are three destinations, and three hour types below, because the hours choose theirs by
    // the remainder of the row number divided by 3.
    for (int d = 1; d <= 3; ++d)
        c.execute(QStringLiteral("INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES (?, ?)"),
                  {code('D', d), QStringLiteral("Destino %1").arg(d)});
    const double factors[] = {1.0, 1.5, 2.0};
    for (int t = 1; t <= 3; ++t)
        c.execute(
            QStringLiteral(
                "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
            {code('T', t), QStringLiteral("Tipo %1").arg(t), factors[t - 1]});
}

void generate(vt::db::Connection& c, const Settings& s) {
    QElapsedTimer timer;
    timer.start();
    // SQLite reads a negative cache_size as kibibytes, so this allows 512 MiB.
    if (c.dialect().kind() == vt::db::DbKind::SQLite)
        // The indexes of a million rows outgrow SQLite's small default cache,
        // and every page evicted mid-transaction is written twice.
        c.execute(QStringLiteral("PRAGMA cache_size = -524288"));
    // The master data, staff, helper tables and hours all go into this one transaction, which
    // spares a commit for each statement.
    c.beginTransaction();
    masterData(c, s);

    Inserter staff(
        c, QStringLiteral(
               "INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunFacturador) "
               "VALUES (?, ?, ?, ?)"));
    Inserter contract(
        c, QStringLiteral("INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, "
                          "FunInsCategoria, FunInsValor_Hora, FunInsMoneda, FunInsInicio, "
                          "FunInsFinContrato) VALUES (?, 'I001', ?, 'G3', ?, ?, ?, ?)"));
    for (int i = 0; i < s.staff; ++i) {
        // For i = 12 this gives 1000012-2, and with 5 areas the contract is in A003 at a rate of
        // 412. The first seven digits must remain 1000000 + i, because BENCH_STAFF gets i back
        // from them.
        const QString cedula = QStringLiteral("%1-%2").arg(1000000 + i).arg(i % 10);
        staff.run({cedula, QStringLiteral("Nombre %1").arg(i), QStringLiteral("Apellido %1").arg(i),
                   false});
        contract.run({cedula, code('A', 1 + i % s.areas), 400.0 + i % 50, vt::data::kPesosUruguayos,
                      QDate(2020, 1, 1), false});
    }
    // Staff go before the contracts that name them; inside the loop the same order holds, as both
    // fill their blocks on the same row. The contracts must be out before BENCH_STAFF is filled
    // from their table.
    staff.flush();
    contract.flush();

    // The blocks of hours are made by the database from small helper tables
    // (numbers, staff, days, times): a million rows bound one by one cost
    // minutes through the driver, which compiles each statement anew.
    c.execute(QStringLiteral("CREATE TEMPORARY TABLE BENCH_N (n INTEGER)"));
    c.execute(
        QStringLiteral("CREATE TEMPORARY TABLE BENCH_STAFF (i INTEGER, FunCedula VARCHAR(12), "
                       "AreId VARCHAR(4), FunInsId INTEGER)"));
    c.execute(QStringLiteral(
        "CREATE TEMPORARY TABLE BENCH_DAYS (kind INTEGER, i INTEGER, Dia DATE, Semana INTEGER)"));
    c.execute(
        QStringLiteral("CREATE TEMPORARY TABLE BENCH_TIMES (i INTEGER, Inicio TIME, Fin TIME)"));
    {
        // The inner scope matters: the ten times are fewer than a block and are sent only when
        // their inserter is destroyed at its end.
        Inserter numbers(c, QStringLiteral("INSERT INTO BENCH_N (n) VALUES (?)"));
        for (int n = 0; n < kBlockSide; ++n) numbers.run({n});
        Inserter times(c,
                       QStringLiteral("INSERT INTO BENCH_TIMES (i, Inicio, Fin) VALUES (?, ?, ?)"));
        for (int t = 0; t < 10; ++t) times.run({t, QTime(8 + t, 0), QTime(10 + t, 0)});
    }
    // Turns 1000012-2 back into 12, so a staff member can be found by number. FunInsId is read
    // back here because the contracts were inserted without giving it.
    c.execute(
        QStringLiteral("INSERT INTO BENCH_STAFF (i, FunCedula, AreId, FunInsId) "
                       "SELECT CAST(substr(FunCedula, 1, 7) AS INTEGER) - 1000000, FunCedula, "
                       "AreId, FunInsId FROM FUNCIONARIOS_INSTITUTOS"));

    // On 2024-05-15, for example, the month starts on 05-01, the archive ends on 2024-03-31 and
    // starts on 2022-03-31. That is 731 days apart and so 732 days, as both ends count.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate archiveEnd = thisMonth.addMonths(-1).addDays(-1);
    const QDate archiveStart = archiveEnd.addYears(-2);
    const int archiveDays = int(archiveStart.daysTo(archiveEnd) + 1);
    {
        Inserter days(
            c, QStringLiteral("INSERT INTO BENCH_DAYS (kind, i, Dia, Semana) VALUES (?, ?, ?, ?)"));
        // Kind 0 marks the archive's days and kind 1 the open ones; i starts at 0 in each, so the
        // hours can pick a day by remainder.
        for (int d = 0; d < archiveDays; ++d) {
            const QDate day = archiveStart.addDays(d);
            days.run({0, d, day, vt::data::weekOfBlock(day)});
        }
        // Open hours lie in this month, up to today.
        for (int d = 0; d < today.day(); ++d) {
            const QDate day = thisMonth.addDays(d);
            days.run({1, d, day, vt::data::weekOfBlock(day)});
        }
    }

    // Keys are given explicitly, the archive's first, so that open and
    // archived rows never share a key, as after real closings.
    auto blocks = [&](const QString& table, int kind, qint64 firstKey, int count, int dayCount) {
        // The numbers table joined with itself gives k from 0 to 999999, the most one statement
        // can make. A count of 2500000 takes three rounds, the last with 500000 rows, and a count
        // of 0 takes none.
        for (int offset = 0; offset < count; offset += kBlockSide * kBlockSide) {
            const int rows = std::min(count - offset, kBlockSide * kBlockSide);
            // Each k matches one staff member, one day and one time, so the joins keep the row
            // count. Multiplying by 7919 scatters neighbouring rows: with 732 days, rows 0, 1 and
            // 2 fall on days 0, 599 and 466. Being prime, it reaches every day unless the number
            // of days is a multiple of it. The remainder is taken before multiplying as well,
            // because a row number in the millions times 7919 would not fit in 32 bits.
            c.execute(
                QStringLiteral(
                    "INSERT INTO %1 (HorId, FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, "
                    "HorSemana, HorValorHora, HorHoras, HorCategoria, TipId, HorMoneda, "
                    "HorHorarioInicial, HorHorarioFinal) "
                    "SELECT ? + x.k, s.FunCedula, s.AreId, "
                    "CASE WHEN x.k % 3 = 0 THEN 'CLAS' ELSE 'REUN' END, "
                    "CASE x.k % 3 WHEN 0 THEN 'D001' WHEN 1 THEN 'D002' ELSE 'D003' END, "
                    "s.FunInsId, d.Dia, d.Semana, 400 + x.k % 50, 1.0 + (x.k % 4) * 0.5, 'G3', "
                    "CASE x.k % 3 WHEN 0 THEN 'T001' WHEN 1 THEN 'T002' ELSE 'T003' END, "
                    "CASE WHEN x.k % 5 = 0 THEN 'Dolares' ELSE 'Pesos Uruguayos' END, "
                    "CASE WHEN x.k % 3 = 0 THEN t.Inicio END, CASE WHEN x.k % 3 = 0 THEN t.Fin END "
                    "FROM (SELECT a.n * %2 + b.n AS k FROM BENCH_N a, BENCH_N b) x, BENCH_STAFF s, "
                    "BENCH_DAYS d, BENCH_TIMES t "
                    "WHERE x.k < ? AND s.i = (? + x.k) % ? AND d.kind = ? "
                    "AND d.i = (((? + x.k) % ?) * 7919) % ? AND t.i = x.k % 10")
                    .arg(table)
                    .arg(kBlockSide),
                {firstKey + offset, rows, offset, s.staff, kind, offset, dayCount, dayCount});
            std::printf("  %s: %d filas (%.1f s)\n", qPrintable(table), offset + rows,
                        timer.elapsed() / 1000.0);
        }
    };
    // With the defaults the archive takes keys 1 to 1000000 and the open hours 1000001 to 1100000.
    blocks(QStringLiteral("HHORAS"), 0, 1, s.archived, archiveDays);
    blocks(QStringLiteral("HORAS"), 1, qint64(s.archived) + 1, s.open, today.day());
    for (const char* helper : {"BENCH_N", "BENCH_STAFF", "BENCH_DAYS", "BENCH_TIMES"})
        c.execute(QStringLiteral("DROP TABLE ") + QLatin1String(helper));
    // The false makes setval hand out the given number itself next, hence the + 1: with the
    // defaults, the next new row gets 1100001.
    if (c.dialect().kind() == vt::db::DbKind::PostgreSQL)
        // Explicit keys leave the identity behind; new rows must follow them.
        c.scalar(
            QStringLiteral("SELECT setval(pg_get_serial_sequence('horas', 'horid'), "
                           "(SELECT COALESCE(MAX(HorId), 0) + 1 FROM HORAS), false)"));
    // Committing before the summary is printed puts the commit into the reported time.
    c.commit();
    std::printf("%d funcionarios, %d horas archivadas y %d abiertas en %.1f s\n", s.staff,
                s.archived, s.open, timer.elapsed() / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Settings s;
    vt::bench::Arguments args("veltrano-bench-generate",
                              "(--file NUEVO.db | --dsn NOMBRE) [--staff N] [--archived N] "
                              "[--open N] [--areas N]");
    args.text("--file", s.file).text("--dsn", s.dsn);
    args.number("--staff", s.staff, 1).number("--areas", s.areas, 1);
    // Either kind of hours may be left out with 0, while staff and areas need at least 1 because
    // the rows are spread by remainders of those counts.
    args.number("--archived", s.archived, 0).number("--open", s.open, 0);
    args.exactlyOne("--file", "--dsn");
    if (!args.parse(app.arguments())) return args.usage();
    return vt::bench::reportingFailures("veltrano-bench-generate", [&] {
        // Making a million rows takes one long statement.
        vt::db::Connection::Options options;
        options.commandTimeoutSeconds = 0;
        std::shared_ptr<vt::db::Connection> connection;
        if (!s.file.isEmpty()) {
            // Checked before opening, because opening a missing SQLite file creates it and the
            // check would then find it every time.
            if (QFileInfo::exists(s.file))
                fail(QStringLiteral("El archivo %1 ya existe.").arg(s.file));
            connection = vt::tools::OdbcSetup::openSqliteFile(s.file, options);
        } else {
            connection = vt::db::Connection::open(QStringLiteral("DSN=") + s.dsn, options);
        }
        vt::data::createSchema(*connection);
        generate(*connection, s);
        return 0;
    });
}
