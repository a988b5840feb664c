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
#include "support/TestSupport.h"

namespace vt::test::consoles {

namespace {

using TDB = vt::test::TestDatabase;

const QVector<Bloque>& anaOpen() {
    static const QVector<Bloque> rows = {
        {kAna, QDate(2000, 11, 6), 44, QStringLiteral("AC1"), QStringLiteral("D1"),
         QStringLiteral("T1")},
        {kAna, QDate(2001, 10, 20), 41, QStringLiteral("AC2"), QStringLiteral("D2"),
         QStringLiteral("T2")},
        {kAna, QDate(2001, 11, 5), 44, QStringLiteral("AC3"), QStringLiteral("D3"),
         QStringLiteral("T3")},
        {kAna, QDate(2002, 1, 3), 0, QStringLiteral("AC1"), QStringLiteral("D2"),
         QStringLiteral("T2")},
    };
    return rows;
}

const QVector<Bloque>& anaArchive() {
    static const QVector<Bloque> rows = {
        {kAna, QDate(2000, 3, 15), 10, QStringLiteral("AC2"), QStringLiteral("D3"),
         QStringLiteral("T1")},
        {kAna, QDate(2001, 9, 10), 36, QStringLiteral("AC1"), QStringLiteral("D1"),
         QStringLiteral("T3")},
        {kAna, QDate(2001, 9, 11), 36, QStringLiteral("AC3"), QStringLiteral("D2"),
         QStringLiteral("T2")},
    };
    return rows;
}

QVariantList blockValues(const Bloque& b) {
    return {b.cedula,
            b.areId,
            b.actId,
            b.desId,
            contractOf(b.cedula, b.areId),
            b.fecha,
            b.semana,
            120.5,
            3.0,
            QStringLiteral("G1"),
            b.tipId,
            QStringLiteral("Pesos Uruguayos"),
            QTime(8, 0),
            QTime(11, 0)};
}

const QString kColumns = QStringLiteral(
    "FUNCEDULA, AREID, ACTID, DESID, FUNINSID, HORFECHA, HORSEMANA, HORVALORHORA, HORHORAS, "
    "HORCATEGORIA, TIPID, HORMONEDA, HORHORARIOINICIAL, HORHORARIOFINAL");

void insertAll(const QString& sql, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows) TDB::exec(sql, row);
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

void insertCodigos(const Codigos& c) {
    insertAll(QStringLiteral("INSERT INTO AREAS (AREID, AREDESCRIPCION) VALUES (?,?)"), c.areas);
    TDB::exec(QStringLiteral("INSERT INTO INSTITUTOS (INSID, INSDESCRIPCION) VALUES (?,?)"),
              {QStringLiteral("I1"), QStringLiteral("Instituto Uno")});
    insertAll(QStringLiteral("INSERT INTO ACTIVIDADES (ACTID, ACTDESCRIPCION, ACTESDOCENTE) "
                             "VALUES (?,?,?)"),
              c.actividades);
    insertAll(QStringLiteral("INSERT INTO DESTINOS (DESID, DESDESCRIPCION) VALUES (?,?)"),
              c.destinos);
    insertAll(QStringLiteral("INSERT INTO TIPOHORAS (TIPID, TIPDESCRIPCION, TIPPORCENTAJE) "
                             "VALUES (?,?,?)"),
              c.tipos);
    TDB::exec(QStringLiteral("INSERT INTO RUBROS (RUBID, RUBDESCRIPCION) VALUES (?,?)"),
              {QStringLiteral("R1"), QStringLiteral("Rubro uno")});
    TDB::exec(QStringLiteral("INSERT INTO MATERIAS (MATID, MATDESCRIPCION) VALUES (?,?)"),
              {QStringLiteral("M1"), QStringLiteral("Matemática")});
}

void insertFuncionarios(const QList<Funcionario>& funcionarios) {
    for (const Funcionario& f : funcionarios) {
        TDB::exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUNCEDULA, FUNNOMBRES, FUNAPELLIDOS, "
                                 "FUNTELEFONOS, FUNDIRECCION, FUNFACTURADOR) VALUES (?,?,?,?,?,?)"),
                  {f.cedula, f.nombres, f.apellidos, QStringLiteral("099 000 000"),
                   QStringLiteral("Calle 1"), false});
        for (const QString& area : f.areas)
            TDB::exec(QStringLiteral(
                          "INSERT INTO FUNCIONARIOS_INSTITUTOS (FUNCEDULA, INSID, AREID, "
                          "FUNINSCATEGORIA, FUNINSHORAS_SEMANALES, FUNINSVALOR_HORA, FUNINSMONEDA, "
                          "FUNINSHORARIOENTRADA, FUNINSHORARIOSALIDA, FUNINSINICIO, FUNINSFINAL, "
                          "FUNINSFINCONTRATO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {f.cedula, QStringLiteral("I1"), area, QStringLiteral("G1"), 20.0, 120.5,
                       QStringLiteral("Pesos Uruguayos"), QTime(8, 0), QTime(12, 0),
                       QDate(2000, 1, 1), QDate(2010, 12, 31), false});
    }
}

