/*
 * Checks what the program does at startup: encoding a password, turning runtime errors into
 * message boxes, and showing a splash window that a key press closes. QtTest runs init and cleanup
 * around every data row of a test. The tests share the recorded message boxes, the screen's mouse
 * pointer and the default splash instance; init resets the first two and cleanup unloads the
 * third. A test that expects a box sets its answer before the call, because the box comes up
 * inside it, and then checks what was shown.
 */
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QtTest>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "startup/Usuario.h"
#include "startup/frmPresentacion.h"
#include "startup/modPrincipal.h"
#include "support/TestSupport.h"

using vt::forms::DefaultInstance;
using vt::forms::MousePointer;
using vt::forms::Screen;
using vt::forms::twips;
using vt::startup::frmPresentacion;
using vt::test::Boxes;
namespace Msg = vt::forms::Msg;

namespace {
const QString kArgumentoNoValido = QStringLiteral("Llamada a procedimiento o argumento no válidos");

// Searches the whole child tree by object name. A missing label ends the test process through
// qFatal, so callers use the result without a null check.
QLabel* label(QWidget* window, const char* name) {
    auto* l = window->findChild<QLabel*>(QLatin1String(name));
    if (!l) qFatal("control %s missing", name);
    return l;
}
}  // namespace

class tst_StartupModules : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        Boxes::clear();
        Screen::setMousePointer(MousePointer::Default);
    }
    // Posted deletions are run by hand, since no event loop is sure to run them between tests. The
    // box check comes last so that a box raised while unloading counts too.
    void cleanup() {
        DefaultInstance<frmPresentacion>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Each character moves up one code in Windows-1252, not in Unicode. So "abc" gives "bcd", but
    // U+007F (code 0x7F) gives the euro sign, which is code 0x80 there. Codes the page leaves
    // undefined, such as 0x81, stand for the control character of the same number, so the chain
    // has no gaps. Failing rows expect an empty string and a message box.
    void codificarPassword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fails");

        QTest::newRow("letters") << "abc"
                                 << "bcd" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("case and blanks kept") << "Zz 9~"
                                              << "[{!:\u007F" << false;
        QTest::newRow("quote and dash") << "a'--"
                                        << "b(.." << false;
        QTest::newRow("accented letters") << "ñáÉü"
                                          << "òâÊý" << false;
        // Built from QChar because a string literal would end at its NUL and arrive empty.
        QTest::newRow("NUL becomes 1") << QString(QChar(0)) << QString(QChar(1)) << false;
        QTest::newRow("DEL to euro sign") << "\u007F"
                                          << "\u20AC" << false;
        QTest::newRow("euro to undefined 0x81") << "\u20AC"
                                                << "\u0081" << false;
        QTest::newRow("undefined 0x81 to 0x82") << "\u0081"
                                                << "\u201A" << false;
        QTest::newRow("OE to undefined 0x8D") << "\u0152"
                                              << "\u008D" << false;
        QTest::newRow("Z caron to undefined 0x8F") << "\u017D"
                                                   << "\u008F" << false;
        QTest::newRow("undefined 0x90 to left quote") << "\u0090"
                                                      << "\u2018" << false;
        QTest::newRow("Y diaeresis to NBSP") << "\u0178"
                                             << "\u00A0" << false;
        QTest::newRow("thorn to y diaeresis") << "þ"
                                              << "ÿ" << false;
        // Code 255 has no successor in one byte: it must fail rather than wrap round to 0.
        QTest::newRow("code 255 alone") << "ÿ"
                                        << "" << true;
        // One bad character voids the whole result; the "bc" encoded so far must not come back.
        QTest::newRow("code 255 after others") << "abÿ"
                                               << "" << true;
        QTest::newRow("not in the code page") << "a中"
                                              << "" << true;
        // U+0080 is not a character of the page, since byte 0x80 is the euro sign. Taking the
        // character's number as its byte would wrongly accept it.
        QTest::newRow("C1 control not in the code page") << "\u0080"
                                                         << "" << true;
    }
    void codificarPassword() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, fails);
        if (fails) Boxes::answer(Msg::OK);

        QCOMPARE(vt::startup::Usuario::CodificarPassword(text), expected);

        if (fails) {
            // QCOMPARE leaves the function on a mismatch, so the [0] below is reached only when a
            // box exists.
            QCOMPARE(Boxes::shown().size(), 1);
            QCOMPARE(Boxes::shown()[0].text, kArgumentoNoValido);
            QCOMPARE(Boxes::shown()[0].style, Msg::OKOnly | Msg::Exclamation);
            QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        } else {
            QVERIFY(Boxes::shown().isEmpty());
        }
    }

    void manejarError_data() {
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");

        // The one row whose text differs from its description: the handler puts a hint to the user
        // in its place and drops the exclamation style. The other rows pass the description
        // through.
        QTest::newRow("no current row")
            << long(vt::db::ErrorNumber::NoCurrentRow) << "Either BOF or EOF is True"
            << "Seleccione primero una empresa" << Msg::OKOnly;
        QTest::newRow("database error")
            << long(vt::db::ErrorNumber::DatabaseError) << "no existe la tabla USUARIOS"
            << "no existe la tabla USUARIOS" << Msg::Exclamation;
        QTest::newRow("invalid argument")
            << long(vt::db::ErrorNumber::InvalidArgument) << kArgumentoNoValido
            << kArgumentoNoValido << Msg::Exclamation;
    }
    void manejarError() {
        QFETCH(long, number);
        QFETCH(QString, description);
        QFETCH(QString, text);
        QFETCH(int, style);
        // Starts from the hourglass so that the Default pointer checked at the end can only come
        // from a reset during the call.
        Screen::setMousePointer(MousePointer::Hourglass);
        Boxes::answer(Msg::OK);

        vt::startup::ManejarError(vt::db::RuntimeError(number, description));

        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, text);
        QCOMPARE(Boxes::shown()[0].style, style);
        QCOMPARE(Boxes::shown()[0].title, QStringLiteral("Veltrano"));
        QCOMPARE(Screen::mousePointer(), MousePointer::Default);
    }

    void splashLabelsFilledAtLoad() {
        // A local instance, with Load called by hand, so that the labels can be seen empty before
        // it and filled after it.
        frmPresentacion splash;
        for (const char* name : {"lblVersion", "lblProductName", "lblCopyright", "lblCompany"})
            QVERIFY2(label(&splash, name)->text().isEmpty(), name);

        splash.Load();

        QCOMPARE(label(&splash, "lblVersion")->text(), QStringLiteral("Version 1.0.0"));
        QCOMPARE(label(&splash, "lblProductName")->text(), QStringLiteral("Veltrano"));
        QCOMPARE(label(&splash, "lblCopyright")->text(), vt::forms::Application::LegalCopyright());
        // The comparison above would also hold if both strings were empty, so the text is checked
        // on its own.
        QVERIFY(!label(&splash, "lblCopyright")->text().isEmpty());
        QCOMPARE(label(&splash, "lblCompany")->text(), QStringLiteral("Nembrio"));
        QVERIFY(!label(&splash, "lblPropaganda")->text().isEmpty());
        QVERIFY(!label(&splash, "lblWarning")->text().isEmpty());
    }

    void splashLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twipsRect");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("color");

        // Rectangles are in twips, 1/1440 inch: at 96 dots per inch 15 of them make a pixel, so x
        // = 3240 is 216 pixels. The qreal casts keep each streamed type equal to its column's.
        const QColor naranja(255, 128, 0), rojo(192, 0, 0), claro(255, 192, 128);
        QTest::newRow("lblPropaganda") << "lblPropaganda" << QRect(3240, 1680, 3975, 375)
                                       << "Tahoma" << qreal(12) << true << naranja;
        QTest::newRow("lblProductName") << "lblProductName" << QRect(3480, 2160, 3330, 435)
                                        << "Tahoma" << qreal(18) << true << rojo;
        QTest::newRow("lblVersion") << "lblVersion" << QRect(5880, 2700, 885, 285) << "Arial"
                                    << qreal(12) << true << naranja;
        QTest::newRow("lblCopyright") << "lblCopyright" << QRect(4680, 3060, 2415, 255) << "Arial"
                                      << qreal(8.25) << false << claro;
        QTest::newRow("lblCompany") << "lblCompany" << QRect(4680, 3270, 2415, 255) << "Arial"
                                    << qreal(8.25) << false << claro;
        QTest::newRow("lblWarning") << "lblWarning" << QRect(240, 3600, 6855, 435) << "Arial"
                                    << qreal(8.25) << false << claro;
        // An empty family marks a picture: splashLayout returns before the font and colour checks,
        // so the size, weight and colour given here are only fillers.
        QTest::newRow("imgNembrio")
            << "imgNembrio" << QRect(0, 0, 3795, 1545) << "" << qreal(0) << false << QColor();
        QTest::newRow("imgLogo") << "imgLogo" << QRect(1320, 2040, 960, 855) << "" << qreal(0)
                                 << false << QColor();
    }
    void splashLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, twipsRect);
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(QColor, color);
        auto& splash = DefaultInstance<frmPresentacion>::get();
        auto* l = label(&splash, qPrintable(name));

        const QRect designed(twips(twipsRect.x()), twips(twipsRect.y()), twips(twipsRect.width()),
                             twips(twipsRect.height()));
        if (name == QLatin1String("lblVersion")) {
            // Widened to the left to hold its text, right edge as designed.
            QCOMPARE(l->geometry().right(), designed.right());
            QCOMPARE(l->y(), designed.y());
            QCOMPARE(l->height(), designed.height());
            QVERIFY(l->width() >= designed.width());
            // The size hint is the room the text needs in the font really in use, so this fails
            // when the label would cut its text.
            QVERIFY(l->width() >= l->sizeHint().width());
        } else {
            QCOMPARE(l->geometry(), designed);
        }
        QVERIFY(!l->autoFillBackground());
        if (family.isEmpty()) {  // a picture, stretched to its frame
            QVERIFY(l->hasScaledContents());
            QVERIFY(!l->pixmap().isNull());
            return;
        }
        QCOMPARE(l->font().family(), family);
        QCOMPARE(l->font().pointSizeF(), points);
        QCOMPARE(l->font().bold(), bold);
        QCOMPARE(l->palette().color(QPalette::WindowText), color);
        if (name == QLatin1String("lblVersion")) QVERIFY(l->alignment() & Qt::AlignRight);
    }

    void splashWindow() {
        auto& splash = DefaultInstance<frmPresentacion>::get();
        QCOMPARE(splash.size(), QSize(twips(7380), twips(4245)));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // The window type is a number held in the masked bits, not a single flag, so it is
        // compared whole; a test with & alone would also match other window types.
        QCOMPARE(splash.windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);
        QVERIFY(splash.autoFillBackground());
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::black));
    }

    // Any key closes the splash; the start procedure's own unload afterwards
    // finds nothing to do.
    void splashClosedByKey_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void splashClosedByKey() {
        QFETCH(int, key);
        auto& splash = DefaultInstance<frmPresentacion>::get();
        splash.Show();
        QVERIFY(splash.isVisible());

        // After this key the window may be on its way to deletion, so the checks below go through
        // DefaultInstance and no longer touch `splash`.
        QTest::keyClick(&splash, Qt::Key(key));

        QVERIFY(!DefaultInstance<frmPresentacion>::isLoaded());
        DefaultInstance<frmPresentacion>::unload();
        QVERIFY(!DefaultInstance<frmPresentacion>::isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window that was dropped from DefaultInstance but left on the screen would still be
        // found here by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("frmPresentacion") && w->isVisible()));
    }
};

VT_TEST_MAIN(tst_StartupModules)
#include "tst_StartupModules.moc"
