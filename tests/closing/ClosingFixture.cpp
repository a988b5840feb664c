/*
 * Builds the database state that the month-closing tests start from and reads it back as
 * comparable text. loadFixture inserts code tables, staff and blocks of hours, and sorts the new
 * block ids into two file-level lists: those a closing must archive and those it must leave open.
 * The reading functions turn rows into strings, so a test can take a snapshot, act through a
 * console and compare again. Call loadFixture before asking for the id lists or opening a console,
 * since the logins and contracts rest on its rows.
 */
#include "ClosingFixture.h"

#include <QTime>

#include "consoles/CierreMesJefeArea.h"
#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace vt::test::closing {

namespace {

using TDB = vt::test::TestDatabase;
namespace rows = vt::test::rows;

// Columns are named rather than taken with *, so a row read from HORAS and its copy in HHORAS give
// the same text whatever order each table declares them in.
const QString kColumnas = QStringLiteral(
    "HORID, FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, HORSEMANA, HORVALORHORA, "
    "HORHORAS, HORCATEGORIA, TIPID, HORMONEDA, HORHORARIOINICIAL, HORHORARIOFINAL");

// State shared by the whole test program: loadFixture refills both lists, and the two getters
// return copies of them.
QVector<qlonglong> hastaCierre, quedan;

// Typed nulls: PostgreSQL refuses a NULL of unknown type for a typed column.
const QVariant kSinHora = QVariant(QMetaType::fromType<QTime>());

// Nulls are written as a visible mark, so a column that went from null to an empty string makes
// the texts differ.
QString texto(vt::db::Recordset& rs, int fila) {
    QStringList celdas;
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const QVariant v = rs.value(fila, c);
        celdas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return celdas.join(QLatin1Char('|'));
}

// Reads through a connection from TestDatabase instead of the console's, so the result doesn't
// depend on what a list on screen holds.
QStringList todas(const QString& sql, const QVariantList& params = {}) {
    auto c = TDB::connect();
    auto rs = c->openRecordset(sql, params);
    QStringList out;
    for (long i = 0; i < rs->RecordCount(); ++i) out << texto(*rs, int(i));
    return out;
}

// One open block under the staff member's contract in the area.
qlonglong bloque(const QString& cedula, const QString& area, const QString& act, const QDate& fecha,
                 double valor, double horas, const QString& cat, const QString& tip,
                 const QString& moneda, const QVariant& desde, const QVariant& hasta) {
    // The week stored is one less than Qt's ISO week number: 15 October 2001 falls in ISO week 42
    // and is stored as 41. The contract is looked up from the staff member and area, so that pair
    // must have been inserted first.
    return rows::insert(rows::Block{.cedula = cedula,
                                    .areId = area,
                                    .actId = act,
                                    .funInsId = vt::test::consoles::contractOf(cedula, area),
                                    .fecha = fecha,
                                    .semana = fecha.weekNumber() - 1,
                                    .valorHora = valor,
                                    .horas = horas,
                                    .categoria = cat,
                                    .tipId = tip,
                                    .moneda = moneda,
                                    .inicio = desde,
                                    .fin = hasta});
}

}  // namespace