QVariant contractOf(const QString& cedula, const QString& area) {
    return TDB::scalar(QStringLiteral("SELECT FUNINSID FROM FUNCIONARIOS_INSTITUTOS "
                                      "WHERE FUNCEDULA=? AND AREID=?"),
                       {cedula, area});
}

qlonglong insertHorasRow(const QVariantList& values) {
    TDB::exec(
        QStringLiteral("INSERT INTO HORAS (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kColumns),
        values);
    return TDB::scalar(QStringLiteral("SELECT MAX(HORID) FROM HORAS")).toLongLong();
}

qlonglong insertOpen(const Bloque& b) {
    return insertHorasRow(blockValues(b));
}

void insertArchived(const Bloque& b, qlonglong horId) {
    QVariantList values = blockValues(b);
    values.prepend(horId);
    TDB::exec(
        QStringLiteral("INSERT INTO HHORAS (HORID, %1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(kColumns),
        values);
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

    for (const Bloque& b : anaOpen()) {
        const qlonglong id = insertOpen(b);
        if (b.actId != QLatin1String("AC2"))
            TDB::exec(QStringLiteral("INSERT INTO HORAS_RUBROS_MATERIAS (HORID, RUBID, MATID, "
                                     "HORRUBMATTURNO) VALUES (?,?,?,?)"),
                      {id, QStringLiteral("R1"), QStringLiteral("M1"), QStringLiteral("Mañana")});
    }
    qlonglong archivedId = 9001;
    for (const Bloque& b : anaArchive()) insertArchived(b, archivedId++);
    withoutForeignKeys([] {
        insertOpen({kAna, QDate(2001, 11, 6), 44, QStringLiteral("ZZ"), QStringLiteral("D1"),
                    QStringLiteral("T1")});
        insertArchived({kAna, QDate(2001, 9, 12), 36, QStringLiteral("ZZ"), QStringLiteral("D1"),
                        QStringLiteral("T1")},
                       9004);
    });

    insertOpen({kBruno, QDate(2001, 11, 5), 44, QStringLiteral("AC1"), QStringLiteral("D1"),
                QStringLiteral("T1")});
    insertOpen({kBruno, QDate(2001, 10, 21), 41, QStringLiteral("AC2"), QStringLiteral("D2"),
                QStringLiteral("T1")});
    insertArchived({kBruno, QDate(2001, 8, 1), 30, QStringLiteral("AC2"), QStringLiteral("D1"),
                    QStringLiteral("T1")},
                   9101);
}

QVector<Bloque> anaOpenListed() {
    return anaOpen();
}
QVector<Bloque> anaArchived() {
    return anaArchive();
}

qlonglong horIdOf(const QString& cedula, const QDate& fecha) {
    return TDB::scalar(QStringLiteral("SELECT HORID FROM HORAS WHERE FUNCEDULA=? AND HORFECHA=?"),
                       {cedula, fecha})
        .toLongLong();
}

void logIn(const QString& login, const QString& cedula, const QString& area, qint16 perfil) {
    vt::startup::UsuarioLogin = login;
    vt::startup::CedulaActual = cedula;
    vt::startup::AreaActual = area;
    vt::startup::PerfilActual = perfil;
}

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

void activate(vt::forms::Form* window) {
    window->activate();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
}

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

void closeAllWindows() {
    vt::forms::Application::End();
    vt::forms::Application::resetEndRequested();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void doubleClickDay(QCalendarWidget* calendar, const QDate& day) {
    calendar->setSelectedDate(day);
    auto* view =
        calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    const QRect cell = view->visualRect(view->currentIndex());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace vt::test::consoles
