// The users window: users with their roles, and how passwords are stored:
// a typed password as a hash, a row whose password box was not typed into
// keeping its password, and a password the login could never take refused.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "AdminFixture.h"
#include "admin/frmMantUsuarios.h"
#include "data/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "session/Session.h"
#include "startup/Usuario.h"
#include "startup/frmLogin.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"

using namespace vt::test::admin;
using namespace vt::test::rows;
using vt::admin::frmMantUsuarios;

namespace {

const QString kAdminHash = vt::data::hashPassword(QStringLiteral("admin1"));

// Users in login order: "admin" (a hash, administrator), "bruno" (the old
// encoded form of "clave", common user); "fantasma" has no role and is not
// listed. Ana Pérez and Bruno Acosta hold a contract each.
void loadFixture() {
    insert(Role{.id = 5, .descripcion = "Usuario común"});
    insert(Role{.id = 6, .descripcion = "Jefe de área"});
    insert(Role{.id = 7, .descripcion = "Administrador"});
    insert(Area{});
    insert(Institute{});
    insert(Staff{.cedula = "1111111", .nombres = "Ana", .apellidos = "Pérez"});
    insert(Staff{.cedula = "2222222", .nombres = "Bruno", .apellidos = "Acosta"});
    insert(Contract{.cedula = "1111111"});
    insert(Contract{.cedula = "2222222"});
    insert(User{.login = "bruno",
                .password = vt::startup::Usuario::CodificarPassword("clave"),
                .cedula = "2222222",
                .perId = 5});
    insert(User{.login = "admin", .password = kAdminHash, .cedula = "1111111", .perId = 7});
    insert(User{.login = "fantasma", .password = "x", .cedula = "2222222", .perId = QVariant()});
}

QVariant stored(const QString& login) {
    return TestDatabase::scalar(
        QStringLiteral("SELECT UsuPassword FROM USUARIOS WHERE UsuLogin = ?"), {login});
}

// Logs in through the login dialog as a user would: the role id of an
// accepted login; 0 for one refused with "Password incorrecta!".
int logIn(const QString& login, const QString& password, bool accepted = true) {
    vt::startup::PerfilActual = 0;
    vt::startup::frmLogin dialog;
    typeInto(control(&dialog, "txtLogin"), login);
    control<QLineEdit>(&dialog, "txtPassword")->setText(password);
    const qsizetype before = Boxes::shown().size();
    if (!accepted) Boxes::answer(Msg::OK);
    press(control(&dialog, "cmdOK"));
    if (!accepted) {
        if (Boxes::shown().size() != before + 1 ||
            Boxes::shown().last().text != QLatin1String("Password incorrecta!"))
            return -1;
        return dialog.LoginSucceeded ? -1 : 0;
    }
    return dialog.LoginSucceeded ? vt::startup::PerfilActual : -1;
}

}  // namespace

class tst_frmMantUsuarios : public QObject {
    Q_OBJECT

