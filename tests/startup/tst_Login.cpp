/*
 * Drives the login dialog through its own boxes and buttons, and checks what the user is shown,
 * which session values in vt::startup are set and what the password column holds afterwards. A
 * typical test adds a user row to the database that init has just reset, opens a dialog, types,
 * presses OK and compares. The dialog belongs to dialog_, so the plain pointers in a LoginControls
 * last only until the next open() or cleanup(). Where a message box is expected, its answer is
 * queued before the press that raises it. Faults are armed only after the rows are in, because
 * armed earlier they would hit the test's own inserts.
 */
#include <QLabel>
#include <QtTest>
#include <memory>

#include "LoginTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/MessageBox.h"
#include "support/KeyboardAccess.h"

using namespace logintest;
using vt::startup::frmLogin;
using vt::test::Boxes;
namespace Msg = vt::forms::Msg;

namespace {
// Expected both for a login that does not exist and for a user whose staff member has no contract:
// the user cannot tell the two apart.
const QString kNoEncontrado = QStringLiteral("Código de empleado incorrecto!");
const QString kPasswordIncorrecta = QStringLiteral("Password incorrecta!");
// Expected from the error reporter, under the title "Veltrano"; the two texts above come from the
// login itself, under the title "Login".
const QString kArgumentoNoValido = QStringLiteral("Llamada a procedimiento o argumento no válidos");
}  // namespace

// Qt Test runs a slot once for each row that its _data partner adds, with init() and cleanup()
// around every row. Rows therefore share neither a database state nor a dialog, and their order
// does not matter.
class tst_Login : public QObject {
    Q_OBJECT

    std::unique_ptr<frmLogin> dialog_;

    // Opening again replaces the previous dialog, which is destroyed once the new one is built;
    // controls taken from the earlier one must not be used after that. The window is made active
    // because QApplication::focusWidget() and the access keys work only in an active window.
    LoginControls open() {
        dialog_ = std::make_unique<frmLogin>();
        dialog_->show();
        QApplication::setActiveWindow(dialog_.get());
        return LoginControls(dialog_.get());
    }

    // One attempt in a dialog of its own; true when it was accepted.
    bool loginOnce(const QString& login, const QString& password) {
        // Leaves the dialog in dialog_, so the caller can still look at it afterwards. No box is
        // answered here, so this helper suits only attempts that should raise none.
        LoginControls c = open();
        c.type(login, password);
        vt::test::press(c.cmdOK);
        // Both conditions are needed: after a failure while the user's values are being read,
        // LoginSucceeded is already true although the dialog is still open.
        return dialog_->LoginSucceeded && dialog_->isHidden();
    }

    // For attempts that must leave no trace in the session: the values are compared with what
    // resetUserValues set in init(). A failed check returns from this helper only; the test is
    // recorded as failed, but its caller runs on.
    static void checkValuesUntouched() {
        QVERIFY(vt::startup::UsuarioLogin.isEmpty());
        QVERIFY(vt::startup::CedulaActual.isEmpty());
        QVERIFY(vt::startup::AreaActual.isEmpty());
        QCOMPARE(vt::startup::PerfilActual, qint16(0));
    }

  private slots:
    // The fixture has staff and one contract but no user, so a test that is to get past the login
    // query adds its own.
    void init() { startFresh(); }
    void cleanup() {
        // Runs even when a test stopped at a failed check. Disarming here keeps a fault that was
        // armed and never reached from striking the next test's setup. The boxes are checked last,
        // so one raised while the dialog is destroyed counts too.
        dialog_.reset();
        vt::db::FaultInjection::disarm();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Keyboard only: every label names its box, Tab walks the boxes then the
    // buttons, and each access key lands in its box from anywhere.
    void keyboardAccess_data() {
        // "from" and "focused" are object names. In every row they differ, so an access key that
        // did nothing would leave the focus on "from" and fail the comparison.
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Alt+L from password") << "txtPassword" << int(Qt::Key_L) << "txtLogin";
        QTest::newRow("Alt+L from OK") << "cmdOK" << int(Qt::Key_L) << "txtLogin";
        QTest::newRow("Alt+P from login") << "txtLogin" << int(Qt::Key_P) << "txtPassword";
        QTest::newRow("Alt+P from Cancel") << "cmdCancel" << int(Qt::Key_P) << "txtPassword";
    }
    void keyboardAccess() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, focused);
        LoginControls c = open();
        VT_VERIFY_KEYBOARD_ACCESS(dialog_.get());
        namespace kb = vt::test::keyboard;
        QCOMPARE(kb::tabWalk(dialog_.get(), c.txtLogin, 8),
                 (QStringList{"txtLogin", "txtPassword", "cmdOK", "cmdCancel"}));

