#pragma once

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace vt::test::capture {

// Ana bills her hours and holds two contracts: "I1" in area "AR1" (rate
// 150,5, category "A1", 1-3-24 to 31-12-24) and "I2" in "AR2" (rate 40,
// category "B2", 15-1-23 to 30-6-25). Bruno does not bill and holds one
// contract, "I1" in "AR1" (rate 120, category "C").
inline const QString kAna = vt::test::rows::kCedula;
inline const QString kBruno = QStringLiteral("22222222");

// Code tables: areas "AR1" (activities "DOC", teaching, and "ADM"), "AR2"
// ("INV") and "AR3" (none); the teaching activity "DOC" books budget line
// "R1" with subjects "M1" and "M2" and budget line "R2" with "M3";
// destinations "D1", "D2"; hour types "COM", "EXT".
struct Fixture {
    qlonglong anaFirst = 0;   // Ana's "AR1" contract, her first row
    qlonglong anaSecond = 0;  // Ana's "AR2" contract
    qlonglong bruno = 0;
};
Fixture loadFixture();

// One stored block, as the modify window's tests write it: Ana's, in area
// "AR1"; a test names its contract.
struct Block : vt::test::rows::Block {
    Block() { areId = QStringLiteral("AR1"); }
};
qlonglong insertBlock(const Block& block);
void insertTeachingRow(qlonglong horId, const QString& rubId, const QString& matId,
                       const QVariant& turno);

// A further teaching activity, "TAL" ("Talleres") of area "AR1", with these
// budget line and subject pairs; none, for an activity not set up yet.
void insertWorkshopActivity(const QList<std::pair<QString, QString>>& pairs = {});
// Another user removes a subject together with its links, as the
// administrator would while an hours window is open.
void removeSubject(const QString& matId);

// Columns of the first row of a query, keyed by lower-case name.
QVariantMap rowOf(const QString& sql, const QVariantList& params = {});
QVariantMap horasRow(qlonglong horId);
// Every row of a table as text, for "nothing changed" checks.
QStringList tableDump(const QString& table);
// Every row of HORAS and HORAS_RUBROS_MATERIAS, each under its table's name.
QStringList hoursTablesDump();

// The control helpers of every suite, under the names these suites use.
using vt::test::choose;
using vt::test::control;
using vt::test::flushDeferredDeletes;
using vt::test::items;
using vt::test::press;
using vt::test::typeInto;

// What the two hours windows share by design: tabs, lists, labels and their
// controls, formats, length limits, buttons, and the controls that stay
// enabled or disabled whatever is chosen. Types into the three limited boxes,
// so the window must be open for a staff member who bills the hours.
void checkSharedDesign(QWidget* window);

// Rows "Cerrar" and "close box" of a bool column "closeBox".
void closeWaysData();

// The tests of one hours window: a fresh database with the fixture per test,
// the window's controls by name, and the window's state after an action.
template <typename Window>
class HoursWindowTest {
  protected:
    Fixture fixture_;

    void startTest() {
        vt::test::TestDatabase::reset();
        vt::test::Boxes::clear();
        vt::db::FaultInjection::disarm();
        fixture_ = loadFixture();
    }
    void endTest() {
        vt::db::FaultInjection::disarm();
        vt::forms::DefaultInstance<Window>::unload();
        flushDeferredDeletes();
    }

    template <typename T = QWidget>
    T* c(const QString& name) {
        return control<T>(vt::forms::DefaultInstance<Window>::peek(), name);
    }
    QComboBox* combo(const QString& name) { return c<QComboBox>(name); }
    QLineEdit* box(const QString& name) { return c<QLineEdit>(name); }

    bool windowOpen() {
        flushDeferredDeletes();
        return vt::forms::DefaultInstance<Window>::isLoaded();
    }

    // Presses "Guardar": the block is stored without a message and the window
    // closes.
    void save() {
        press(c("cmdGuardar"));
        QVERIFY2(vt::test::Boxes::shown().isEmpty(),
                 vt::test::Boxes::shown().isEmpty()
                     ? ""
                     : qPrintable(vt::test::Boxes::shown().first().text));
        QVERIFY(!windowOpen());
    }

    // Keyboard only, on a tab of the window: every label names the control
    // beside it, and Tab walks the controls in 'order' from its first one.
    void checkKeyboardWalk(QWidget* window, int tab, const QStringList& order) {
        vt::test::chooseTab(c<QTabWidget>(QStringLiteral("tabRegistroHoras")), tab);
        VT_VERIFY_KEYBOARD_ACCESS(window);
        QCOMPARE(vt::test::keyboard::tabWalk(window, c(order.first()), 40).join(QLatin1Char(' ')),
                 order.join(QLatin1Char(' ')));
    }

    // "Cerrar" or the window's close box.
    void closeWindow(bool closeBox) {
        if (closeBox)
            vt::forms::DefaultInstance<Window>::peek()->close();
        else
            press(c("cmdCerrar"));
    }

    // Presses "Guardar" with each statement of the save failing in turn until
    // one save goes through; after every failure exactly one box was shown and
    // 'checkNothingWritten' runs. Returns the number of failed saves.
    int saveFailingEachStatement(const std::function<void()>& checkNothingWritten) {
        int failures = 0;
        for (int statement = 1; statement < 50; ++statement) {
            vt::test::Boxes::clear();
            vt::test::Boxes::answer(vt::forms::Msg::OK);
            vt::db::FaultInjection::failStatement(statement);
            press(c("cmdGuardar"));
            vt::db::FaultInjection::disarm();
            if (!windowOpen()) break;
            ++failures;
            [&] { QCOMPARE(vt::test::Boxes::shown().size(), 1); }();
            checkNothingWritten();
        }
        vt::test::Boxes::clear();
        return failures;
    }
};

}  // namespace vt::test::capture