// The order matters: staff refer to the areas, and each block needs its staff member's contract.
void loadFixture() {
    vt::test::consoles::insertCodigos({
        {{kArea, QStringLiteral("Docencia")}, {kOtraArea, QStringLiteral("Extensión")}},
        {{QStringLiteral("AC1"), QStringLiteral("Clases"), true},
         {QStringLiteral("AC2"), QStringLiteral("Gestión"), false}},
        {{QStringLiteral("D1"), QStringLiteral("Alumnos")}},
        {{QStringLiteral("T1"), QStringLiteral("Comunes"), 1.0},
         {QStringLiteral("T2"), QStringLiteral("Extras"), 1.5}},
    });
    vt::test::consoles::insertFuncionarios(
        {{kMarta, QStringLiteral("Marta"), QStringLiteral("Suárez"), {kArea}},
         {kPablo, QStringLiteral("Pablo"), QStringLiteral("Núñez"), {kArea}},
         {kLucia, QStringLiteral("Lucía"), QStringLiteral("Ferrer"), {kOtraArea}}});

    // The lists outlive a single test, so ids of the previous load have to go before new ones are
    // added.
    hastaCierre.clear();
    quedan.clear();
    const qlonglong docente = bloque(kMarta, kArea, QStringLiteral("AC1"), QDate(2001, 10, 15),
                                     150.25, 3.5, QStringLiteral("G1"), QStringLiteral("T1"),
                                     QStringLiteral("Pesos Uruguayos"), QTime(8, 0), QTime(11, 30));
    // Hangs a teaching detail on this block, which lets a test check what a closing does to the
    // detail rows of a block it moves.
    rows::insert(rows::TeachingRow{.horId = docente});
    hastaCierre << docente;
    hastaCierre << bloque(kMarta, kArea, QStringLiteral("AC2"), kFechaCierre, 12.5, 1.25,
                          QStringLiteral("G2"), QStringLiteral("T2"), QStringLiteral("Dolares"),
                          kSinHora, kSinHora);
    hastaCierre << bloque(kPablo, kArea, QStringLiteral("AC2"), QDate(2001, 9, 30), 99.0, 8.0,
                          QStringLiteral("G3"), QStringLiteral("T1"),
                          QStringLiteral("Pesos Uruguayos"), QTime(18, 15), QTime(22, 0));
    // One day past the cut-off, 9 November, pairs with the block dated exactly on it: together
    // they pin the comparison to "on or before".
    quedan << bloque(kMarta, kArea, QStringLiteral("AC2"), kFechaCierre.addDays(1), 150.0, 2.0,
                     QStringLiteral("G1"), QStringLiteral("T1"), QStringLiteral("Pesos Uruguayos"),
                     kSinHora, kSinHora);
    quedan << bloque(kPablo, kArea, QStringLiteral("AC1"), QDate(2001, 12, 1), 99.0, 4.0,
                     QStringLiteral("G3"), QStringLiteral("T2"), QStringLiteral("Pesos Uruguayos"),
                     QTime(9, 0), QTime(13, 0));
    // Dated 1 November, before the cut-off, so the area alone is what keeps this block open.
    quedan << bloque(kLucia, kOtraArea, QStringLiteral("AC2"), QDate(2001, 11, 1), 80.0, 6.0,
                     QStringLiteral("G4"), QStringLiteral("T1"), QStringLiteral("Pesos Uruguayos"),
                     kSinHora, kSinHora);
}

// The ids come in insertion order, not by date (15 October, 8 November, 30 September). Tests
// compare them with idsEn, which sorts by HORID, so a block added to the fixture must keep the ids
// rising.
QVector<qlonglong> horasHastaCierre() {
    return hastaCierre;
}
QVector<qlonglong> horasQueQuedan() {
    return quedan;
}

qlonglong insertHora(const QString& cedula, const QString& area, const QDate& fecha, double valor,
                     double horas) {
    return bloque(cedula, area, QStringLiteral("AC2"), fecha, valor, horas, QStringLiteral("G1"),
                  QStringLiteral("T1"), QStringLiteral("Pesos Uruguayos"), kSinHora, kSinHora);
}

// An unset flag becomes a typed null, while an explicit false is stored as false; tests use both,
// as the consoles must accept either.
qlonglong insertSolicitud(const Solicitud& s) {
    auto orNull = [](const QVariant& flag) {
        return flag.isNull() ? QVariant(QMetaType::fromType<bool>()) : flag;
    };
    return rows::insert(rows::ClosingRequest{
        .cedula = s.cedula,
        .areId = s.area,
        .mes = s.mes,
        .anio = s.anio,
        .fechaActual = s.fechaActual,
        .fechaCierre = s.fechaCierre,
        .aprobado = orNull(s.aprobado),
        .desaprobado = orNull(s.desaprobado),
        .cerrado = orNull(s.cerrado),
        .comentarioJefeArea = s.comentarioJefe,
        .comentarioSuperUsuario = s.comentarioSuper.isNull()
                                      ? QVariant(QMetaType::fromType<QString>())
                                      : QVariant(s.comentarioSuper)});
}