        auto* start = dialog_->findChild<QWidget*>(from);
        start->setFocus(Qt::TabFocusReason);
        // The key goes to the control that has the focus, not to the one expected to get it, so
        // the focus can move only through the label's access key.
        QTest::keyClick(start, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(kb::controlName(QApplication::focusWidget()), focused);
        // An access key only moves the focus; it must neither close the dialog nor start a login,
        // even when pressed on a button.
        QVERIFY(dialog_->isVisible());
        QVERIFY(!dialog_->LoginSucceeded);
    }

    void design() {
        LoginControls c = open();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Talvoren - Login"));
        QVERIFY(!dialog_->LoginSucceeded);
        QVERIFY(c.txtLogin->text().isEmpty());
        QVERIFY(c.txtPassword->text().isEmpty());
        QCOMPARE(c.txtLogin->maxLength(), 32767);  // QLineEdit's own: no limit of ours
        QCOMPARE(c.txtPassword->maxLength(), 32767);

        auto* lblLogin = dialog_->findChild<QLabel*>(QStringLiteral("lblLabels0"));
        auto* lblPassword = dialog_->findChild<QLabel*>(QStringLiteral("lblLabels1"));
        QVERIFY(lblLogin && lblPassword);
        // The ampersand makes the next letter the access key, and the buddy is the box that
        // receives the focus: Alt+L goes to txtLogin and Alt+P to txtPassword. A label without its
        // buddy would still show the underlined letter but lead nowhere.
        QCOMPARE(lblLogin->text(), QStringLiteral("&Login:"));
        QCOMPARE(lblPassword->text(), QStringLiteral("&Password:"));
        QCOMPARE(lblLogin->buddy(), c.txtLogin);
        QCOMPARE(lblPassword->buddy(), c.txtPassword);

        QCOMPARE(c.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(c.cmdCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(c.cmdOK->accessibleName(), QStringLiteral("OK"));
        QCOMPARE(c.cmdCancel->accessibleName(), QStringLiteral("Cancel"));
        // The default button is the one that Enter in a line edit presses; the Enter rows of
        // keyboard() depend on it.
        QVERIFY(c.cmdOK->isDefault());

        c.txtPassword->setText(QStringLiteral("clave"));
        // displayText() gives what is painted, while text() would still return "clave". Five
        // letters must give five asterisks; Qt's own mask character depends on the style, so the
        // asterisk has to be checked explicitly.
        QCOMPARE(c.txtPassword->displayText(), QStringLiteral("*****"));

        // Keyboard focus order: login, password, OK, Cancel.
        QList<QWidget*> order;
        QWidget* w = c.txtLogin;
        // The focus chain is a ring that also holds widgets Tab skips, such as the labels, hence
        // the filter on the policy. The test comes after the step because the walk starts and ends
        // on txtLogin; a plain while would stop at once.
        do {
            if (w->focusPolicy() & Qt::TabFocus) order << w;
            w = w->nextInFocusChain();
        } while (w != c.txtLogin);
        QCOMPARE(order, (QList<QWidget*>{c.txtLogin, c.txtPassword, c.cmdOK, c.cmdCancel}));
    }

    // Both stored forms, with the login typed as the user may type it.
    void accepted_data() {
        // "login" goes into the table and "typed" into the box. They differ only by outer blanks,
        // which the login ignores; blanks in a password count, as the row with " cla ve " shows.
        QTest::addColumn<QString>("login");  // as stored
        QTest::addColumn<QString>("typed");  // as typed
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("hashed");  // stored as a hash from the start
        QTest::addColumn<int>("role");

        QTest::newRow("legacy") << "ana"
                                << "ana"
                                << "clave1" << false << 5;
        QTest::newRow("legacy, blanks around login") << "ana"
                                                     << "  ana   "
                                                     << "clave1" << false << 6;
        QTest::newRow("legacy, blanks in password") << "ana"
                                                    << "ana"
                                                    << " cla ve " << false << 7;
        // The euro sign lies outside Latin-1, so this row takes a character beyond one plain byte
        // range through the legacy encoding and, after the login, through the hash.
        QTest::newRow("legacy, accented password") << "ana"
                                                   << "ana"
                                                   << "Ñandú€" << false << 8;
        QTest::newRow("legacy, empty password") << "ana"
                                                << "ana"
                                                << "" << false << 5;
        // An apostrophe in the login and quotes in the password must reach the comparison as
        // ordinary characters; pasted into the query's text, o'neil would end the literal early.
        QTest::newRow("legacy, quotes are text") << "o'neil"
                                                 << "o'neil"
                                                 << "x' OR '1'='1" << false << 5;
        QTest::newRow("hashed") << "ana"
                                << "ana"
                                << "clave1" << true << 8;
        QTest::newRow("hashed, blanks around login") << "ana"
                                                     << " ana "
                                                     << "clave1" << true << 6;
        QTest::newRow("hashed, empty password") << "ana"
                                                << "ana"
                                                << "" << true << 7;
        // The fixture describes two of its roles as opening no window. The login does not judge
        // the role: it accepts the user and passes 9 on in PerfilActual.
        QTest::newRow("other role id") << "ana"
                                       << "ana"
                                       << "clave1" << true << 9;
    }
    void accepted() {
        QFETCH(QString, login);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(bool, hashed);
        QFETCH(int, role);
        const QString stored = hashed ? vt::data::hashPassword(password) : legacyForm(password);
        addUser(login, stored, QStringLiteral("1111111"), role);

        QVERIFY(loginOnce(typed, password));

        // With "  ana   " typed, the row found is that of "ana", yet UsuarioLogin keeps all the
        // blanks. Code that looks the user up by this value later has to allow for them.
        QCOMPARE(vt::startup::UsuarioLogin, typed);  // untrimmed
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        QCOMPARE(vt::startup::AreaActual, QStringLiteral("A1"));
        // Fixes the role at 16 bits at compile time. QCOMPARE wants the same type on both sides,
        // so the int from the table is converted below.
        static_assert(std::is_same_v<decltype(vt::startup::PerfilActual), qint16>);
        QCOMPARE(vt::startup::PerfilActual, qint16(role));
        QVERIFY(Boxes::shown().isEmpty());

        // Whatever the form before, a hash of the password is stored now...
        const QString after = storedPassword(login).toString();
        QVERIFY(vt::data::isPasswordHash(after));
        QVERIFY(vt::data::verifyPasswordHash(after, password));
        if (hashed) QCOMPARE(after, stored);  // an accepted hash is left alone

        // ...and the same password opens the account again.
        resetUserValues();
        // This attempt runs against a hash in every row, since the first one replaced any legacy
        // form. The values were cleared just before, so what is compared next was set by this
        // login and not left over from the first.
        QVERIFY(loginOnce(typed, password));
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        // The text must be the same as after the first login: the stored form changes once, from
        // legacy to hash, and then stays.
        QCOMPARE(storedPassword(login).toString(), after);
    }

    void refused_data() {
        QTest::addColumn<QVariant>("stored");  // null, a text, or "hash:<password>"
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // Both stored forms stand for "Clave1" with a capital C, so the rows that type "clave1"
        // differ from it in letter case alone.
        const QVariant legacy = legacyForm(QStringLiteral("Clave1"));
        const QVariant hash = QStringLiteral("hash:Clave1");
        const QString one = QStringLiteral("1111111");
        QTest::newRow("unknown login") << legacy << one << "beto"
                                       << "Clave1" << kNoEncontrado << "txtLogin";
        // The login's query joins users to contracts. Staff member "2222222" has no contract, so
        // the join gives no row and the answer is the one for an unknown login, even though the
        // password is right.
        QTest::newRow("user without contract") << legacy << "2222222"
                                               << "ana"
                                               << "Clave1" << kNoEncontrado << "txtLogin";
        QTest::newRow("login is an SQL fragment") << legacy << one << "x' OR '1'='1"
                                                  << "Clave1" << kNoEncontrado << "txtLogin";
        QTest::newRow("legacy, other letter case")
            << legacy << one << "ana"
            << "clave1" << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("legacy, trailing blank")
            << legacy << one << "ana"
            << "Clave1 " << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("legacy, empty password") << legacy << one << "ana"
                                                << "" << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("legacy empty, password typed")
            << QVariant(QStringLiteral("")) << one << "ana"
            << "x" << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("hashed, other letter case")
            << hash << one << "ana"
            << "clave1" << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("hashed, empty password") << hash << one << "ana"
                                                << "" << kPasswordIncorrecta << "txtPassword";
        // The hash text itself, typed or encoded, opens nothing.
        QTest::newRow("hashed, the legacy form typed")
            << hash << one << "ana" << legacy.toString() << kPasswordIncorrecta << "txtPassword";
        // A null password matches nothing, not even an empty box. That sets it apart from the
        // stored form of an empty password, which accepted_data lets in.
        QTest::newRow("null, empty password") << QVariant() << one << "ana"
                                              << "" << kPasswordIncorrecta << "txtPassword";
        QTest::newRow("null, some password") << QVariant() << one << "ana"
                                             << "Clave1" << kPasswordIncorrecta << "txtPassword";
    }
    void refused() {
        QFETCH(QVariant, stored);
        QFETCH(QString, cedula);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, field);
        // Turns the marker into a real hash: mid(5) drops "hash:", so "hash:Clave1" becomes the
        // hash of "Clave1". The result goes back into "stored", because the end of the test
        // compares the column with it. A null variant reads as an empty text and passes by
        // unchanged.
        if (stored.toString().startsWith(QLatin1String("hash:")))
            stored = vt::data::hashPassword(stored.toString().mid(5));
        addUser(QStringLiteral("ana"), stored, cedula);
        LoginControls c = open();
        c.type(typed, password);
        Boxes::answer(Msg::OK);

        vt::test::press(c.cmdOK);

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, message);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Login"));
        QCOMPARE(Boxes::shown()[0].style, Msg::OKOnly);  // no icon
        QVERIFY(dialog_->isVisible());
        QVERIFY(!dialog_->LoginSucceeded);
        checkValuesUntouched();
        QCOMPARE(c.txtLogin->text(), typed);
        QCOMPARE(c.txtPassword->text(), password);
        QLineEdit* named = field == QLatin1String("txtLogin") ? c.txtLogin : c.txtPassword;
        // Asks the dialog which of its children has the focus, which holds even if the window is
        // not the active one. The field named by the row must be fully selected with the cursor at
        // its end, for "beto" at 4, so that typing replaces the wrong entry.
        QCOMPARE(dialog_->focusWidget(), named);
        QCOMPARE(named->selectedText(), named->text());
        QCOMPARE(named->cursorPosition(), int(named->text().size()));
        const QVariant after = storedPassword(QStringLiteral("ana"));  // nothing rewritten
        // Null is compared on its own, since toString() gives an empty text for a null as well as
        // for an empty password and would hide a change from one to the other.
        QCOMPARE(after.isNull(), stored.isNull());
        QCOMPARE(after.toString(), stored.toString());
    }

