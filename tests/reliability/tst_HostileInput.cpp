// Every text box a user can type into, in every window that writes what is
// typed, fed one table of hostile and malformed inputs: quotes, SQL
// fragments, very long texts, non-numbers in number boxes, characters
// outside the single-byte code page. Each ends in a clear message with
// nothing written, or is stored exactly as the box holds it.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QTime>
#include <functional>

#include "admin/AdminFixture.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantUsuarios.h"
#include "capture/CaptureFixture.h"
#include "capture/frmModificoHoras.h"
#include "closing/ClosingFixture.h"
#include "consoles/CierreMesJefeArea.h"
#include "consoles/CierreMesSuperUsuario.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "data/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "session/Session.h"
#include "startup/LoginTestSupport.h"
#include "startup/frmLogin.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using vt::forms::DefaultInstance;
using vt::forms::Msg::OK;
using vt::test::Boxes;
using vt::test::control;
using vt::test::press;
using TDB = vt::test::TestDatabase;

namespace {

// The inputs, by name.
const QList<QPair<const char*, QString>> kEntradas = {
    {"comillas", QStringLiteral("O'Brien \"el\" `x`")},
    {"sql", QStringLiteral("'); DROP TABLE HORAS; --")},
    {"sql-or", QStringLiteral("x' OR '1'='1")},
    {"punto y coma", QStringLiteral("1; DELETE FROM HORAS")},
    {"muy largo", QString(3000, QLatin1Char('9'))},
    {"letras", QStringLiteral("abc")},
    {"numero raro", QStringLiteral("1,2,3")},
    {"exponente", QStringLiteral("1e999")},
    {"negativo", QStringLiteral("-5")},
    {"fuera de la pagina de codigos", QStringLiteral("漢字 Ω ☃ ñ")},
    {"barra invertida y porcentaje", QStringLiteral("C:\\%_\\?")},
    {"vacio", QString()},
    {"espacios", QStringLiteral("   ")},
};

// A password box's text is stored as a hash the same text verifies against.
enum class Tipo { Texto, Numero, Hora, Clave };

// A box of a window and the column its text is stored in.
struct Caja {
    const char* nombre;
    const char* columna;
    Tipo tipo;
};

QString textoDe(QWidget* caja) {
    if (auto* linea = qobject_cast<QLineEdit*>(caja)) return linea->text();
    return qobject_cast<QPlainTextEdit*>(caja)->toPlainText();
}

void escribir(QWidget* caja, const QString& texto) {
    if (qobject_cast<QPlainTextEdit*>(caja)) {
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_Delete);
    }
    vt::test::typeInto(caja, texto);
}

// The boxes a user can type into: shown, enabled, not read-only.
QStringList cajasEditables(QWidget* ventana) {
    QStringList nombres;
    for (QLineEdit* e : ventana->findChildren<QLineEdit*>())
        if (e->isVisibleTo(ventana) && e->isEnabled() && !e->isReadOnly() &&
            !e->objectName().isEmpty() && !e->objectName().startsWith(QLatin1String("qt_")))
            nombres << e->objectName();
    for (QPlainTextEdit* e : ventana->findChildren<QPlainTextEdit*>())
        if (e->isVisibleTo(ventana) && e->isEnabled() && !e->isReadOnly())
            nombres << e->objectName();
    nombres.sort();
    return nombres;
}

// What the database holds is what the box held: the same text, or for a
// number or time box the value its text reads as; a blank box, no value.
bool guardadoTalCual(const QVariant& guardado, const QString& texto, Tipo tipo) {
    // A password is what the login will compare, blank or not.
    if (tipo == Tipo::Clave) return vt::data::verifyPasswordHash(guardado.toString(), texto);
    // A box left blank holds no value.
    if (texto.trimmed().isEmpty()) return guardado.isNull();
    switch (tipo) {
        case Tipo::Texto:
            return guardado.toString() == texto;
        case Tipo::Numero: {
            bool ok = false;
            const double valor = QLocale(QLocale::Spanish, QLocale::Uruguay).toDouble(texto, &ok);
            return ok && qFuzzyCompare(1.0 + guardado.toDouble(), 1.0 + valor);
        }
        case Tipo::Hora: {
            const QTime hora = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm"));
            return hora.isValid() && guardado.toTime() == hora;
        }
        case Tipo::Clave:
            break;
    }
    return false;
}

// The one row of the table the fixture did not hold, its columns by lower-case
// name; empty when there is none.
QVariantMap filaNueva(const QString& tabla, const QString& clave, const QString& deLaFixture) {
    QVariantMap row;
    auto rs = TDB::connect()->openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 <> ?").arg(tabla, clave), {deLaFixture});
    if (rs->EOF()) return row;
    for (int i = 0; i < rs->fieldCount(); ++i)
        row.insert(rs->fieldName(i).toLower(), rs->value(0, i));
    return row;
}

