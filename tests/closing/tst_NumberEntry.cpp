// Numbers typed into the area head's closing request: a month or a year that
// does not fit its column is refused as an overflow, never stored wrapped
// around; nothing is written until the user corrects it.

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ClosingFixture.h"
#include "consoles/CierreMesJefeArea.h"
#include "consoles/ConsoleFixture.h"
#include "consoles/MonthClosing.h"
#include "platform/db/Recordset.h"
#include "platform/forms/MessageBox.h"
#include "support/TestSupport.h"

using namespace vt::test::closing;
using vt::test::Boxes;
using TDB = vt::test::TestDatabase;

namespace {

// A missing control aborts the whole run through qFatal, so callers use the result without a null
// check. The default T suits callers that only click; ask for the real class to read or type text.
template <typename T = QWidget>
T* control(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) qFatal("control %s not found", name);
    return found;
}

// Goes through key events rather than setText, so the box reacts as it does to a user. The old
// text is deleted first, because keyClicks inserts at the cursor.
void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The area head's closing tab, shown as the user opens it.
QWidget* closingTab() {
    QWidget* tab = abrirJefeArea();
    if (!tab) return nullptr;
    auto* tabs = control<QTabWidget>(tab->window(), "sstPrincipal");
    // The page is found by what it contains, so this holds if the tabs are reordered.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(tab)) tabs->setCurrentIndex(i);
    return tab;
}

}  // namespace

class tst_NumberEntry : public QObject {
    Q_OBJECT

  private slots:
    // The fixed day decides the month and year the request proposes, and the last checks of the
    // test expect 11 and 2001 from it. It has to be set before the tab is opened.
    void init() {
        TDB::reset();
        loadFixture();
        Boxes::clear();
        vt::consoles::ClosingClock::setToday(QDate(2001, 11, 8));
    }
    // Boxes are checked last, so one raised while the windows close counts too.
    void cleanup() {
        vt::test::consoles::closeAllWindows();
        vt::consoles::ClosingClock::setToday({});
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void numberThatDoesNotFitItsColumn_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("year past 32 bits") << "txtAnioCierre"
                                           << "99999999999" << QStringLiteral("Desbordamiento");
        // 4294967301 is 2^32 + 5: cut to 32 bits it becomes 5, a valid month, so a range check
        // made after the narrowing would let it through.
        QTest::newRow("month wrapping to 5") << "txtMesCierre"
                                             << "4294967301" << QStringLiteral("Desbordamiento");
        QTest::newRow("year not a number") << "txtAnioCierre"
                                           << "nan" << QStringLiteral("No coinciden los tipos");
    }
    void numberThatDoesNotFitItsColumn() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QWidget* tab = closingTab();
        QVERIFY(tab);
        // The click comes before the box is read, since the proposed value kept for the later
        // correction is the one shown after it.
        QTest::mouseClick(control(tab, "cmdSolicitarCierre"), Qt::LeftButton);
        auto* box = control<QLineEdit>(tab, qPrintable(boxName));
        const QString proposed = box->text();
        typeInto(box, typed);
        // The answer is queued before the click, because the box opens and waits inside it.
        Boxes::answer(vt::forms::Msg::OK);
        QTest::mouseClick(control(tab, "cmdGuardar"), Qt::LeftButton);

        QCOMPARE(Boxes::shown().size(), 1);
        const QString shown = Boxes::shown().first().text;
        QVERIFY2(shown.contains(refusal) && shown.contains(typed), qPrintable(shown));
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 0L);
        QCOMPARE(box->text(), typed);

        // Corrected, the request is stored once, with the number as typed.
        Boxes::clear();
        // No answer is queued this time: saving the corrected request must raise no box at all.
        // The other box was never touched, so both stored numbers are the proposed ones.
        typeInto(box, proposed);
        QTest::mouseClick(control(tab, "cmdGuardar"), Qt::LeftButton);
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(TDB::count(QStringLiteral("CIERREMESES")), 1L);
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CieMesMesCierre FROM CIERREMESES")).toInt(),
                 11);
        QCOMPARE(TDB::scalar(QStringLiteral("SELECT CieMesAnioCierre FROM CIERREMESES")).toInt(),
                 2001);
    }
};

VT_TEST_MAIN(tst_NumberEntry)
#include "tst_NumberEntry.moc"