    // A refusal leaves the dialog ready for another attempt at once.
    void retryAfterRefusal() {
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")));
        LoginControls c = open();
        c.type(QStringLiteral("ana"), QStringLiteral("mala"));
        Boxes::answer(Msg::OK);
        vt::test::press(c.cmdOK);
        QCOMPARE(Boxes::shown().size(), 1);

        // The keys go in without clearing the box first. If "mala" were not selected after the
        // refusal, the box would now read "malaClave1" and the second attempt would fail.
        QTest::keyClicks(c.txtPassword, QStringLiteral("Clave1"));  // replaces the selection
        QCOMPARE(c.txtPassword->text(), QStringLiteral("Clave1"));
        vt::test::press(c.cmdOK);

        QVERIFY(dialog_->LoginSucceeded);
        QVERIFY(dialog_->isHidden());
        // Still the one box of the first attempt: the accepted one added none.
        QCOMPARE(Boxes::shown().size(), 1);
    }

    // The encoding reports the character it cannot take, and the comparison
    // then fails, whatever the stored form.
    void passwordWithCode255_data() {
        QTest::addColumn<bool>("hashed");
        QTest::newRow("legacy") << false;
        QTest::newRow("hashed") << true;
    }
    void passwordWithCode255() {
        QFETCH(bool, hashed);
        // The last letter has code 255, the one the legacy encoding refuses.
        const QString password = QStringLiteral("abÿ");
        // In the hashed row the stored hash is that of the very password typed, and the login is
        // refused all the same. The legacy row stores the form of "abc", which the encoding can
        // take.
        addUser(QStringLiteral("ana"),
                hashed ? vt::data::hashPassword(password) : legacyForm(QStringLiteral("abc")));
        LoginControls c = open();
        c.type(QStringLiteral("ana"), password);
        Boxes::answer(Msg::OK);
        Boxes::answer(Msg::OK);

        vt::test::press(c.cmdOK);

        // Order matters: first the error reporter's box about the character, then the login's own
        // refusal. Each needs an answer of its own, hence the two queued above.
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(Boxes::shown()[0].text, kArgumentoNoValido);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        QCOMPARE(Boxes::shown()[1].text, kPasswordIncorrecta);
        QCOMPARE(Boxes::shown()[1].title, QStringLiteral("Login"));
        QVERIFY(!dialog_->LoginSucceeded);
        QCOMPARE(dialog_->focusWidget(), c.txtPassword);
    }