    frmMantUsuarios* w_ = nullptr;

    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(w_, name);
    }
    DataGrid* grid() { return c<DataGrid>("dtgUsuarios"); }
    QLineEdit* password() { return c<QLineEdit>("txtPassword"); }
    void chooseUser(const QString& login) {
        QVERIFY2(clickRowWith(grid(), 1, login), qPrintable(login));
        QCOMPARE(c<QLineEdit>("txtLogin")->text(), login);
    }

  private slots:
    void init() {
        TestDatabase::reset();
        Boxes::clear();
        loadFixture();
        w_ = &open<frmMantUsuarios>();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
    }
    void cleanup() {
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void design() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Mantenimiento de usuarios"));
        QVERIFY(w_->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(grid()->Caption(), QStringLiteral("LISTA DE USUARIOS "));
        QCOMPARE(captions(grid()), QStringList({"Cédula", "Login", "Acceso"}));
        QCOMPARE(grid()->geometry(), QRect(0, twips(3645), twips(9480), twips(2775)));
        // In login order, with their roles; the user without a role is missing.
        QCOMPARE(column(grid(), 1), QStringList({"admin", "bruno"}));
        QCOMPARE(column(grid(), 2), QStringList({"Administrador", "Usuario común"}));
        QCOMPARE(column(grid(), 0), QStringList({"1111111", "2222222"}));
        QStringList staff = items(c<QComboBox>("dtcFuncionarios"));
        staff.sort();
        QCOMPARE(staff, QStringList({"Ana Pérez", "Bruno Acosta"}));
        QCOMPARE(c<QComboBox>("dtcFuncionarios")->currentText(), QStringLiteral("Ana Pérez"));
        QCOMPARE(c<QComboBox>("dtcPermisos")->currentText(), QStringLiteral("Administrador"));
        QCOMPARE(c<QLabel>("lblAcceso")->text(), QStringLiteral("Acceso al sistema:"));

        // The password box shows nothing of what is stored, and masks.
        QCOMPARE(password()->text(), QString());
        QCOMPARE(password()->echoMode(), QLineEdit::Password);
        typeInto(c("txtLogin"), QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(c<QLineEdit>("txtLogin")->text(), QStringLiteral("abcdefghijkl"));
        typeInto(password(), QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(password()->text(), QStringLiteral("abcdefghijkl"));

        VT_VERIFY_KEYBOARD_ACCESS(w_);
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        QCOMPARE(vt::test::keyboard::controlName(QApplication::focusWidget()),
                 QStringLiteral("dtgUsuarios"));
        const QStringList orden = {"dtgUsuarios", "dtcFuncionarios", "dtcPermisos",
                                   "txtLogin",    "txtPassword",     "cmdNuevo",
                                   "cmdGuardar",  "cmdAyuda",        "cmdCerrar"};
        QCOMPARE(vt::test::keyboard::tabWalk(w_, grid(), int(orden.size())), orden);
    }

    // A new user is stored with a hash of the typed password and logs in
    // with it.
    void newUserLogsIn() {
        press(c("cmdNuevo"));
        QVERIFY(!c("cmdNuevo")->isEnabled());
        QCOMPARE(password()->text(), QString());
        QVERIFY(choose(c<QComboBox>("dtcFuncionarios"), QStringLiteral("Bruno Acosta")));
        QVERIFY(choose(c<QComboBox>("dtcPermisos"), QStringLiteral("Jefe de área")));
        typeInto(c("txtLogin"), QStringLiteral("carlos"));
        typeInto(password(), QStringLiteral("Clave9ñ"));
        press(c("cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(c("cmdNuevo")->isEnabled());
        QCOMPARE(column(grid(), 1), QStringList({"admin", "bruno", "carlos"}));
        QCOMPARE(password()->text(), QString());

        const QString hash = stored(QStringLiteral("carlos")).toString();
        QVERIFY2(vt::data::isPasswordHash(hash), qPrintable(hash));
        QVERIFY(!hash.contains(QStringLiteral("Clave9")));
        QCOMPARE(logIn(QStringLiteral("carlos"), QStringLiteral("Clave9ñ")), 6);
        QCOMPARE(vt::session::CedulaActual, QStringLiteral("2222222"));
        QCOMPARE(logIn(QStringLiteral("carlos"), QStringLiteral("clave9ñ"), false), 0);
    }

    // Changing the role (or the staff member, or the login) of a user whose
    // password box was not typed into keeps the stored password, hash or old
    // form alike.
    void changingOnlyTheRoleKeepsThePassword_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("clave");
        QTest::newRow("stored as a hash") << "admin"
                                          << "admin1";
        QTest::newRow("stored in the old form") << "bruno"
                                                << "clave";
    }
    void changingOnlyTheRoleKeepsThePassword() {
        QFETCH(QString, login);
        QFETCH(QString, clave);
        const QVariant antes = stored(login);
        chooseUser(login);
        QVERIFY(choose(c<QComboBox>("dtcPermisos"), QStringLiteral("Jefe de área")));
        press(c("cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT PerId FROM USUARIOS WHERE UsuLogin = ?"), {login})
                     .toInt(),
                 6);
        QCOMPARE(stored(login), antes);
        QCOMPARE(logIn(login, clave), 6);
    }

    // A new password typed for an existing user replaces the old one.
    void newPasswordReplacesTheOld() {
        chooseUser(QStringLiteral("bruno"));
        typeInto(password(), QStringLiteral("Nueva-77"));
        press(c("cmdGuardar"));
        QVERIFY(Boxes::shown().isEmpty());
        QVERIFY(vt::data::isPasswordHash(stored(QStringLiteral("bruno")).toString()));
        QCOMPARE(logIn(QStringLiteral("bruno"), QStringLiteral("Nueva-77")), 5);
        QCOMPARE(logIn(QStringLiteral("bruno"), QStringLiteral("clave"), false), 0);
        QCOMPARE(stored(QStringLiteral("admin")), QVariant(kAdminHash));
    }

    // A password typed for one user and left by choosing another is written
    // with the row, as every edit of a row that is left; the box starts
    // empty on the next row, whose password stays. A new row left with
    // nothing typed into it stores no user.
    void passwordTypedGoesWithItsRow() {
        chooseUser(QStringLiteral("bruno"));
        typeInto(password(), QStringLiteral("Dejada1"));
        chooseUser(QStringLiteral("admin"));
        QCOMPARE(password()->text(), QString());
        QCOMPARE(logIn(QStringLiteral("bruno"), QStringLiteral("Dejada1")), 5);
        press(c("cmdGuardar"));
        QCOMPARE(stored(QStringLiteral("admin")), QVariant(kAdminHash));

        press(c("cmdNuevo"));
        chooseUser(QStringLiteral("bruno"));
        QVERIFY(Boxes::shown().isEmpty());
        press(c("cmdGuardar"));
        QCOMPARE(TestDatabase::count(QStringLiteral("USUARIOS")), 3L);
    }

    // A password the login could never accept is refused: the user is told
    // why and nothing is written; the typed text stays to be put right.
    void passwordTheLoginCannotTakeIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("code 255") << QStringLiteral("ab\u00ffc");
        QTest::newRow("outside Windows-1252") << QStringLiteral("ab\u2713c");
    }
    void passwordTheLoginCannotTakeIsRefused() {
        QFETCH(QString, typed);
        const QStringList antes = tableDump(QStringLiteral("USUARIOS"), QStringLiteral("UsuLogin"));
        chooseUser(QStringLiteral("bruno"));
        typeInto(password(), typed);
        Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY2(Boxes::shown()[0].text.contains(QStringLiteral("no se puede guardar")),
                 qPrintable(Boxes::shown()[0].text));
        QVERIFY(Boxes::shown()[0].text.contains(typed.at(2)));
        QCOMPARE(tableDump(QStringLiteral("USUARIOS"), QStringLiteral("UsuLogin")), antes);
        QCOMPARE(password()->text(), typed);

        // Nor can the row be left with it.
        Boxes::answer(Msg::OK);
        press(c("cmdNuevo"));
        QCOMPARE(Boxes::shown().size(), 2);
        QVERIFY(c("cmdNuevo")->isEnabled());

        // A new user with such a password is not written either.
        closeAllWindows();
        w_ = &open<frmMantUsuarios>();
        press(c("cmdNuevo"));
        Boxes::clear();
        QVERIFY(choose(c<QComboBox>("dtcFuncionarios"), QStringLiteral("Ana Pérez")));
        QVERIFY(choose(c<QComboBox>("dtcPermisos"), QStringLiteral("Usuario común")));
        typeInto(c("txtLogin"), QStringLiteral("otro"));
        typeInto(password(), typed);
        Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(TestDatabase::count(QStringLiteral("USUARIOS")), 3L);
        // Put right, it is saved.
        typeInto(password(), QStringLiteral("buena"));
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(logIn(QStringLiteral("otro"), QStringLiteral("buena")), 5);
    }

    // A login in use is the database's refusal; nothing is written.
    void loginInUseIsRefused() {
        press(c("cmdNuevo"));
        QVERIFY(choose(c<QComboBox>("dtcFuncionarios"), QStringLiteral("Ana Pérez")));
        QVERIFY(choose(c<QComboBox>("dtcPermisos"), QStringLiteral("Usuario común")));
        typeInto(c("txtLogin"), QStringLiteral("bruno"));
        typeInto(password(), QStringLiteral("x"));
        Boxes::answer(Msg::OK);
        press(c("cmdGuardar"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(Boxes::shown()[0].text.contains(QStringLiteral("Ya existe un registro")));
        QCOMPARE(TestDatabase::count(QStringLiteral("USUARIOS")), 3L);
        QVERIFY(!c("cmdNuevo")->isEnabled());
    }

    // Before the first and after the last row the two lists and the two
    // boxes are disabled.
    void currentRowRuleAtBothEnds() {
        const QStringList edit = {"dtcFuncionarios", "dtcPermisos", "txtLogin", "txtPassword"};
        auto enabled = [&] { return enabledCount(w_, edit); };
        QCOMPARE(enabled(), 4);
        vt::db::Recordset& rs = dataControl(w_, "adcUsuarios")->Recordset();
        rs.MoveLast();
        rs.MoveNext();
        QCOMPARE(enabled(), 0);
        rs.MoveFirst();
        QCOMPARE(enabled(), 4);
        rs.MovePrevious();
        QCOMPARE(enabled(), 0);
    }
};

VT_TEST_MAIN(tst_frmMantUsuarios)
#include "tst_frmMantUsuarios.moc"
