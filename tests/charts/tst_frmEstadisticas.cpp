// The statistics window: the chart it loads from its console's hand-off,
// the chart types, the copy, closing, and the layout on resize.

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ChartsFixture.h"
#include "consoles/frmJefeArea.h"
#include "consoles/frmSuperUsuario.h"
#include "data/ChartQuery.h"
#include "output/frmEstadisticasJefeArea.h"
#include "output/frmEstadisticasSuperUsuario.h"
#include "platform/chart/Chart.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "support/ChartSupport.h"
#include "support/Controls.h"
#include "support/KeyboardAccess.h"
#include "support/TestSupport.h"

using vt::chart::Chart;
using vt::consoles::ConsoleBase;
using vt::data::BoundQuery;
using vt::forms::DefaultInstance;
using vt::forms::twips;
using vt::output::frmEstadisticasJefeArea;
using vt::output::frmEstadisticasSuperUsuario;
using vt::test::Boxes;
using vt::test::control;
using vt::test::press;
using vt::test::TestDatabase;
namespace consoles = vt::test::consoles;
namespace charts = vt::test::charts;

namespace {

// The super user's console hands this chart over and shows its window.
frmEstadisticasSuperUsuario* chartOf(const QString& campo, const BoundQuery& consulta) {
    consoles::openConsole(ConsoleBase::Rol::SuperUsuario);
    auto* console = DefaultInstance<vt::consoles::frmSuperUsuario>::peek();
    console->CampoGrafico = campo;
    console->ConsultaGrafico = consulta;
    auto& window = DefaultInstance<frmEstadisticasSuperUsuario>::get();
    window.Show();
    return &window;
}

Chart* chartIn(QWidget* window) {
    return control<Chart>(window, QStringLiteral("chtReport"));
}

QString gridOf(QWidget* window) {
    return vt::test::chart::gridText(chartIn(window)->DataGrid());
}

}  // namespace