// Of the boxes shown by the last action, a clear one: text of its own, in
// Spanish words rather than a driver's dump.
void verificarMensaje(const QString& donde) {
    QVERIFY2(!Boxes::shown().isEmpty(), qPrintable(donde));
    const QString texto = Boxes::shown().last().text;
    QVERIFY2(!texto.trimmed().isEmpty(), qPrintable(donde));
    QVERIFY2(
        !texto.contains(QLatin1String("QODBC")) && !texto.contains(QLatin1String("[unixODBC]")),
        qPrintable(donde + QStringLiteral(": ") + texto));
}

void entradasData() {
    QTest::addColumn<QString>("entrada");
    for (const auto& [nombre, texto] : kEntradas) QTest::newRow(nombre) << texto;
}

}  // namespace

class tst_HostileInput : public QObject {
    Q_OBJECT

    // Feeds the input to every box of the window in turn: `abrir` opens the
    // window in a state that saves as it is, `guardar` presses its save,
    // `fila` reads the stored row (empty when none), `tablas` dumps every
    // table the save may write.
    void cadaCaja(const QList<Caja>& cajas, const QString& entrada,
                  const std::function<QWidget*()>& abrir, const std::function<void()>& cerrar,
                  const std::function<void(QWidget*)>& guardar,
                  const std::function<bool(QWidget*)>& abierta,
                  const std::function<QVariantMap()>& fila,
                  const std::function<QStringList()>& tablas) {
        QWidget* ventana = abrir();
        QStringList conocidas;
        for (const Caja& c : cajas) conocidas << QString::fromLatin1(c.nombre);
        conocidas.sort();
        // A box added to the window later must join this table.
        QCOMPARE(cajasEditables(ventana), conocidas);
        cerrar();
        for (const Caja& c : cajas) {
            const QString donde = QString::fromLatin1(c.nombre);
            ventana = abrir();
            const QStringList antes = tablas();
            QWidget* caja = control(ventana, donde);
            escribir(caja, entrada);
            const QString enLaCaja = textoDe(caja);
            Boxes::clear();
            for (int i = 0; i < 3; ++i) Boxes::answer(OK);
            guardar(ventana);
            if (!Boxes::shown().isEmpty()) {
                verificarMensaje(donde);
                QVERIFY2(tablas() == antes, qPrintable(donde + QStringLiteral(": a medias")));
                QVERIFY2(abierta(ventana), qPrintable(donde));
            } else {
                const QVariant guardado = fila().value(QString::fromLatin1(c.columna));
                QVERIFY2(
                    guardadoTalCual(guardado, enLaCaja, c.tipo),
                    qPrintable(QStringLiteral("%1: «%2» guardado como «%3»")
                                   .arg(donde, enLaCaja.left(40), guardado.toString().left(40))));
            }
            cerrar();
        }
    }

