/*
 * Exercises the window layer end to end: message and input boxes, guarded calls, the wait cursor,
 * the load, show, activate and unload cycle of windows, key handling, toolbar and status bar.
 * Boxes normally go to a recorder that is given its answers beforehand, so a modal call returns at
 * once and the test then reads what was shown. Windows are reached through one default instance
 * per class, and probe windows count the handler calls made on them. Boxes, cursor, end flag and
 * default instances are shared by the whole process, so they are reset around each test.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Toolbar.h"
#include "support/TestSupport.h"

using namespace vt::forms;
using vt::test::Boxes;

namespace {

// A window that counts what the base did to it.
class ProbeForm : public Form {
  public:
    ProbeForm() { ++created; }
    static inline int created = 0;
    int loads = 0, activations = 0, unloads = 0, resizes = 0;
    // Copied into the cancel argument of Form_Unload, so a test can refuse an unload and later
    // allow it on the same window.
    bool cancelUnload = false;
    bool swallowKeys = false;
    // Key codes in order of arrival, stored before swallowing takes effect, so a swallowed key is
    // still listed.
    QList<int> keys;

  protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    // Counts the request even when it is refused: one cancelled and one accepted unload leave
    // unloads at 2.
    void Form_Unload(bool& cancel) override {
        ++unloads;
        cancel = cancelUnload;
    }
    // The code is passed by reference. Setting it to 0 tells the base that the key is used up and
    // must not reach the focused control.
    void Form_KeyPress(int& keyAscii) override {
        keys << keyAscii;
        if (swallowKeys) keyAscii = 0;
    }
    void Form_Resize() override { ++resizes; }
};

// Two window classes, so that two default instances can be open at once.
class FirstForm : public ProbeForm {};
class SecondForm : public ProbeForm {};

// Unloaded windows are destroyed through deferred deletion, which waits for an event loop that a
// running test does not return to. The null receiver delivers the pending deletions of all objects
// now, so a test decides when old windows really die.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test runs the private slots in declaration order, with init and cleanup around each one and
// around each data row. A slot ending in _data is not a test but supplies the rows for the slot it
// is named after.
class TestWindows : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void applicationData();
    void messageBoxIsRecordedAndAnswered();
    void inputBoxIsAnswered();
    void realMessageBoxSpeaksSpanishAndAnswers();
    void guardShowsTheErrorAndGoesOn_data();
    void guardShowsTheErrorAndGoesOn();
    void connectGuardedTakesTheSignalsArgumentsOrNone();
    void mousePointer();

    void defaultInstanceLoadsOnceAndAfreshAfterUnload();
    void unloadCanBeCancelled();
    void closeBoxUnloads();
    void activateRunsOnFirstShowAndOnReturn();
    void activationEventsRunActivate();
    void messageBoxIsNoActivation();
    void keyPreview();
    void enterPressesTheFocusedOrTheDefaultButton();
    void endDestroysWindowsWithoutUnloadHandlers();
    void designedSizeAndCentre();

    void toolbarButtonsByKey();
    void toolbarUnknownKeyIsAnError();
    void statusBarPanels();
};

// Drops box records and answers left by the previous test and lowers the end flag, which
// endDestroysWindowsWithoutUnloadHandlers leaves raised.
void TestWindows::init() {
    Boxes::clear();
    Application::resetEndRequested();
}

// Runs after failed tests too, so a test that stops halfway does not hand its windows or cursor to
// the next. The box check comes last so that it also covers boxes raised while the windows unload.
void TestWindows::cleanup() {
    DefaultInstance<FirstForm>::unload();
    DefaultInstance<SecondForm>::unload();
    flushDeletes();
    Screen::setMousePointer(MousePointer::Default);
    VT_CHECK_NO_UNEXPECTED_BOXES();
}

void TestWindows::applicationData() {
    QCOMPARE(Application::Title(), QStringLiteral("Veltrano"));
    QCOMPARE(Application::Major(), 1);
    QCOMPARE(Application::Minor(), 0);
    QCOMPARE(Application::Revision(), 0);
    QCOMPARE(Application::CompanyName(), QStringLiteral("Nembrio"));
    QVERIFY(Application::LegalCopyright().contains(QStringLiteral("Nembrio")));
    QVERIFY(!Application::FileDescription().isEmpty());
}

// Answers are queued before the calls and used in order: the first box takes No, the second OK.
// Both are needed up front because MsgBox returns its answer directly.
void TestWindows::messageBoxIsRecordedAndAnswered() {
    Boxes::answer(Msg::No);
    Boxes::answer(Msg::OK);
    QCOMPARE(MsgBox(QStringLiteral("¿Eliminar el registro?"), Msg::YesNo + Msg::Question,
                    QStringLiteral("Confirmación")),
             Msg::No);
    QCOMPARE(MsgBox(QStringLiteral("Listo")), Msg::OK);
    QCOMPARE(Boxes::shown().size(), 2);
    const BoxRecord& first = Boxes::shown().at(0);
    QCOMPARE(first.kind, BoxRecord::Kind::Message);
    QCOMPARE(first.text, QStringLiteral("¿Eliminar el registro?"));
    QCOMPARE(first.title, QStringLiteral("Confirmación"));
    // The style is recorded as the plain sum of button set and icon, exactly as the caller passed
    // it.
    QCOMPARE(first.style, Msg::YesNo + Msg::Question);
    // A box without a title of its own carries the application title.
    QCOMPARE(Boxes::shown().at(1).title, QStringLiteral("Veltrano"));
    QCOMPARE(Boxes::shown().at(1).style, Msg::OKOnly);
}

void TestWindows::inputBoxIsAnswered() {
    Boxes::answerInput(QStringLiteral("Comentario del jefe"));
    // The third argument is only the proposed text. The queued answer replaces it, while the
    // record keeps it as defaultText.
    QCOMPARE(InputBox(QStringLiteral("Ingrese un comentario"), QString(), QStringLiteral("x")),
             QStringLiteral("Comentario del jefe"));
    QCOMPARE(Boxes::shown().size(), 1);
    QCOMPARE(Boxes::shown().at(0).kind, BoxRecord::Kind::Input);
    QCOMPARE(Boxes::shown().at(0).title, QStringLiteral("Veltrano"));
    QCOMPARE(Boxes::shown().at(0).defaultText, QStringLiteral("x"));
}

// Runs MsgBox against a real QMessageBox instead of the recorder, to check what the recorder
// cannot: translated button texts, the icon and the way back from a clicked button to the returned
// answer.
void TestWindows::realMessageBoxSpeaksSpanishAndAnswers() {
    QVERIFY(installTranslations());
    // An empty handler takes the recorder out, so MsgBox opens its real dialog and blocks until
    // that is answered.
    MessageSeam::setHandler({});
    QStringList buttonTexts;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool sawBox = false;
    QTimer poll;
    poll.setInterval(10);
    // MsgBox does not return while the dialog is open, so the click has to come from inside the
    // dialog's own event loop. The timer fires there every 10 ms; ticks that come before the
    // dialog is up find no modal widget and simply wait for the next.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        sawBox = true;
        title = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) buttonTexts << b->text();
        // Ends the dialog and lets MsgBox return. Everything worth checking is copied out first,
        // because the box may be gone afterwards.
        box->button(QMessageBox::No)->click();
    });
    poll.start();
    const int answer = MsgBox(QStringLiteral("¿Continuar?"), Msg::YesNo + Msg::Exclamation);
    // Puts the recorder back before the first check. A failing check leaves the function at once,
    // and later tests would then open real dialogs that nobody answers.
    Boxes::install();
    QVERIFY(sawBox);
    QCOMPARE(answer, Msg::No);
    QCOMPARE(title, QStringLiteral("Veltrano"));
    QCOMPARE(icon, QMessageBox::Warning);
    // Button texts carry the mnemonic marker, so the comparison includes the ampersand. The joined
    // list is printed on failure to show which language was loaded.
    QVERIFY2(buttonTexts.contains(QStringLiteral("&Sí")), qPrintable(buttonTexts.join(',')));
    QVERIFY(buttonTexts.contains(QStringLiteral("&No")));
}

void TestWindows::guardShowsTheErrorAndGoesOn_data() {
    // Selects the exception to throw: 0 is the platform's RuntimeError, any other value a
    // std::runtime_error. Both must end in the same kind of box.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("run-time error") << 0 << QStringLiteral("No se encontró la tabla HORAS.");
    QTest::newRow("standard exception") << 1 << QStringLiteral("sin memoria");
}

void TestWindows::guardShowsTheErrorAndGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    Boxes::answer(Msg::OK);
    // Stands for work interrupted halfway: the guard has to take the wait cursor down, since the
    // throwing code never reaches its own reset.
    Screen::setMousePointer(MousePointer::Hourglass);
    bool after = false;
    runGuarded([&] {
        if (kind == 0) throw vt::db::RuntimeError(vt::db::ErrorNumber::DatabaseError, text);
        throw std::runtime_error(text.toStdString());
    });
    // Reached only if runGuarded swallowed the exception; otherwise it would leave the test
    // function here.
    after = true;
    QVERIFY(after);
    QCOMPARE(Boxes::shown().size(), 1);
    QCOMPARE(Boxes::shown().at(0).text, text);
    QCOMPARE(Boxes::shown().at(0).style, Msg::Exclamation);
    QCOMPARE(Boxes::shown().at(0).title, QStringLiteral("Veltrano"));
    QCOMPARE(Screen::mousePointer(), MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// One signal feeds two handlers, one taking the key and one taking nothing. Qt calls them in the
// order they were connected, so the throwing one runs first and its exception must be caught
// before the second gets its turn.
void TestWindows::connectGuardedTakesTheSignalsArgumentsOrNone() {
    Toolbar bar;
    bar.addButton(QStringLiteral("salir"), QStringLiteral("Salir"));
    QString seenKey;
    int plainCalls = 0;
    connectGuarded(&bar, &Toolbar::ButtonClick, this, [&](const QString& key) {
        seenKey = key;
        throw vt::db::RuntimeError(5, QStringLiteral("falló"));
    });
    connectGuarded(&bar, &Toolbar::ButtonClick, this, [&] { ++plainCalls; });
    Boxes::answer(Msg::OK);
    bar.clickButton(QStringLiteral("salir"));
    QCOMPARE(seenKey, QStringLiteral("salir"));
    QCOMPARE(plainCalls, 1);  // the throwing handler did not stop the next one
    QCOMPARE(Boxes::shown().size(), 1);
    QCOMPARE(Boxes::shown().at(0).text, QStringLiteral("falló"));
}

void TestWindows::mousePointer() {
    Screen::setMousePointer(MousePointer::Hourglass);
    QCOMPARE(Screen::mousePointer(), MousePointer::Hourglass);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. Setting the hourglass twice must not push two entries,
    // because the single Default below has to leave no override cursor at all.
    Screen::setMousePointer(MousePointer::Hourglass);
    Screen::setMousePointer(MousePointer::Default);
    QCOMPARE(Screen::mousePointer(), MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestWindows::defaultInstanceLoadsOnceAndAfreshAfterUnload() {
    QVERIFY(!DefaultInstance<FirstForm>::isLoaded());
    // get() creates the window and runs Form_Load but does not show it, so a caller can prepare it
    // before Show.
    FirstForm& first = DefaultInstance<FirstForm>::get();
    QCOMPARE(first.loads, 1);
    QVERIFY(first.isFormLoaded());
    QVERIFY(!first.isVisible());

    first.Show();
    QVERIFY(first.isVisible());
    FirstForm& again = DefaultInstance<FirstForm>::get();
    again.Show();
    QCOMPARE(&again, &first);
    QCOMPARE(first.loads, 1);
    QVERIFY(Form::loadedForms().contains(&first));

    // Unload takes the window out of use but the object lives on until its deferred deletion is
    // delivered. The guarded pointer allows reading its counters until then and turns null
    // afterwards.
    QPointer<FirstForm> old(&first);
    first.Unload();
    QCOMPARE(old->unloads, 1);
    QVERIFY(!DefaultInstance<FirstForm>::isLoaded());
    QVERIFY(!old->isVisible());
    QVERIFY(!Form::loadedForms().contains(old.data()));
    old->Unload();  // already unloaded: nothing
    QCOMPARE(old->unloads, 1);

    // Asked for while the old object still exists, so the two addresses are certain to differ. Its
    // loads count of 1 shows that Form_Load ran again for the new object.
    FirstForm& fresh = DefaultInstance<FirstForm>::get();
    QVERIFY(&fresh != old.data());
    QCOMPARE(fresh.loads, 1);
    flushDeletes();
    QVERIFY(old.isNull());
    // The old window's destruction does not make the new instance forgotten.
    QVERIFY(DefaultInstance<FirstForm>::isLoaded());
    QCOMPARE(DefaultInstance<FirstForm>::peek(), &fresh);
}

void TestWindows::unloadCanBeCancelled() {
    FirstForm& form = DefaultInstance<FirstForm>::get();
    form.Show();
    form.cancelUnload = true;
    // A refused unload must leave everything as it was: the window stays visible and stays the
    // default instance, and only the counter moves.
    form.Unload();
    QCOMPARE(form.unloads, 1);
    QVERIFY(DefaultInstance<FirstForm>::isLoaded());
    QVERIFY(form.isVisible());
    form.cancelUnload = false;
    form.Unload();
    QVERIFY(!DefaultInstance<FirstForm>::isLoaded());
}

// Closing through the window system has to take the same path as Unload. close() returns false
// when the handler cancels, and the handler runs once per attempt, giving 1 and then 2.
void TestWindows::closeBoxUnloads() {
    FirstForm& form = DefaultInstance<FirstForm>::get();
    form.Show();
    form.cancelUnload = true;
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(form.unloads, 1);

    form.cancelUnload = false;
    QPointer<FirstForm> guard(&form);
    QVERIFY(form.close());
    QCOMPARE(guard->unloads, 2);
    QVERIFY(!DefaultInstance<FirstForm>::isLoaded());
    QVERIFY(!guard->isVisible());
}

// Form_Activate counts changes of the active window, not calls. The console goes 0 on load, 1 on
// Show, still 1 on a repeated Show, 2 after the other window was in front, still 2 on a repeated
// activate, and 3 after the other window came forward and was unloaded.
void TestWindows::activateRunsOnFirstShowAndOnReturn() {
    FirstForm& console = DefaultInstance<FirstForm>::get();
    QCOMPARE(console.activations, 0);  // loading alone is no activation
    console.Show();
    QCOMPARE(console.activations, 1);
    console.Show();  // already the active window
    QCOMPARE(console.activations, 1);

    SecondForm& hours = DefaultInstance<SecondForm>::get();
    hours.Show();
    QCOMPARE(hours.activations, 1);
    console.activate();
    QCOMPARE(console.activations, 2);
    console.activate();
    QCOMPARE(console.activations, 2);

    // Coming back after the other window was unloaded counts as well.
    hours.Show();
    hours.Unload();
    console.activate();
    QCOMPARE(console.activations, 3);
    // Activation events from the platform arrive later than the direct calls. Delivering them here
    // shows that an activation already counted is not counted again.
    QCoreApplication::processEvents();
    QCOMPARE(console.activations, 3);  // the platform's own activations add none
}

void TestWindows::activationEventsRunActivate() {
    FirstForm& console = DefaultInstance<FirstForm>::get();
    SecondForm& other = DefaultInstance<SecondForm>::get();
    console.Show();
    other.Show();
    QCoreApplication::processEvents();
    // Taken after pending events are delivered, so late activations from the two Show calls cannot
    // be mistaken for the one under test.
    const int before = console.activations;
    QApplication::setActiveWindow(&console);
    // Waits with the event loop running, since the activation may be handled only after
    // setActiveWindow has returned.
    QTRY_COMPARE(console.activations, before + 1);
}

// Focus moving to a box and back is no return from another window. If it counted, code in
// Form_Activate would run again after each message it shows.
void TestWindows::messageBoxIsNoActivation() {
    FirstForm& console = DefaultInstance<FirstForm>::get();
    console.Show();
    QCoreApplication::processEvents();
    const int before = console.activations;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Veltrano"), QStringLiteral("Hola"));
    box.show();
    QApplication::setActiveWindow(&box);
    QCoreApplication::processEvents();
    box.hide();
    QApplication::setActiveWindow(&console);
    QCoreApplication::processEvents();
    // The second pass runs whatever the first pass queued, so a delayed activation would still be
    // seen by the check.
    QCoreApplication::processEvents();
    QCOMPARE(console.activations, before);
}

void TestWindows::keyPreview() {
    // A window without controls (the splash) sees the key itself.
    FirstForm& splash = DefaultInstance<FirstForm>::get();
    splash.setKeyPreview(true);
    splash.Show();
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::keyClick(&splash, Qt::Key_A);
    // Handlers get character codes, not Qt key codes: Escape is 27, and Key_A without Shift is the
    // small letter.
    QCOMPARE(splash.keys, (QList<int>{27, 'a'}));

    // With a focused control, the window sees the key first, once, and can
    // swallow it.
    SecondForm& form = DefaultInstance<SecondForm>::get();
    // Owned by the form through its parent, so it is destroyed with the window.
    auto* edit = new QLineEdit(&form);
    form.setKeyPreview(true);
    form.Show();
    edit->setFocus();
    QCOMPARE(form.focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_Escape);  // ignored by the box, travels to the window
    // The line edit leaves Escape unhandled, so Qt passes it on to the parent window after the
    // preview has already seen it. A single 27 shows that this second arrival is not reported
    // again.
    QCOMPARE(form.keys, (QList<int>{'x', 27}));
    QCOMPARE(edit->text(), QStringLiteral("x"));
    form.swallowKeys = true;
    QTest::keyClick(edit, Qt::Key_Y);
    QCOMPARE(edit->text(), QStringLiteral("x"));

    // swallowKeys stays true on purpose: with the preview off the handler is not called, so it
    // cannot hold back the z. The list is cleared because the swallowed y was recorded too.
    form.setKeyPreview(false);
    form.keys.clear();
    QTest::keyClick(edit, Qt::Key_Z);
    QVERIFY(form.keys.isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("xz"));
}

void TestWindows::enterPressesTheFocusedOrTheDefaultButton() {
    FirstForm& form = DefaultInstance<FirstForm>::get();
    auto* edit = new QLineEdit(&form);
    auto* check = new QCheckBox(QStringLiteral("Marca"), &form);
    auto* notes = new QPlainTextEdit(&form);
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), &form);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), &form);
    QStringList pressed;
    for (QPushButton* button : {aplicar, cerrar})
        connect(button, &QPushButton::clicked, this,
                [&pressed, button] { pressed << button->text(); });
    form.Show();
    // Focus is set first because the outcome depends on the focused control. Key_Enter is the
    // keypad key and is sent with the keypad modifier, as a real keyboard does; both keys must act
    // alike.
    auto enter = [](QWidget* target, Qt::Key key = Qt::Key_Return) {
        target->setFocus();
        QTest::keyClick(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };

    // Without a default button, Enter presses only the focused button.
    enter(cerrar);
    enter(aplicar, Qt::Key_Enter);
    enter(edit);
    enter(check);
    // Four key presses give two entries: each button pressed itself, while the line edit and the
    // check box added nothing. The check box must not toggle either.
    QCOMPARE(pressed, (QStringList{"Cerrar", "Aplicar"}));
    QVERIFY(!check->isChecked());

    // With one, Enter on any other control presses it; a focused button
    // still presses itself, and a box of several lines takes Enter as a
    // new line.
    pressed.clear();
    aplicar->setDefault(true);
    enter(edit);
    enter(check, Qt::Key_Enter);
    enter(cerrar);
    enter(notes);
    // The fourth press, in the notes box, adds no entry; it shows up as the line break checked
    // next.
    QCOMPARE(pressed, (QStringList{"Aplicar", "Aplicar", "Cerrar"}));
    QCOMPARE(notes->toPlainText(), QStringLiteral("\n"));

    // A disabled button is pressed by nothing; Space works as it always did.
    pressed.clear();
    // Still the default button, but disabled, so Enter in the line edit must not press it.
    aplicar->setEnabled(false);
    enter(edit);
    cerrar->setEnabled(false);
    // Sent directly instead of through the helper, because a disabled widget cannot take the
    // focus.
    QTest::keyClick(cerrar, Qt::Key_Return);
    cerrar->setEnabled(true);
    cerrar->setFocus();
    QTest::keyClick(cerrar, Qt::Key_Space);
    QCOMPARE(pressed, (QStringList{"Cerrar"}));
}

void TestWindows::endDestroysWindowsWithoutUnloadHandlers() {
    int ended = 0;
    // The handler replaces what ending does beyond the windows, and it refers to a local counter.
    // It must therefore be removed before this function returns.
    Application::setEndHandler([&] { ++ended; });
    FirstForm& a = DefaultInstance<FirstForm>::get();
    SecondForm& b = DefaultInstance<SecondForm>::get();
    a.Show();
    b.Show();
    QPointer<Form> pa(&a), pb(&b);
    Application::End();
    // Cleared before the first check, since a failing check would leave with the handler still
    // pointing at a dead variable.
    Application::setEndHandler({});
    QCOMPARE(ended, 1);
    QVERIFY(Application::endRequested());
    // The references are still usable here: End only schedules the deletions, and the objects go
    // away in flushDeletes below. A count of 0 shows that no unload handler could have refused the
    // end.
    QCOMPARE(a.unloads, 0);
    QCOMPARE(b.unloads, 0);
    QVERIFY(!DefaultInstance<FirstForm>::isLoaded());
    QVERIFY(!DefaultInstance<SecondForm>::isLoaded());
    QVERIFY(Form::loadedForms().isEmpty());
    flushDeletes();
    QVERIFY(pa.isNull());
    QVERIFY(pb.isNull());
}

void TestWindows::designedSizeAndCentre() {
    FirstForm& form = DefaultInstance<FirstForm>::get();
    form.setClientSizeTwips(9480, 6795);
    // A pixel is 15 twips here: 9480 / 15 = 632 and 6795 / 15 = 453.
    QCOMPARE(form.size(), QSize(632, 453));
    form.centerOnScreen();
    form.Show();
    const QRect area = form.screen()->availableGeometry();
    // One pixel of slack, because the centre of a rectangle with an even side falls between two
    // pixels and is rounded. The frame is measured, not the client area, so the title bar counts.
    QVERIFY(qAbs(form.frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(form.frameGeometry().center().y() - area.center().y()) <= 1);
    const int before = form.resizes;
    form.resize(800, 600);
    // Compared with an earlier count because sizing and showing the window may already have raised
    // resizes, and one resize may raise more than one.
    QVERIFY(form.resizes > before);
}

void TestWindows::toolbarButtonsByKey() {
    Toolbar bar;
    bar.addButton(QStringLiteral("nuevo"), QStringLiteral("Nuevo"),
                  QStringLiteral("Nuevo registro de horas"));
    bar.addDropDown(QStringLiteral("ordenar_asc"), QStringLiteral("Ascendente"),
                    QStringLiteral("Orden ascendente por fecha"));
    bar.addMenuItem(QStringLiteral("ordenar_asc"), QStringLiteral("fecha"),
                    QStringLiteral("Fecha"));
    bar.addMenuItem(QStringLiteral("ordenar_asc"), QStringLiteral("tipohora"),
                    QStringLiteral("Tipo de hora"));
    // The two signals are spied on separately to prove that a press on the face and a choice from
    // its menu never raise each other. Three clicks give two entries here and one in menus, which
    // carries the button key and then the item key.
    QSignalSpy clicks(&bar, &Toolbar::ButtonClick);
    QSignalSpy menus(&bar, &Toolbar::ButtonMenuClick);

    QCOMPARE(bar.button(QStringLiteral("nuevo"))->toolTip(),
             QStringLiteral("Nuevo registro de horas"));
    QCOMPARE(bar.button(QStringLiteral("nuevo"))->accessibleName(), QStringLiteral("Nuevo"));
    QCOMPARE(bar.button(QStringLiteral("ordenar_asc"))->menu()->actions().size(), 2);

    bar.clickButton(QStringLiteral("nuevo"));
    bar.clickButton(QStringLiteral("ordenar_asc"));  // the face reports its own key only
    bar.clickMenuItem(QStringLiteral("ordenar_asc"), QStringLiteral("tipohora"));
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("nuevo"));
    QCOMPARE(clicks.at(1).at(0).toString(), QStringLiteral("ordenar_asc"));
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toString(), QStringLiteral("ordenar_asc"));
    QCOMPARE(menus.at(0).at(1).toString(), QStringLiteral("tipohora"));

    bar.setButtonEnabled(QStringLiteral("nuevo"), false);
    QVERIFY(!bar.buttonEnabled(QStringLiteral("nuevo")));
    bar.clickButton(QStringLiteral("nuevo"));
    QCOMPARE(clicks.size(), 2);  // a disabled button does nothing

    bar.setButtonCaption(QStringLiteral("ordenar_asc"), QStringLiteral("Tipo Hora"));
    QCOMPARE(bar.buttonCaption(QStringLiteral("ordenar_asc")), QStringLiteral("Tipo Hora"));
    // The accessible name follows the caption, so a changed caption must update both.
    QCOMPARE(bar.button(QStringLiteral("ordenar_asc"))->accessibleName(),
             QStringLiteral("Tipo Hora"));
}

void TestWindows::toolbarUnknownKeyIsAnError() {
    Toolbar bar;
    bar.addButton(QStringLiteral("nuevo"), QStringLiteral("Nuevo"));
    // Keys are compared exactly.
    try {
        // Differs from the existing key only in its capital letter, and equals that button's
        // caption; neither makes it match.
        bar.setButtonEnabled(QStringLiteral("Nuevo"), false);
        QFAIL("an unknown key was accepted");
    } catch (const vt::db::RuntimeError& e) {
        QCOMPARE(e.number(), 35601L);
    }
    // The failed call must not have touched the button with the similar key.
    QVERIFY(bar.buttonEnabled(QStringLiteral("nuevo")));
}

// Panels are numbered from 1 in the order they were added: 1 to 3 hold text, 4 the date and 5 the
// time. The trailing space in the first text must survive.
void TestWindows::statusBarPanels() {
    PanelStatusBar bar;
    for (int i = 0; i < 3; ++i) bar.addPanel(PanelStatusBar::PanelStyle::Text, 2540);
    bar.addPanel(PanelStatusBar::PanelStyle::Date, 2540);
    bar.addPanel(PanelStatusBar::PanelStyle::Time, 2540);
    QCOMPARE(bar.panelCount(), 5);
    bar.setPanelText(1, QStringLiteral("Usuario: ana "));
    bar.setPanelText(3, QStringLiteral("Tipo: 6"));
    QCOMPARE(bar.panelText(1), QStringLiteral("Usuario: ana "));
    QCOMPARE(bar.panelText(3), QStringLiteral("Tipo: 6"));
    QCOMPARE(bar.panelText(4), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Checks only that the text reads as a time, because the clock may move on between filling the
    // panel and comparing it.
    QVERIFY(QTime::fromString(bar.panelText(5), QStringLiteral("H:mm")).isValid());
    QVERIFY_THROWS_EXCEPTION(vt::db::RuntimeError, bar.setPanelText(0, QStringLiteral("x")));
    // With five panels, 0 and 6 are the nearest numbers outside the range. Reading and writing
    // both report them as errors.
    QVERIFY_THROWS_EXCEPTION(vt::db::RuntimeError, bar.panelText(6));
}

VT_TEST_MAIN(TestWindows)
#include "tst_Windows.moc"
