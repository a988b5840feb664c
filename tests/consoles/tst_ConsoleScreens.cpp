// The consoles as a person sees them at their designed size: every tab is
// saved as a picture to look at, and the grids must show their rows and whole
// captions.

#include <QComboBox>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include "ConsoleFixture.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Toolbar.h"
#include "support/Controls.h"
#include "support/Screens.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::test::TestDatabase;
using Rol = ConsoleBase::Rol;
using vt::forms::PanelStatusBar;
using vt::forms::Toolbar;
using vt::test::control;

Q_DECLARE_METATYPE(ConsoleBase::Rol)

namespace {

void save(QWidget* window, const QString& name) {
    vt::test::screens::save(window, QStringLiteral(VELTRANO_SCREENSHOT_DIR), name);
}
using vt::test::screens::verifyGrids;

// Requests of the area, enough for a grid to show several rows.
void insertRequests(int count) {
    for (int i = 0; i < count; ++i)
        TestDatabase::exec(
            QStringLiteral("INSERT INTO CIERREMESES (FUNCEDULA, AREID, CIEMESMESCIERRE, "
                           "CIEMESANIOCIERRE, CIEMESFECHAACTUAL, CIEMESFECHACIERRE, "
                           "CIEMESCOMENTARIOJEFEAREA, CIEMESARCHIVOHORAS) "
                           "VALUES (?,?,?,?,?,?,?,?)"),
            {kAna, QStringLiteral("A1"), 1 + i, 2001, QDate(2001, 1 + i, 28),
             QDate(2001, 1 + i, 28), QStringLiteral("Pedido %1").arg(i + 1),
             QStringLiteral("C:\\cierres\\%1.xls").arg(i + 1)});
}

}  // namespace

class TestConsoleScreens : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        TestDatabase::reset();
        loadFixture();
        insertRequests(6);
        vt::test::Boxes::clear();
    }
    void cleanup() {
        closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    void everyTabAtTheDesignedSize_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<qint16>("perfil");
        QTest::addColumn<QString>("name");
        QTest::newRow("usuario comun") << Rol::UsuarioComun << qint16(5) << "frmUsuarioComun";
        QTest::newRow("jefe de area") << Rol::JefeArea << qint16(6) << "frmJefeArea";
        QTest::newRow("super usuario") << Rol::SuperUsuario << qint16(8) << "frmSuperUsuario";
    }
    void everyTabAtTheDesignedSize() {
        QFETCH(Rol, rol);
        QFETCH(qint16, perfil);
        QFETCH(QString, name);
        logIn(QStringLiteral("Ana.Perez"), kAna, QStringLiteral("A1"), perfil);
        ConsoleBase* console = openConsole(rol);
        QVERIFY(console);
        for (int tab = 0; tab < control<QTabWidget>(console, "sstPrincipal")->count(); ++tab) {
            showTab(console, tab);
            QWidget* page = control<QTabWidget>(console, "sstPrincipal")->widget(tab);
            const bool cierre = page->objectName() == QLatin1String("tabCierreMes");
            if (rol == Rol::SuperUsuario && cierre) {
                auto* areas = page->findChild<QComboBox*>(QStringLiteral("dtcAreas"));
                areas->setCurrentIndex(areas->findText(QStringLiteral("Docencia")));
            }
            QCoreApplication::processEvents();
            save(console, QStringLiteral("%1-tab%2").arg(name).arg(tab));
            // The hours grids list four rows of Ana's; the closing grids six requests.
            verifyGrids(page, cierre ? 5 : 4);
        }
        // No tab makes the window wider or taller than designed.
        QCOMPARE(console->size(), QSize(9480 / 15, 6795 / 15));
        // Every toolbar button is on the toolbar, none hidden in its overflow.
        for (auto* button :
             control<Toolbar>(console, "tbrBarraHerramientas")->findChildren<QToolButton*>()) {
            if (button->objectName().isEmpty() ||
                button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QVERIFY2(button->isVisible() && control<Toolbar>(console, "tbrBarraHerramientas")
                                                ->rect()
                                                .contains(button->geometry()),
                     qPrintable(button->objectName()));
        }
    }

    // Enlarged, the status bar keeps its panels from the left edge.
    void enlargedConsoleKeepsItsPanelsLeft() {
        logIn(QStringLiteral("Ana.Perez"), kAna, QStringLiteral("A1"), 6);
        ConsoleBase* console = openConsole(Rol::JefeArea);
        console->resize(console->width() * 2, console->height() + 100);
        QCoreApplication::processEvents();
        save(console, QStringLiteral("frmJefeArea-enlarged"));
        auto* first = control<PanelStatusBar>(console, "stbPrincipal")
                          ->findChild<QWidget*>(QStringLiteral("panel1"));
        QVERIFY(first);
        QVERIFY2(first->geometry().left() < 20, qPrintable(QString::number(first->x())));
    }

    // "Ayuda" shows a help picture, not the one of a close or cancel button.
    void helpButtonHasNoCloseIcon() {
        logIn(QStringLiteral("Ana.Perez"), kAna, QStringLiteral("A1"), 5);
        ConsoleBase* console = openConsole(Rol::UsuarioComun);
        QToolButton* ayuda =
            control<Toolbar>(console, "tbrBarraHerramientas")->button(QStringLiteral("ayuda"));
        QVERIFY(ayuda);
        const QImage shown = ayuda->icon().pixmap(24).toImage();
        for (const auto picture : {QStyle::SP_DialogCloseButton, QStyle::SP_DialogCancelButton,
                                   QStyle::SP_DialogDiscardButton, QStyle::SP_MessageBoxCritical})
            QVERIFY(shown != console->style()->standardIcon(picture).pixmap(24).toImage());
        // A red cross is what the user took for "close".
        int red = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.alpha() > 128 && c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
            }
        QVERIFY2(red < 10, qPrintable(QString::number(red)));
    }
};

VT_TEST_MAIN(TestConsoleScreens)
#include "tst_ConsoleScreens.moc"