class TestFrmEstadisticas : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        vt::forms::Application::setEndHandler([] {});
    }

    void init() {
        TestDatabase::reset();
        charts::loadChartFixture();
        Boxes::clear();
        consoles::logIn(QStringLiteral("sara"), charts::kBruno, QStringLiteral("A1"), 8);
    }

    void cleanup() {
        VT_CHECK_NO_UNEXPECTED_BOXES();
        consoles::closeAllWindows();
    }

    // Rows by the chosen column, a series per area: a category's hours in
    // several destinations or hour types add up in its area's cell; texts
    // that differ only in letter case share a row or column labelled as the
    // first record had it; the block without a text counts as the empty
    // category, the one without hours as 0; open hours are never charted.
    void chartsTheArchiveByEachColumn_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("grid");
        QTest::newRow("actividad") << vt::data::kCampoActividad
                                   << QStringLiteral(
                                          "Docencia Extension\n"
                                          "Clases;8.5 3\n"
                                          "Administracion;1 6.5\n"
                                          ";2 -");
        // Rows and series are both the areas: each total on the diagonal.
        QTest::newRow("area") << vt::data::kCampoArea
                              << QStringLiteral(
                                     "Docencia Extension\n"
                                     "Docencia;11.5 -\n"
                                     "Extension;- 9.5");
        QTest::newRow("destino") << vt::data::kCampoDestino
                                 << QStringLiteral(
                                        "Docencia Extension\n"
                                        "Alumnos;9 8\n"
                                        "Biblioteca;2.5 1.5");
        QTest::newRow("tipo de hora") << vt::data::kCampoTipoHora
                                      << QStringLiteral(
                                             "Docencia Extension\n"
                                             "Comunes;11.5 5\n"
                                             "Extras;- 4.5");
    }
    void chartsTheArchiveByEachColumn() {
        QFETCH(QString, campo);
        QFETCH(QString, grid);
        QWidget* window = chartOf(campo, vt::data::chartQuery());
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Estadísticas de empleo del tiempo de trabajo"));
        QCOMPARE(gridOf(window), grid);
        Chart* chart = chartIn(window);
        QVERIFY(chart->Repaint());
        for (int serie = 1; serie <= chart->DataGrid().ColumnCount(); ++serie)
            QVERIFY(!chart->seriesMarkerShown(serie));
        QCOMPARE(chart->chartType(), vt::chart::ChartType::Bar2d);
        QVERIFY(control<QRadioButton>(window, "optTipo1")->isChecked());
        QVERIFY(Boxes::shown().isEmpty());
    }

    // A Null series or category is the empty text; a series named by an
    // empty text is one series too.
    void nullTextsAreTheEmptyText() {
        TestDatabase::exec(QStringLiteral("UPDATE AREAS SET AREDESCRIPCION=NULL WHERE AREID=?"),
                           {QStringLiteral("A2")});
        QWidget* window = chartOf(vt::data::kCampoArea, vt::data::chartQuery());
        QCOMPARE(gridOf(window), QStringLiteral("Docencia \n"
                                                "Docencia;11.5 -\n"
                                                ";- 9.5"));
    }

    // Each window reads only its own console's hand-off.
    void eachWindowReadsItsOwnConsole() {
        consoles::openConsole(ConsoleBase::Rol::JefeArea);
        auto* jefe = DefaultInstance<vt::consoles::frmJefeArea>::peek();
        jefe->CampoGrafico = vt::data::kCampoArea;
        jefe->ConsultaGrafico = vt::data::chartQueryStaffMember(charts::kCarla);
        QWidget* super =
            chartOf(vt::data::kCampoDestino, vt::data::chartQueryArea(QStringLiteral("A1")));
        auto& window = DefaultInstance<frmEstadisticasJefeArea>::get();
        window.Show();
        QCOMPARE(window.objectName(), QStringLiteral("frmEstadisticasJefeArea"));
        QCOMPARE(gridOf(&window), QStringLiteral("Extension DOCENCIA\n"
                                                 "Extension;1.5 -\n"
                                                 "DOCENCIA;- 1"));
        QCOMPARE(gridOf(super), QStringLiteral("Docencia\nAlumnos;8\nBiblioteca;2.5"));
    }

    // No rows: the grid is emptied, the failed move to the first record is
    // reported, and the window stays open. A query that fails is reported
    // the same way.
    void failuresAreReportedAndTheWindowOpens_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("no rows") << vt::data::chartQueryStaffMember(QString()).sql
                                 << QStringLiteral("No hay fila actual");
        QTest::newRow("refused query")
            << QStringLiteral("SELECT NOCOLUMN FROM NOTABLE WHERE ? IS NULL") << QString();
    }
    void failuresAreReportedAndTheWindowOpens() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        Boxes::answer(vt::forms::Msg::OK);
        QWidget* window = chartOf(vt::data::kCampoActividad, {sql, {QString()}});
        QVERIFY(window->isVisible());
        QCOMPARE(Boxes::shown().size(), 1);
        const vt::forms::BoxRecord& box = Boxes::shown().first();
        QVERIFY2(box.text.startsWith(message), qPrintable(box.text));
        QVERIFY(!box.text.isEmpty());
        QCOMPARE(box.style, vt::forms::Msg::Exclamation | vt::forms::Msg::OKOnly);
        QCOMPARE(box.title, vt::forms::Application::Title());
        const vt::chart::ChartDataGrid& grid = chartIn(window)->DataGrid();
        QCOMPARE(grid.RowCount(), 0);
        QCOMPARE(grid.ColumnCount(), 0);
        QVERIFY(chartIn(window)->Repaint());
    }

    // The options set only the chart type: the data and the hidden markers
    // stay as loaded.
    void optionsChangeOnlyTheType() {
        QWidget* window = chartOf(vt::data::kCampoActividad, vt::data::chartQuery());
        const QString grid = gridOf(window);
        TestDatabase::exec(QStringLiteral("DELETE FROM HHORAS"));
        const struct {
            const char* option;
            int type;
        } cases[] = {{"optTipo0", vt::chart::ChartType::Bar3d},
                     {"optTipo2", vt::chart::ChartType::Pie2d},
                     {"optTipo3", vt::chart::ChartType::Area3d},
                     {"optTipo1", vt::chart::ChartType::Bar2d}};
        Chart* chart = chartIn(window);
        for (const auto& c : cases) {
            press(control<QRadioButton>(window, c.option));
            QCOMPARE(chart->chartType(), c.type);
            QCOMPARE(gridOf(window), grid);
            QVERIFY(!chart->seriesMarkerShown(1));
            QVERIFY(!chart->seriesMarkerShown(2));
        }
    }

    void copyPutsTheChartOnTheClipboard() {
        QWidget* window = chartOf(vt::data::kCampoActividad, vt::data::chartQuery());
        auto* copiar = control<QPushButton>(window, "cmdCopiar");
        QCOMPARE(copiar->text(), QStringLiteral("Copiar"));
        QCOMPARE(copiar->toolTip(),
                 QStringLiteral("Copiar la gráfica para pegarla en Excel, Word, etc."));
        QGuiApplication::clipboard()->clear();
        press(copiar);
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), chartIn(window)->size());
    }

    // "Cerrar" and Esc unload the window; the next hand-off loads it afresh.
    void closeAndEscUnloadTheWindow() {
        for (const bool byEsc : {false, true}) {
            QWidget* window = chartOf(vt::data::kCampoActividad, vt::data::chartQuery());
            QCOMPARE(control<QPushButton>(window, "cmdClose")->text(), QStringLiteral("Cerrar"));
            consoles::activate(static_cast<vt::forms::Form*>(window));
            if (byEsc)
                QTest::keyClick(control<QRadioButton>(window, "optTipo1"), Qt::Key_Escape);
            else
                press(control<QPushButton>(window, "cmdClose"));
            QVERIFY(!DefaultInstance<frmEstadisticasSuperUsuario>::isLoaded());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The bottom line follows the bottom right corner and the chart fills
    // the rest, also to negative places in a very small window, where the
    // chart keeps its last size.
    void resizeLaysTheControlsOut_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize(twips(6675), twips(5190));
        QTest::newRow("larger") << QSize(900, 640);
        QTest::newRow("tiny") << QSize(30, 24);
    }
    void resizeLaysTheControlsOut() {
        QFETCH(QSize, size);
        QWidget* window = chartOf(vt::data::kCampoActividad, vt::data::chartQuery());
        window->resize(700, 500);
        const QRect before = chartIn(window)->geometry();
        window->resize(size);
        QCOMPARE(window->size(), size);
        const int w = size.width() * 15;
        const int h = size.height() * 15;
        const struct {
            const char* name;
            int width, height, k;
        } bottom[] = {{"cmdClose", 720, 300, 180},   {"cmdCopiar", 720, 300, 1080},
                      {"optTipo0", 1000, 255, 5520}, {"optTipo1", 1000, 255, 4320},
                      {"optTipo2", 1000, 255, 3120}, {"optTipo3", 885, 255, 1920}};
        for (const auto& c : bottom) {
            // An option may be wider than designed, to show its caption
            // whole, but never reaches into the control before it.
            QWidget* moved = control(window, c.name);
            const int width = moved->width() == twips(c.width) ? c.width : moved->width() * 15;
            QVERIFY(width >= c.width - 14);
            QVERIFY(width <= 1200);
            QCOMPARE(moved->geometry(), QRect(twips(w - (width + c.k)), twips(h - (c.height + 180)),
                                              twips(width), twips(c.height)));
        }
        const int top = h - (255 + 180);
        const QRect expected =
            (w - 420 < 0 || top - 420 < 0)
                ? before
                : QRect(twips(180), twips(360), twips(w - 420), twips(top - 420));
        QCOMPARE(chartIn(window)->geometry(), expected);
        if (size.width() < 100) QVERIFY(control(window, "optTipo0")->x() < 0);
    }

    void keyboardAndPicture() {
        QWidget* window = chartOf(vt::data::kCampoActividad, vt::data::chartQuery());
        VT_VERIFY_KEYBOARD_ACCESS(window);
        namespace kb = vt::test::keyboard;
        QCOMPARE(kb::tabWalk(window, control(window, "optTipo1"), 10).join(QLatin1Char(' ')),
                 QStringLiteral("optTipo1 cmdCopiar cmdClose"));
        const QString dir = QStringLiteral(VT_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(QDir(dir).filePath("frmEstadisticas.png")));
    }
};

VT_TEST_MAIN(TestFrmEstadisticas)
#include "tst_frmEstadisticas.moc"