// A fixed sort key makes two snapshots comparable. Tables other than the two named here are sorted
// by HORID, so a new table without that column needs its own case.
QStringList filas(const QString& table) {
    QString clave = QStringLiteral("HORID");
    if (table == QLatin1String("CIERREMESES")) clave = QStringLiteral("CIEMESID");
    if (table == QLatin1String("HORAS_RUBROS_MATERIAS"))
        clave = QStringLiteral("HORID, RUBID, MATID");
    return todas(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, clave));
}

// Runs one query per id, in the order given. An id that isn't in the table adds no text, so a
// missing block shows as a shorter list.
QStringList horas(const QString& table, const QVector<qlonglong>& ids) {
    QStringList out;
    for (qlonglong id : ids)
        out << todas(QStringLiteral("SELECT %1 FROM %2 WHERE HORID = ?").arg(kColumnas, table),
                     {id});
    return out;
}

QVector<qlonglong> idsEn(const QString& table) {
    QVector<qlonglong> ids;
    auto c = TDB::connect();
    auto rs = c->openRecordset(QStringLiteral("SELECT HORID FROM %1 ORDER BY HORID").arg(table));
    for (long i = 0; i < rs->RecordCount(); ++i) ids << rs->value(int(i), 0).toLongLong();
    return ids;
}

bool flag(qlonglong cieMesId, const QString& column) {
    return vt::db::flagSet(TDB::scalar(
        QStringLiteral("SELECT %1 FROM CIERREMESES WHERE CIEMESID = ?").arg(column), {cieMesId}));
}

// The table name precedes its rows, so a row that moved from HORAS to HHORAS changes the value
// even if its text is the same.
QStringList estado() {
    QStringList all;
    for (const QString& t :
         {QStringLiteral("HORAS"), QStringLiteral("HHORAS"),
          QStringLiteral("HORAS_RUBROS_MATERIAS"), QStringLiteral("CIERREMESES")})
        all << t << filas(t);
    return all;
}

// The login comes first because the console opens for the session it finds. The result is null
// when no console opens or it lacks the tab, which callers check with QVERIFY.
vt::consoles::CierreMesJefeArea* abrirJefeArea() {
    vt::test::consoles::logIn(QStringLiteral("marta"), kMarta, kArea, 6);
    auto* consola = vt::test::consoles::openConsole(vt::consoles::ConsoleBase::Rol::JefeArea);
    return consola ? consola->findChild<vt::consoles::CierreMesJefeArea*>() : nullptr;
}

vt::consoles::CierreMesSuperUsuario* abrirSuperUsuario(const QString& area) {
    vt::test::consoles::logIn(QStringLiteral("super"), kLucia, area, 8);
    auto* consola = vt::test::consoles::openConsole(vt::consoles::ConsoleBase::Rol::SuperUsuario);
    return consola ? consola->findChild<vt::consoles::CierreMesSuperUsuario*>() : nullptr;
}

// The extern declaration in the header gives this constant external linkage; a namespace-level
// const would otherwise be private to this source.
const QString kInsertHora = QStringLiteral(
    "INSERT INTO HORAS (FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, HORSEMANA, "
    "HORVALORHORA, HORHORAS, HORCATEGORIA, TIPID, HORMONEDA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");

// The values are bound by position, so their order must follow the column list of kInsertHora:
// twelve columns, twelve marks, twelve values.
QVariantList valoresHora(const QVariant& contrato, const QDate& fecha, double horas) {
    return {kMarta,
            kArea,
            QStringLiteral("AC2"),
            QStringLiteral("D1"),
            contrato,
            fecha,
            fecha.weekNumber() - 1,
            100.0,
            horas,
            QStringLiteral("G1"),
            QStringLiteral("T1"),
            QStringLiteral("Pesos Uruguayos")};
}

}  // namespace vt::test::closing