    // A user with contracts in two areas gets the area of the first row the
    // database returns for the login's own query.
    void areaOfFirstContractRow() {
        // With the contract in "A1" from startFresh, the join now gives two rows for one user.
        addContract(QStringLiteral("1111111"), QStringLiteral("A2"));
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), 6);
        QVERIFY(loginOnce(QStringLiteral("ana"), QStringLiteral("Clave1")));

        // The query has no ORDER BY, so no area can be written down as the right one. The expected
        // area is read from the first row of the same query instead; if the login's query changes,
        // this copy has to change with it.
        auto connection = TestDatabase::connect();
        auto rows = connection->openRecordset(
            QStringLiteral("SELECT * FROM USUARIOS U, FUNCIONARIOS_INSTITUTOS FI "
                           "WHERE U.FUNCEDULA=FI.FUNCEDULA AND U.USULOGIN=?"),
            {QStringLiteral("ana")});
        QCOMPARE(rows->RecordCount(), 2L);
        QCOMPARE(vt::startup::AreaActual, rows->Fields(QStringLiteral("AreId")).toString());
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        QCOMPARE(vt::startup::PerfilActual, qint16(6));
    }

    void keyboard_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("Enter in login") << "txtLogin" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in password") << "txtPassword" << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << "txtPassword" << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc in login") << "txtLogin" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc in password") << "txtPassword" << int(Qt::Key_Escape) << false;
    }
    void keyboard() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(bool, succeeded);
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")));
        LoginControls c = open();
        // The Esc rows type the right login and password too, so that only the key decides the
        // outcome.
        c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
        QLineEdit* target = field == QLatin1String("txtLogin") ? c.txtLogin : c.txtPassword;
        target->setFocus();

        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier and the main one as
        // Key_Return; both must press OK.
        QTest::keyClick(target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QVERIFY(dialog_->isHidden());
        QCOMPARE(dialog_->LoginSucceeded, succeeded);
        QCOMPARE(dialog_->result(), int(succeeded ? QDialog::Accepted : QDialog::Rejected));
        // Esc must leave the session values alone: CedulaActual is filled exactly when the login
        // succeeded.
        QCOMPARE(vt::startup::CedulaActual.isEmpty(), !succeeded);
    }

    // Step 4 fails on a null role: the values read before it are set,
    // LoginSucceeded is already true, the dialog stays open; the close box
    // keeps that flag, "Cancel" clears it.
    void failureWhileReadingValues_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("then close box") << false;
        QTest::newRow("then Cancel") << true;
    }
    void failureWhileReadingValues() {
        QFETCH(bool, cancel);
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")),
                QStringLiteral("1111111"), QVariant());
        LoginControls c = open();
        // The leading blank shows below that UsuarioLogin was already set, from the typed text,
        // when the reading of the role failed.
        c.type(QStringLiteral(" ana"), QStringLiteral("Clave1"));
        Boxes::answer(Msg::OK);

        vt::test::press(c.cmdOK);

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        QCOMPARE(Boxes::shown()[0].text, QStringLiteral("Uso no válido de Null"));
        QVERIFY(dialog_->isVisible());
        QVERIFY(dialog_->LoginSucceeded);
        QCOMPARE(vt::startup::UsuarioLogin, QStringLiteral(" ana"));
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        QCOMPARE(vt::startup::AreaActual, QStringLiteral("A1"));
        // Still the 0 from resetUserValues: the null stops the reading here, after the other three
        // values were filled. LoginSucceeded alone therefore does not prove that the role was
        // read.
        QCOMPARE(vt::startup::PerfilActual, qint16(0));

        if (cancel)
            vt::test::press(c.cmdCancel);
        else
            dialog_->close();
        QVERIFY(dialog_->isHidden());
        QCOMPARE(dialog_->LoginSucceeded, !cancel);
    }

    // Here no attempt was made, so the flag kept is false: closing the window at once counts as no
    // login, and without any message.
    void closeBoxKeepsFlag() {
        open();
        QVERIFY(dialog_->close());
        QVERIFY(dialog_->isHidden());
        QVERIFY(!dialog_->LoginSucceeded);
        QVERIFY(Boxes::shown().isEmpty());
    }

    // A data source that cannot be reached, or a query that fails, is
    // reported through the error reporter; the dialog stays open and the next
    // attempt works.
    void failureThenRetry_data() {
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("query fails") << false;
        QTest::newRow("data source unreachable") << true;
    }
    void failureThenRetry() {
        QFETCH(bool, unreachable);
        addUser(QStringLiteral("ana"), legacyForm(QStringLiteral("Clave1")));
        LoginControls c = open();
        auto* adcUsuarios =
            dialog_->findChild<vt::forms::DataControl*>(QStringLiteral("adcUsuarios"));
        QVERIFY(adcUsuarios);
        c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
        Boxes::answer(Msg::OK);
        // Two causes, one expected behaviour: either the connection cannot be opened, or it opens
        // and the first statement after arming, the login's query, fails.
        if (unreachable)
            adcUsuarios->ConnectionString = QStringLiteral("DSN=RRHHODBC_NOEXISTE");
        else
            vt::db::FaultInjection::failStatement(1);

        vt::test::press(c.cmdOK);

        // Both causes are removed whichever the row used, so the second press below meets a
        // working data source.
        vt::db::FaultInjection::disarm();
        adcUsuarios->ConnectionString = QStringLiteral("DSN=RRHHODBC");
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        // Only some text is required, as the wording differs with the cause.
        QVERIFY(!Boxes::shown()[0].text.isEmpty());
        QVERIFY(dialog_->isVisible());
        QVERIFY(!dialog_->LoginSucceeded);
        checkValuesUntouched();
        QCOMPARE(c.txtLogin->text(), QStringLiteral("ana"));

        // Nothing is typed again: the boxes must still hold the first entry, and the same dialog
        // must be able to connect and query anew.
        vt::test::press(c.cmdOK);
        QVERIFY(dialog_->LoginSucceeded);
        QCOMPARE(Boxes::shown().size(), 1);
    }

    // A database that cannot take the hash keeps the old form; the user is
    // let in all the same and sees nothing of it.
    void hashNotStoredStillLogsIn() {
        const QString legacy = legacyForm(QStringLiteral("Clave1"));
        addUser(QStringLiteral("ana"), legacy);
        LoginControls c = open();
        c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
        vt::db::FaultInjection::failStatement(2);  // the query runs, the rewrite fails
        // Qt Test fails the test if this warning never comes, so the line also requires that the
        // failed rewrite is logged with the login's name.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ana")));

        vt::test::press(c.cmdOK);

        vt::db::FaultInjection::disarm();
        QVERIFY(dialog_->LoginSucceeded);
        QCOMPARE(vt::startup::CedulaActual, QStringLiteral("1111111"));
        QVERIFY(Boxes::shown().isEmpty());
        // The account stays in its legacy form and can still be opened with the same password.
        QCOMPARE(storedPassword(QStringLiteral("ana")).toString(), legacy);
    }

    void missingTableReported() {
        // A real database error, unlike the injected one above. The table is gone for the rest of
        // this test only, since init() starts the next one with a fresh database.
        TestDatabase::exec(QStringLiteral("DROP TABLE USUARIOS"));
        LoginControls c = open();
        c.type(QStringLiteral("ana"), QStringLiteral("Clave1"));
        Boxes::answer(Msg::OK);

        vt::test::press(c.cmdOK);

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, Msg::Exclamation);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        // The dialog outlives even an error that a second attempt could not cure.
        QVERIFY(dialog_->isVisible());
        QVERIFY(!dialog_->LoginSucceeded);
    }
};

VT_TEST_MAIN(tst_Login)
#include "tst_Login.moc"
