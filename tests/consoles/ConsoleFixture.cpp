/*
 * Builds the small world the console tests run in and drives the windows as a user would.
 * loadFixture writes codes, then staff with their contracts, then blocks of hours, an order the
 * lookups of contracts depend on. Ana's blocks come from one list that both fills the tables and
 * gives tests their expected rows. The other helpers set the session's globals, open and activate
 * a console, read its grids and close everything again, so that a test starts without windows of
 * the one before.
 */
#include "ConsoleFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTime>

#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "consoles/frmUsuarioComun.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Application.h"
#include "session/Session.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace vt::test::consoles {

namespace {

using TDB = vt::test::TestDatabase;
namespace rows = vt::test::rows;

// Ana's listed blocks: the open ones, whose HorId the database gives, then
// those of the archive under the HorId they were archived with.
struct Listado {
    Bloque bloque;
    qlonglong archivadoComo = 0;  // 0: open
};
// Serves as both input and expectation: loadFixture inserts these rows, and anaOpenListed and
// anaArchived return them in this order. A row added here changes both sides at once. Ana's two
// blocks under ZZ are left out on purpose, so those two functions never return them.
const QVector<Listado>& anaListed() {
    static const QVector<Listado> rows = {
        {{kAna, QDate(2000, 11, 6), 44, "AC1", "D1", "T1"}},
        {{kAna, QDate(2001, 10, 20), 41, "AC2", "D2", "T2"}},
        {{kAna, QDate(2001, 11, 5), 44, "AC3", "D3", "T3"}},
        {{kAna, QDate(2002, 1, 3), 0, "AC1", "D2", "T2"}},
        {{kAna, QDate(2000, 3, 15), 10, "AC2", "D3", "T1"}, 9001},
        {{kAna, QDate(2001, 9, 10), 36, "AC1", "D1", "T3"}, 9002},
        {{kAna, QDate(2001, 9, 11), 36, "AC3", "D2", "T2"}, 9003},
    };
    return rows;
}

// Compares two truth values: with archivo true, the block archived as 9001 is taken and one with 0
// is skipped; with false it is the reverse.
QVector<Bloque> anaListedIn(bool archivo) {
    QVector<Bloque> bloques;
    for (const Listado& l : anaListed())
        if ((l.archivadoComo != 0) == archivo) bloques << l.bloque;
    return bloques;
}

// The columns every fixture block shares: a rate, hours, category and times of
// its own, under the staff member's contract in the block's area.
rows::Block blockOf(const Bloque& b) {
    // The contract is looked up while the block is built, so insertFuncionarios must have run for
    // this person and area. Rate and category repeat those of the contract, and 3.0 hours agrees
    // with 8:00 to 11:00.
    return {.cedula = b.cedula,
            .areId = b.areId,
            .actId = b.actId,
            .desId = b.desId,
            .funInsId = contractOf(b.cedula, b.areId),
            .fecha = b.fecha,
            .semana = b.semana,
            .valorHora = 120.5,
            .horas = 3.0,
            .categoria = QStringLiteral("G1"),
            .tipId = b.tipId,
            .moneda = QStringLiteral("Pesos Uruguayos"),
            .inicio = QTime(8, 0),
            .fin = QTime(11, 0)};
}

// A block under a code that its table does not hold, as another program or
// an older version could have left it: written past the foreign keys.
void withoutForeignKeys(const std::function<void()>& write) {
    if (TDB::isPostgres()) {
        TDB::exec(QStringLiteral("SET session_replication_role = replica"));
        write();
        TDB::exec(QStringLiteral("SET session_replication_role = DEFAULT"));
    } else {
        TDB::exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        write();
        TDB::exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
}

}  // namespace

// Run this before insertFuncionarios, whose contracts name these areas. Institute, budget line and
// subject are not part of Codigos: one row of each is added whatever the caller passes.
void insertCodigos(const Codigos& c) {
    for (const rows::Area& area : c.areas) rows::insert(area);
    rows::insert(rows::Institute{});
    for (const rows::Activity& activity : c.actividades) rows::insert(activity);
    for (const rows::Destination& destination : c.destinos) rows::insert(destination);
    for (const rows::HourType& type : c.tipos) rows::insert(type);
    rows::insert(rows::BudgetLine{.descripcion = QStringLiteral("Rubro uno")});
    rows::insert(rows::Subject{});
}

// The staff row goes in before the contracts that refer to it. An empty list of areas gives a
// person without a contract, as Diego is in loadFixture. The contract dates, 2000 to 2010, cover
// each block of the fixture.
void insertFuncionarios(const QList<Funcionario>& funcionarios) {
    for (const Funcionario& f : funcionarios) {
        rows::insert(rows::Staff{.cedula = f.cedula,
                                 .nombres = f.nombres,
                                 .apellidos = f.apellidos,
                                 .telefonos = QStringLiteral("099 000 000"),
                                 .direccion = QStringLiteral("Calle 1"),
                                 .facturador = false});
        for (const QString& area : f.areas)
            rows::insert(rows::Contract{.cedula = f.cedula,
                                        .areId = area,
                                        .categoria = QStringLiteral("G1"),
                                        .valorHora = 120.5,
                                        .inicio = QDate(2000, 1, 1),
                                        .fin = QDate(2010, 12, 31)});
    }
}

// Expects at most one contract per person and area, since a single value is read without an order.
QVariant contractOf(const QString& cedula, const QString& area) {
    return TDB::scalar(QStringLiteral("SELECT FUNINSID FROM FUNCIONARIOS_INSTITUTOS "
                                      "WHERE FUNCEDULA=? AND AREID=?"),
                       {cedula, area});
}

qlonglong insertOpen(const Bloque& b) {
    return rows::insert(blockOf(b));
}

// Here the caller chooses the HorId, so a test can name an archived block by a known number such
// as 9101.
void insertArchived(const Bloque& b, qlonglong horId) {
    rows::archive(blockOf(b), horId);
}

void loadFixture() {
    insertCodigos({
        {{QStringLiteral("A1"), QStringLiteral("Docencia")},
         {QStringLiteral("A2"), QStringLiteral("Extension")},
         {QStringLiteral("A3"), QStringLiteral("Sin personal")}},
        {{QStringLiteral("AC1"), QStringLiteral("Clases"), true},
         {QStringLiteral("AC2"), QStringLiteral("Administracion"), false},
         {QStringLiteral("AC3"), QStringLiteral("Tutorias"), true}},
        {{QStringLiteral("D1"), QStringLiteral("Alumnos")},
         {QStringLiteral("D2"), QStringLiteral("Biblioteca")},
         {QStringLiteral("D3"), QStringLiteral("Comunidad")}},
        {{QStringLiteral("T1"), QStringLiteral("Comunes"), 1.0},
         {QStringLiteral("T2"), QStringLiteral("Extras"), 1.5},
         {QStringLiteral("T3"), QStringLiteral("Nocturnas"), 1.25}},
    });
    insertFuncionarios({{kAna, QStringLiteral("Ana"), QStringLiteral("Perez"), {"A1"}},
                        {kBruno, QStringLiteral("Bruno"), QStringLiteral("Gomez"), {"A1", "A2"}},
                        {kCarla, QStringLiteral("Carla"), QStringLiteral("Ruiz"), {"A2"}},
                        {kDiego, QStringLiteral("Diego"), QStringLiteral("Sosa"), {}}});

    for (const Listado& l : anaListed()) {
        if (l.archivadoComo != 0) {
            insertArchived(l.bloque, l.archivadoComo);
            continue;
        }
        const qlonglong id = insertOpen(l.bloque);
        // Open blocks of Ana get a teaching row unless their activity is AC2, the one entered
        // above with false. So her block of 20 October 2001 has none, while the other three in the
        // list do.
        if (l.bloque.actId != QLatin1String("AC2")) rows::insert(rows::TeachingRow{.horId = id});
    }
    // Only the activity ZZ is missing from its table; D1 and T1 exist. One such block is open and
    // one archived, so both tables hold the case.
    withoutForeignKeys([] {
        insertOpen({kAna, QDate(2001, 11, 6), 44, "ZZ", "D1", "T1"});
        insertArchived({kAna, QDate(2001, 9, 12), 36, "ZZ", "D1", "T1"}, 9004);
    });

    // Bruno has an open block on 5 November 2001, as Ana does, so a query that forgets the person
    // returns both.
    insertOpen({kBruno, QDate(2001, 11, 5), 44, "AC1", "D1", "T1"});
    insertOpen({kBruno, QDate(2001, 10, 21), 41, "AC2", "D2", "T1"});
    insertArchived({kBruno, QDate(2001, 8, 1), 30, "AC2", "D1", "T1"}, 9101);
}

QVector<Bloque> anaOpenListed() {
    return anaListedIn(false);
}
QVector<Bloque> anaArchived() {
    return anaListedIn(true);
}

// Looks in the open hours only, and expects one block for that person and day, which holds for the
// fixture's rows.
qlonglong horIdOf(const QString& cedula, const QDate& fecha) {
    return TDB::scalar(QStringLiteral("SELECT HORID FROM HORAS WHERE FUNCEDULA=? AND HORFECHA=?"),
                       {cedula, fecha})
        .toLongLong();
}

// Writes the globals directly, without a login window. They outlast the test unless another call
// replaces them.
void logIn(const QString& login, const QString& cedula, const QString& area, qint16 perfil) {
    vt::startup::UsuarioLogin = login;
    vt::startup::CedulaActual = cedula;
    vt::startup::AreaActual = area;
    vt::startup::PerfilActual = perfil;
}

// Reads by row number, in the recordset's order, so tests can compare the sorting as well as the
// contents. No rows give an empty list.
QVariantList columnValues(vt::forms::DataControl* control, const QString& field) {
    QVariantList values;
    vt::db::Recordset& rs = control->Recordset();
    const int column = rs.fieldIndex(field);
    for (long row = 0; row < rs.RecordCount(); ++row) values << rs.value(int(row), column);
    return values;
}

QVector<qlonglong> horIds(vt::forms::DataControl* control) {
    QVector<qlonglong> ids;
    for (const QVariant& v : columnValues(control, QStringLiteral("HORID"))) ids << v.toLongLong();
    return ids;
}

// Activation arrives as an event, so events are processed before the check. A failing QCOMPARE
// marks the test as failed but returns only from this function; the caller goes on.
void activate(vt::forms::Form* window) {
    window->activate();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
}

// The console is the shared default instance of its form, so the caller must not delete it. A new
// Rol needs a case here, because the pointer starts null and is used right after the switch. Show
// comes before activate, as a hidden window cannot become the active one.
vt::consoles::ConsoleBase* openConsole(vt::consoles::ConsoleBase::Rol rol) {
    using vt::consoles::ConsoleBase;
    using vt::forms::DefaultInstance;
    ConsoleBase* console = nullptr;
    switch (rol) {
        case ConsoleBase::Rol::UsuarioComun:
            console = &DefaultInstance<vt::consoles::frmUsuarioComun>::get();
            break;
        case ConsoleBase::Rol::JefeArea:
            console = &DefaultInstance<vt::consoles::frmJefeArea>::get();
            break;
        case ConsoleBase::Rol::SuperUsuario:
            console = &DefaultInstance<vt::consoles::frmSuperUsuario>::get();
            break;
    }
    console->Show();
    activate(console);
    return console;
}

void showTab(QWidget* console, int index) {
    chooseTab(control<QTabWidget>(console, QStringLiteral("sstPrincipal")), index);
}

// Takes the focus away from the console by activating another window. QPointer turns null when
// that form is destroyed, so the next call creates a fresh one instead of using a dangling
// pointer.
void leaveConsole() {
    static QPointer<vt::forms::Form> other;
    if (!other) {
        other = new vt::forms::Form;
        other->setObjectName(QStringLiteral("otraVentana"));
        other->setWindowTitle(QStringLiteral("Otra ventana"));
    }
    other->Show();
    activate(other);
}

// The end request is reset so that it does not carry over into the next test. Deferred deletions
// are sent explicitly, since processEvents alone does not run them outside an event loop.
void closeAllWindows() {
    vt::forms::Application::End();
    vt::forms::Application::resetEndRequested();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Selecting the day first brings its month into view and makes its cell the current one, which is
// how the cell is found. The click goes to the viewport because visualRect uses its coordinates.
// The view is looked up by the object name Qt gives it internally.
void doubleClickDay(QCalendarWidget* calendar, const QDate& day) {
    calendar->setSelectedDate(day);
    auto* view =
        calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QRect cell = view->visualRect(view->currentIndex());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace vt::test::consoles