  private slots:
    void init() {
        TDB::reset();
        Boxes::clear();
    }
    void cleanup() {
        vt::test::admin::closeAllWindows();
        vt::test::consoles::closeAllWindows();
        DefaultInstance<vt::capture::frmModificoHoras>::unload();
        vt::test::flushDeferredDeletes();
        vt::consoles::ClosingClock::setToday({});
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // The modify window on a teaching block, every box enabled (the entry
    // window is built from the same design).
    void horas_data() { entradasData(); }
    void horas() {
        QFETCH(QString, entrada);
        using namespace vt::test::capture;
        const Fixture f = loadFixture();
        Block b;
        b.actId = QStringLiteral("DOC");
        b.funInsId = f.anaFirst;
        b.inicio = QTime(8, 0);
        b.fin = QTime(10, 15);
        const qlonglong horId = insertBlock(b);
        insertTeachingRow(horId, QStringLiteral("R1"), QStringLiteral("M2"),
                          QStringLiteral("Noche"));
        using vt::capture::frmModificoHoras;
        cadaCaja(
            {{"txtCategoria", "horcategoria", Tipo::Texto},
             {"txtHoras", "horhoras", Tipo::Numero},
             {"txtValorHora", "horvalorhora", Tipo::Numero},
             {"txtHorarioInicial", "horhorarioinicial", Tipo::Hora},
             {"txtHorarioFinal", "horhorariofinal", Tipo::Hora}},
            entrada,
            [&]() -> QWidget* {
                vt::startup::CedulaActual = kAna;
                frmModificoHoras::HorIdActual = qint32(horId);
                auto& w = DefaultInstance<frmModificoHoras>::get();
                w.Show();
                return &w;
            },
            [] {
                DefaultInstance<frmModificoHoras>::unload();
                vt::test::flushDeferredDeletes();
            },
            [](QWidget* w) { press(control(w, QStringLiteral("cmdGuardar"))); },
            [](QWidget*) {
                vt::test::flushDeferredDeletes();
                return DefaultInstance<frmModificoHoras>::isLoaded();
            },
            [&] { return horasRow(horId); }, [] { return hoursTablesDump(); });
    }

    // The login reads what is typed and writes nothing but a user's own
    // password hash: every input, in either box beside a right value for
    // the other, is refused with the login's message and changes nothing.
    void login_data() { entradasData(); }
    void login() {
        QFETCH(QString, entrada);
        logintest::startFresh();
        logintest::addUser(QStringLiteral("ana"), vt::data::hashPassword(QStringLiteral("clave1")));
        const QStringList antes = vt::test::capture::tableDump(QStringLiteral("USUARIOS"));
        for (const bool enLogin : {true, false}) {
            vt::startup::frmLogin dialogo;
            dialogo.show();
            logintest::LoginControls c(&dialogo);
            vt::test::typeInto(c.txtLogin, enLogin ? entrada : QStringLiteral("ana"));
            vt::test::typeInto(c.txtPassword, enLogin ? QStringLiteral("clave1") : entrada);
            Boxes::clear();
            Boxes::answer(OK);
            Boxes::answer(OK);
            press(c.cmdOK);
            const QString donde =
                enLogin ? QStringLiteral("txtLogin") : QStringLiteral("txtPassword");
            // A password the stored encoding cannot take (characters outside
            // the code page) is reported by the encoding first, then refused.
            QVERIFY2(Boxes::shown().size() == 1 || Boxes::shown().size() == 2, qPrintable(donde));
            verificarMensaje(donde);
            QCOMPARE(Boxes::shown().last().title, QStringLiteral("Login"));
            QVERIFY2(!dialogo.LoginSucceeded, qPrintable(donde));
            QVERIFY(dialogo.isVisible());
            QCOMPARE(vt::test::capture::tableDump(QStringLiteral("USUARIOS")), antes);
        }
    }

    // The area head's new closing request.
    void solicitudDeCierre_data() { entradasData(); }
    void solicitudDeCierre() {
        QFETCH(QString, entrada);
        namespace cl = vt::test::closing;
        cl::loadFixture();
        vt::consoles::ClosingClock::setToday(QDate(2001, 11, 8));
        cadaCaja(
            {{"txtMesCierre", "ciemesmescierre", Tipo::Numero},
             {"txtAnioCierre", "ciemesaniocierre", Tipo::Numero},
             {"txtUbicacionArchivoHoras", "ciemesarchivohoras", Tipo::Texto},
             {"txtComentariosJefeArea", "ciemescomentariojefearea", Tipo::Texto}},
            entrada,
            []() -> QWidget* {
                QWidget* tab = cl::abrirJefeArea();
                press(control(tab, QStringLiteral("cmdSolicitarCierre")));
                return tab;
            },
            [] {
                vt::test::consoles::closeAllWindows();
                TDB::exec(QStringLiteral("DELETE FROM CIERREMESES"));
            },
            [](QWidget* t) { press(control(t, QStringLiteral("cmdGuardar"))); },
            [](QWidget* t) { return t->window()->isVisible(); },
            [] {
                QVariantMap row;
                auto rs =
                    TDB::connect()->openRecordset(QStringLiteral("SELECT * FROM CIERREMESES"));
                if (rs->EOF()) return row;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    row.insert(rs->fieldName(i).toLower(), rs->value(0, i));
                return row;
            },
            [] { return cl::filas(QStringLiteral("CIERREMESES")); });
    }
    // The super user's comment on a request, saved with a refusal.
    void comentarioDelSuperUsuario_data() { entradasData(); }
    void comentarioDelSuperUsuario() {
        QFETCH(QString, entrada);
        namespace cl = vt::test::closing;
        cl::loadFixture();
        const qlonglong id = cl::insertSolicitud({});
        cadaCaja(
            {{"txtComentarioSuperUsuario", "ciemescomentariosuperusuario", Tipo::Texto}}, entrada,
            []() -> QWidget* {
                QWidget* tab = cl::abrirSuperUsuario(cl::kOtraArea);
                if (!vt::test::choose(control<QComboBox>(tab, QStringLiteral("dtcAreas")),
                                      QStringLiteral("Docencia")))
                    qFatal("area Docencia not listed");
                press(control(tab, QStringLiteral("chkCierreNegado")));
                return tab;
            },
            [id] {
                vt::test::consoles::closeAllWindows();
                TDB::exec(QStringLiteral("UPDATE CIERREMESES SET CIEMESDESAPROBADO = NULL, "
                                         "CIEMESCOMENTARIOSUPERUSUARIO = NULL WHERE CIEMESID = ?"),
                          {id});
            },
            [](QWidget* t) { press(control(t, QStringLiteral("cmdGuardar"))); },
            [](QWidget* t) { return t->window()->isVisible(); },
            [id] {
                QVariantMap row;
                auto rs = TDB::connect()->openRecordset(
                    QStringLiteral("SELECT * FROM CIERREMESES WHERE CIEMESID = ?"), {id});
                for (int i = 0; i < rs->fieldCount(); ++i)
                    row.insert(rs->fieldName(i).toLower(), rs->value(0, i));
                return row;
            },
            [] { return cl::filas(QStringLiteral("CIERREMESES")); });
    }

    // The administrator's code-table window, on a new area.
    void areas_data() { entradasData(); }
    void areas() {
        QFETCH(QString, entrada);
        using namespace vt::test::rows;
        insert(Area{.id = "A1", .descripcion = "Docencia"});
        cadaCaja(
            {{"txtCodigo", "areid", Tipo::Texto},
             {"txtDescripcion", "aredescripcion", Tipo::Texto}},
            entrada,
            []() -> QWidget* {
                auto& w = vt::test::admin::open<vt::admin::frmMantAreas>();
                press(control(&w, QStringLiteral("cmdNuevo")));
                vt::test::typeInto(control(&w, QStringLiteral("txtCodigo")), QStringLiteral("A2"));
                vt::test::typeInto(control(&w, QStringLiteral("txtDescripcion")),
                                   QStringLiteral("Extensión"));
                return &w;
            },
            [] {
                vt::test::admin::closeAllWindows();
                TDB::exec(QStringLiteral("DELETE FROM AREAS WHERE AreId <> 'A1'"));
            },
            [](QWidget* w) { press(control(w, QStringLiteral("cmdGuardar"))); },
            [](QWidget*) { return vt::test::admin::isOpen<vt::admin::frmMantAreas>(); },
            [] {
                return filaNueva(QStringLiteral("AREAS"), QStringLiteral("AreId"),
                                 QStringLiteral("A1"));
            },
            [] {
                return vt::test::admin::tableDump(QStringLiteral("AREAS"), QStringLiteral("AreId"));
            });
    }

    // The users window, on a new user: the login stored as typed, the
    // password as a hash of what was typed.
    void usuarios_data() { entradasData(); }
    void usuarios() {
        QFETCH(QString, entrada);
        using namespace vt::test::rows;
        insert(Role{.id = 5, .descripcion = "Usuario común"});
        insert(Area{});
        insert(Institute{});
        insert(Staff{.cedula = "1111111", .nombres = "Ana", .apellidos = "Pérez"});
        insert(Contract{.cedula = "1111111"});
        insert(User{.login = "admin",
                    .password = vt::data::hashPassword(QStringLiteral("admin1")),
                    .cedula = "1111111",
                    .perId = 5});
        cadaCaja(
            {{"txtLogin", "usulogin", Tipo::Texto}, {"txtPassword", "usupassword", Tipo::Clave}},
            entrada,
            []() -> QWidget* {
                auto& w = vt::test::admin::open<vt::admin::frmMantUsuarios>();
                press(control(&w, QStringLiteral("cmdNuevo")));
                vt::test::choose(control<QComboBox>(&w, QStringLiteral("dtcFuncionarios")),
                                 QStringLiteral("Ana Pérez"));
                vt::test::choose(control<QComboBox>(&w, QStringLiteral("dtcPermisos")),
                                 QStringLiteral("Usuario común"));
                vt::test::typeInto(control(&w, QStringLiteral("txtLogin")),
                                   QStringLiteral("nuevo"));
                vt::test::typeInto(control(&w, QStringLiteral("txtPassword")),
                                   QStringLiteral("Valida-1"));
                return &w;
            },
            [] {
                vt::test::admin::closeAllWindows();
                TDB::exec(QStringLiteral("DELETE FROM USUARIOS WHERE UsuLogin <> 'admin'"));
            },
            [](QWidget* w) { press(control(w, QStringLiteral("cmdGuardar"))); },
            [](QWidget*) { return vt::test::admin::isOpen<vt::admin::frmMantUsuarios>(); },
            [] {
                return filaNueva(QStringLiteral("USUARIOS"), QStringLiteral("UsuLogin"),
                                 QStringLiteral("admin"));
            },
            [] {
                return vt::test::admin::tableDump(QStringLiteral("USUARIOS"),
                                                  QStringLiteral("UsuLogin"));
            });
    }
};

VT_TEST_MAIN(tst_HostileInput)
#include "tst_HostileInput.moc"
