#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "../consoles/ConsoleFixture.h"
#include "consoles/ConsoleBase.h"
#include "output/dteRRHH.h"
#include "output/dtrPresupuestoJefeArea.h"
#include "output/dtrPresupuestoSuperUsuario.h"
#include "output/dtrReporteMesActualArea.h"
#include "output/dtrReporteMesActualGeneral.h"
#include "output/dtrReporteMesActualUsuario.h"
#include "platform/db/Connection.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/ReportDialogs.h"
#include "session/Session.h"
#include "support/Controls.h"
#include "support/PdfReader.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::test::consoles;
using vt::consoles::ConsoleBase;
using vt::report::Document;
using vt::report::PageItem;
using vt::test::Boxes;
using vt::test::TestDatabase;
using Rol = ConsoleBase::Rol;
using vt::forms::DataGrid;
using vt::forms::Toolbar;
using vt::test::control;
namespace rows = vt::test::rows;
namespace out = vt::output;

namespace {

using vt::forms::DefaultInstance;

// Ana works in two areas: 14 blocks of 2 hours in A1 "Docencia" from 1 to
// 14 November and 6 of 1,5 hours in A2 "Extension" from 3 to 8 November,
// enough to run over two pages; one more block of hers, under the activity
// "ZZ" that ACTIVIDADES does not hold, is left out everywhere. Carla has one
// block of 3 hours in A2 on 2 November. Bruno has none.
void cargarMes() {
    rows::insert(rows::Area{"A1", "Docencia"});
    rows::insert(rows::Area{"A2", "Extension"});
    rows::insert(rows::Institute{});
    rows::insert(rows::Activity{"AC1", "Clases", true});
    rows::insert(rows::Activity{"AC2", "Administracion", false});
    rows::insert(rows::Destination{"D1", "Alumnos"});
    rows::insert(rows::HourType{"T1", "Comunes", 1.0});
    rows::insert(rows::Staff{.cedula = kAna, .nombres = "Ana", .apellidos = "Perez"});
    rows::insert(rows::Staff{.cedula = kBruno, .nombres = "Bruno", .apellidos = "Gomez"});
    rows::insert(rows::Staff{.cedula = kCarla, .nombres = "Carla", .apellidos = "Ruiz"});
    for (const auto& [cedula, area] :
         {std::pair{kAna, "A1"}, {kBruno, "A1"}, {kCarla, "A1"}, {kCarla, "A2"}})
        rows::insert(rows::Contract{.cedula = cedula, .areId = area});
    for (int d = 1; d <= 14; ++d)
        rows::insert(rows::Block{.cedula = kAna,
                                 .areId = "A1",
                                 .actId = "AC1",
                                 .fecha = QDate(2026, 11, d),
                                 .semana = 44,
                                 .valorHora = 150.5,
                                 .horas = 2,
                                 .tipId = "T1"});
    for (int d = 3; d <= 8; ++d)
        rows::insert(rows::Block{.cedula = kAna,
                                 .areId = "A2",
                                 .actId = "AC2",
                                 .fecha = QDate(2026, 11, d),
                                 .semana = 44,
                                 .valorHora = 100,
                                 .horas = 1.5,
                                 .tipId = "T1"});
    rows::insert(rows::Block{.cedula = kCarla,
                             .areId = "A2",
                             .actId = "AC2",
                             .fecha = QDate(2026, 11, 2),
                             .valorHora = 80,
                             .horas = 3,
                             .tipId = "T1"});
    // Written past the foreign keys, as another program could have left it.
    if (TestDatabase::isPostgres())
        TestDatabase::exec(QStringLiteral("SET session_replication_role = replica"));
    else
        TestDatabase::exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    rows::insert(rows::Block{.cedula = kAna,
                             .areId = "A1",
                             .actId = "ZZ",
                             .fecha = QDate(2026, 11, 9),
                             .horas = 5,
                             .tipId = "T1"});
    if (TestDatabase::isPostgres())
        TestDatabase::exec(QStringLiteral("SET session_replication_role = DEFAULT"));
    else
        TestDatabase::exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}

// Texts a control printed, over every page.
QStringList textos(const Document& doc, const QString& control) {
    QStringList result;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        for (const PageItem* item : doc.itemsOf(p, control)) result << item->text;
    return result;
}

// The sections in the order they printed, with the page they are on
// ("1:Funcionarios_Header"); a run of bands of one section counts once.
QStringList bandas(const Document& doc) {
    QStringList result;
    for (int p = 0; p < int(doc.pages.size()); ++p) {
        QString last;
        for (const PageItem& item : doc.pages[size_t(p)].items) {
            if (item.section == last) continue;
            last = item.section;
            if (item.section.startsWith(QLatin1String("Encabezado_Pagina")) ||
                item.section.startsWith(QLatin1String("Pie_Pagina")))
                continue;
            result << QStringLiteral("%1:%2").arg(p + 1).arg(item.section);
        }
    }
    return result;
}

template <typename Report>
const Document& paginas() {
    Report* report = DefaultInstance<Report>::peek();
    if (!report) qFatal("the report is not open");
    return report->document();
}

// Dates of the blocks a month report printed, in order.
QStringList fechas(const Document& doc) {
    return textos(doc, "txtHorFecha");
}

QStringList dias(int desde, int hasta) {
    QStringList result;
    for (int d = desde; d <= hasta; ++d) result << QDate(2026, 11, d).toString("dd/MM/yyyy");
    return result;
}

// A PDF page's text with its runs of blanks made one.
QString plano(const QString& text) {
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

int filaDe(vt::forms::DataGrid* grid, const QString& cedula) {
    const int row = int(vt::test::column(grid, 0).indexOf(cedula));
    if (row < 0) qFatal("%s is not in the staff list", qPrintable(cedula));
    return row;
}

}  // namespace

class TestReportes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    ConsoleBase* consola(Rol rol, const QString& cedula = kAna, const QString& area = "A1") {
        logIn(QStringLiteral("usuario"), cedula, area,
              rol == Rol::SuperUsuario ? 8
              : rol == Rol::JefeArea   ? 6
                                       : 5);
        return openConsole(rol);
    }

    // Back to the console from the report just shown, once the platform has
    // finished activating the report.
    void volverA(ConsoleBase* console) {
        QCoreApplication::processEvents();
        activate(console);
    }

    void cambioA(ConsoleBase* console, const QString& cedula) {
        showTab(console, 3);
        control<DataGrid>(console, "dtgFuncionarios")
            ->clickRow(filaDe(control<DataGrid>(console, "dtgFuncionarios"), cedula));
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton("cambio");
    }

    QString exportar(vt::report::DataReport* report, const QString& name) {
        const QString path = dir_.filePath(name);
        vt::report::ReportDialogs::setFileHandler([path](const QString&) { return path; });
        report->findChild<vt::forms::Toolbar*>("tbrInforme")->clickButton("exportar");
        vt::report::ReportDialogs::setFileHandler({});
        return path;
    }

  private slots:
    void init() {
        TestDatabase::reset();
        cargarMes();
        Boxes::clear();
        vt::db::FaultInjection::disarm();
    }
    void cleanup() {
        vt::db::FaultInjection::disarm();
        VT_CHECK_NO_UNEXPECTED_BOXES();
        closeAllWindows();
    }

    // The report of all hours: every staff member, in order of cédula, with
    // their area groups, blocks in date order, the area totals and the staff
    // total; pages headed and numbered; the designed fonts in the PDF.
    void allHoursReport() {
        ConsoleBase* console = consola(Rol::SuperUsuario);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "todo");
        auto* report = DefaultInstance<out::dtrReporteMesActualGeneral>::peek();
        QVERIFY(report);
        QCOMPARE(QApplication::activeWindow(), report);
        QCOMPARE(report->windowTitle(),
                 QStringLiteral("Reporte de horas realizadas durante el mes en curso"));
        const Document& doc = report->document();
        QCOMPARE(doc.pages.size(), size_t(2));

        QCOMPARE(textos(doc, "txtFunCedula"), (QStringList{kAna, kCarla, kBruno}));
        QCOMPARE(textos(doc, "txtFunNombres"), (QStringList{"Ana", "Carla", "Bruno"}));
        QCOMPARE(textos(doc, "txtAreDescripcion"),
                 (QStringList{"Docencia", "Extension", "Extension"}));
        QCOMPARE(textos(doc, "txtSumaHoras"), (QStringList{"28", "9", "3"}));
        // Bruno has no blocks: his total prints nothing.
        QCOMPARE(textos(doc, "Función1"), (QStringList{"37", "3", ""}));
        QCOMPARE(fechas(doc), dias(1, 14) + dias(3, 8) + dias(2, 2));
        QCOMPARE(textos(doc, "txtHorHoras").count("5"), 0);
        QCOMPARE(textos(doc, "txtActDescripcion").count("Clases"), 14);

        // Ana's first group opens the first page; Bruno's header and footer
        // close the report with nothing between them.
        const QStringList impresas = bandas(doc);
        QCOMPARE(impresas.mid(0, 3),
                 (QStringList{"1:Funcionarios_Header", "1:MesActual_Grouping_Header",
                              "1:MesActual_Detail"}));
        QCOMPARE(impresas.mid(impresas.size() - 2),
                 (QStringList{"2:Funcionarios_Header", "2:Funcionarios_Footer"}));
        // The second area group starts page 2 with its first block.
        QCOMPARE(impresas.mid(3, 3),
                 (QStringList{"1:MesActual_Grouping_Footer", "2:MesActual_Grouping_Header",
                              "2:MesActual_Detail"}));

        // Page header and footer on each page, at their twip positions.
        for (int p = 0; p < 2; ++p) {
            const PageItem& titulo = *doc.itemsOf(p, "lblTitulo").front();
            QCOMPARE(titulo.text, QStringLiteral("REPORTE DE HORAS TRABAJADAS"));
            QCOMPARE(titulo.rect, QRect(1440 + 2129, 720 + 144, 5102, 360));
            QCOMPARE(titulo.font.family, QStringLiteral("Arial Black"));
            QCOMPARE(doc.itemsOf(p, "imgGrafico1").front()->rect, QRect(1440 + 800, 864, 585, 435));
            QCOMPARE(doc.itemsOf(p, "imgGrafico2").front()->rect,
                     QRect(1440 + 7937, 864, 585, 435));
            QCOMPARE(doc.itemsOf(p, "lblPagina").front()->text, QString::number(p + 1));
            QCOMPARE(doc.itemsOf(p, "lblPaginas").front()->text, QStringLiteral("2"));
            QCOMPARE(doc.itemsOf(p, "lblFechaActual").front()->text,
                     vt::report::longDate(QDate::currentDate()));
            // The page footer stands on the bottom margin: 15840 - 720 - 335.
            QCOMPARE(doc.itemsOf(p, "linPie").front()->rect.top(), 14785);
        }
        // The first staff header right under the page header, the first block
        // under the first area header.
        QCOMPARE(doc.itemsOf(0, "txtFunCedula").front()->rect, QRect(1440, 1470, 1134, 300));
        QCOMPARE(doc.itemsOf(0, "txtAreDescripcion").front()->rect,
                 QRect(1440 + 1134, 1830, 7937, 255));
        QCOMPARE(doc.itemsOf(0, "txtHorFecha").front()->rect, QRect(1440 + 650, 2235, 1134, 240));
        QCOMPARE(doc.itemsOf(0, "txtTipDescripcion").front()->rect,
                 QRect(1440 + 1310, 2585, 1900, 240));
        const PageItem& fondo = *doc.itemsOf(0, "shpFondo").front();
        QCOMPARE(fondo.backColor, QColor(224, 224, 224));
        QCOMPARE(fondo.rect.size(), QSize(9255, 567));

        const QString pdf = exportar(report, "general.pdf");
        const QStringList pages = vt::test::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY(pages[p].contains(QLatin1String("REPORTE DE HORAS TRABAJADAS")));
            QVERIFY2(
                plano(pages[p]).contains(QStringLiteral("Número de página: %1 de 2").arg(p + 1)),
                qPrintable(pages[p]));
        }
        QVERIFY(plano(pages[0]).contains(QStringLiteral("1234567 Ana Perez")));
        QVERIFY(plano(pages[0]).contains(QStringLiteral("AREA: Docencia")));
        QVERIFY(plano(pages[0]).contains(QStringLiteral("Total de horas: 28")));
        QVERIFY(plano(pages[1]).contains(
            QStringLiteral("TOTAL DE HORAS TRABAJADAS POR EL FUNCIONARIO: 37")));
        QVERIFY(plano(pages[1]).contains(QStringLiteral("7654321 Bruno Gomez")));
        const QStringList fonts = vt::test::pdfFonts(pdf);
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans")), qPrintable(fonts.join(',')));
        QVERIFY2(fonts.contains(QLatin1String("WineTahomaBold")), qPrintable(fonts.join(',')));
        for (const QString& face : fonts)
            QVERIFY2(face.startsWith(QLatin1String("Liberation")) ||
                         face.startsWith(QLatin1String("WineTahoma")),
                     qPrintable(face));
    }

    // The area report: every staff member, only the blocks of AreaActual.
    // After it has been closed, the report of all hours lists everything;
    // while it is open, the report of all hours is not touched by its query.
    void areaReportAndAllHoursBesideIt() {
        ConsoleBase* console = consola(Rol::SuperUsuario);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "area");
        const Document& area = paginas<out::dtrReporteMesActualArea>();
        QCOMPARE(area.pages.size(), size_t(2));
        QCOMPARE(textos(area, "txtFunCedula"), (QStringList{kAna, kCarla, kBruno}));
        QCOMPARE(textos(area, "txtAreDescripcion"), QStringList{"Docencia"});
        QCOMPARE(textos(area, "Función1"), (QStringList{"28", "", ""}));
        QCOMPARE(fechas(area), dias(1, 14));
        const QStringList pdfArea = vt::test::pdfPages(
            exportar(DefaultInstance<out::dtrReporteMesActualArea>::peek(), "area.pdf"));
        QCOMPARE(pdfArea.size(), 2);
        QVERIFY(plano(pdfArea[0]).contains(QStringLiteral("AREA: Docencia")));
        QVERIFY(!plano(pdfArea.join(' ')).contains(QStringLiteral("Extension")));
        QVERIFY(plano(pdfArea[1]).contains(QStringLiteral("5555555 Carla Ruiz")));
        QVERIFY(plano(pdfArea[1]).contains(QStringLiteral("Número de página: 2 de 2")));

        volverA(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "todo");
        QCOMPARE(fechas(paginas<out::dtrReporteMesActualGeneral>()).size(), 21);
        QCOMPARE(fechas(paginas<out::dtrReporteMesActualArea>()), dias(1, 14));

        DefaultInstance<out::dtrReporteMesActualGeneral>::unload();
        DefaultInstance<out::dtrReporteMesActualArea>::unload();
        vt::test::flushDeferredDeletes();
        volverA(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "todo");
        QCOMPARE(fechas(paginas<out::dtrReporteMesActualGeneral>()).size(), 21);
        QCOMPARE(textos(paginas<out::dtrReporteMesActualGeneral>(), "txtSumaHoras"),
                 (QStringList{"28", "9", "3"}));
    }

    // The per-person report prints the staff member chosen by "cambio" when
    // it starts; showing it again while open only brings it to the front.
    void personReportFollowsCambio() {
        ConsoleBase* console = consola(Rol::JefeArea);
        cambioA(console, kCarla);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "funcionario");
        auto* report = DefaultInstance<out::dtrReporteMesActualUsuario>::peek();
        QCOMPARE(textos(report->document(), "txtFunCedula"), QStringList{kCarla});
        QCOMPARE(textos(report->document(), "txtSumaHoras"), QStringList{"3"});

        volverA(console);
        cambioA(console, kAna);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "funcionario");
        QCOMPARE(DefaultInstance<out::dtrReporteMesActualUsuario>::peek(), report);
        QCOMPARE(QApplication::activeWindow(), report);
        QCOMPARE(textos(report->document(), "txtFunCedula"), QStringList{kCarla});

        report->close();
        vt::test::flushDeferredDeletes();
        volverA(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "funcionario");
        const Document& ana = paginas<out::dtrReporteMesActualUsuario>();
        QCOMPARE(textos(ana, "txtFunCedula"), QStringList{kAna});
        QCOMPARE(textos(ana, "txtAreDescripcion"), (QStringList{"Docencia", "Extension"}));
        QCOMPARE(textos(ana, "Función1"), QStringList{"37"});
        QCOMPARE(ana.pages.size(), size_t(2));
        const QStringList pdfAna = vt::test::pdfPages(
            exportar(DefaultInstance<out::dtrReporteMesActualUsuario>::peek(), "ana.pdf"));
        QCOMPARE(pdfAna.size(), 2);
        QVERIFY(plano(pdfAna[0]).contains(QStringLiteral("1234567 Ana Perez")));
        QVERIFY(plano(pdfAna[0]).contains(QStringLiteral("Número de página: 1 de 2")));
        QVERIFY(plano(pdfAna[1]).contains(QStringLiteral("Total de horas: 9")));
        QVERIFY(!plano(pdfAna.join(' ')).contains(QStringLiteral("Carla")));
        // "Todos los funcionarios del área" stays on the logged-in user's area.
        volverA(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "area");
        QCOMPARE(textos(paginas<out::dtrReporteMesActualArea>(), "txtAreDescripcion"),
                 QStringList{"Docencia"});
    }

    // The common user's "imprimir" shows the own report at once.
    void commonUserPrintsTheOwnReport() {
        ConsoleBase* console = consola(Rol::UsuarioComun, kCarla, "A2");
        control<Toolbar>(console, "tbrBarraHerramientas")->clickButton("imprimir");
        const Document& doc = paginas<out::dtrReporteMesActualUsuario>();
        QCOMPARE(textos(doc, "txtFunCedula"), QStringList{kCarla});
        QCOMPARE(fechas(doc), dias(2, 2));
        QVERIFY(Boxes::shown().isEmpty());
    }

    // A report whose query fails shows the error's description; no report
    // window opens and the console goes on.
    void failingReportShowsTheError() {
        ConsoleBase* console = consola(Rol::JefeArea);
        vt::db::FaultInjection::failStatement(1);
        Boxes::answer(vt::forms::Msg::OK);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "funcionario");
        vt::test::flushDeferredDeletes();
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].style, vt::forms::Msg::OKOnly | vt::forms::Msg::Exclamation);
        QVERIFY(!Boxes::shown()[0].text.isEmpty());
        QVERIFY(!DefaultInstance<out::dtrReporteMesActualUsuario>::isLoaded());
        volverA(console);
        control<Toolbar>(console, "tbrBarraHerramientas")->clickMenuItem("imprimir", "funcionario");
        QCOMPARE(textos(paginas<out::dtrReporteMesActualUsuario>(), "txtFunCedula"),
                 QStringList{kAna});
    }

    // The data environment reads through a connection of its own that
    // cannot write.
    void dataEnvironmentIsReadOnly() {
        auto connection = out::dteRRHH::instance().decTalvoren();
        QVERIFY(connection->readOnly());
        QVERIFY_THROWS_EXCEPTION(vt::db::RuntimeError,
                                 connection->execute(QStringLiteral("DELETE FROM HORAS")));
        QCOMPARE(TestDatabase::count(QStringLiteral("HORAS")), 22L);
    }

    // The budget reports print exactly the rows the console's grid shows
    // after "Imprimir": title on the first page, headings on every page, no
    // totals; pressing again while open keeps the report's rows.
    void budgetReportPrintsTheGrid_data() {
        QTest::addColumn<Rol>("rol");
        QTest::addColumn<int>("encabezado");
        QTest::newRow("jefe de area") << Rol::JefeArea << 420;
        QTest::newRow("super usuario") << Rol::SuperUsuario << 405;
    }
    void budgetReportPrintsTheGrid() {
        QFETCH(Rol, rol);
        QFETCH(int, encabezado);
        ConsoleBase* console = consola(rol);
        showTab(console, 5);
        vt::test::press(vt::test::control(console, "chkActividadesDocentes"));
        vt::test::press(vt::test::control(console, "cmdImprimir"));
        auto* grid = vt::test::control<vt::forms::DataGrid>(console, "dtgPresupuesto");
        vt::report::DataReport* report = nullptr;
        if (rol == Rol::JefeArea)
            report = DefaultInstance<out::dtrPresupuestoJefeArea>::peek();
        else
            report = DefaultInstance<out::dtrPresupuestoSuperUsuario>::peek();
        QVERIFY(report);
        QCOMPARE(report->windowTitle(), QStringLiteral("Presupuesto de horas trabajadas"));
        const Document& doc = report->document();
        const QStringList campos = {"txtExpr1000",       "txtExpr1001",       "txtHORMONEDA",
                                    "txtTIPDESCRIPCION", "txtDESDESCRIPCION", "txtACTDESCRIPCION"};
        auto filasInforme = [&] {
            QStringList result;
            const QStringList primera = textos(doc, campos[0]);
            for (int r = 0; r < primera.size(); ++r) {
                QStringList cells;
                for (const QString& campo : campos) cells << textos(doc, campo)[r];
                result << cells.join('|');
            }
            return result;
        };
        const QStringList filasGrilla = vt::test::gridRows(grid, 6);
        // Only Ana's teaching hours of A1 (the super user: of every area, and
        // still only hers are teaching).
        QCOMPARE(filasGrilla, QStringList{"28|4214|Pesos Uruguayos|Comunes|Alumnos|Clases"});
        QCOMPARE(filasInforme(), filasGrilla);
        QCOMPARE(doc.pages.size(), size_t(1));
        QCOMPARE(doc.itemsOf(0, "lblTitulo").front()->text, QStringLiteral("PRESUPUESTO DE HORAS"));
        QCOMPARE(doc.itemsOf(0, "lblTitulo").front()->rect, QRect(1440 + 2413, 780, 4535, 350));
        // The headings at the top of the page header, below the report
        // header (480); the rows below the page header.
        QCOMPARE(doc.itemsOf(0, "lblHORMONEDA").front()->rect, QRect(1440 + 1950, 1260, 950, 255));
        QCOMPARE(doc.itemsOf(0, "txtHORMONEDA").front()->rect.top(), 720 + 480 + encabezado + 60);
        QCOMPARE(doc.itemsOf(0, "lblFechaActual").front()->text,
                 vt::report::longDate(QDate::currentDate()));
        QVERIFY(!doc.texts(0).contains(QLatin1String("Total dólares:")));

        const QStringList pdf = vt::test::pdfPages(exportar(report, "presupuesto.pdf"));
        QCOMPARE(pdf.size(), 1);
        QVERIFY(plano(pdf[0]).contains(
            QStringLiteral("HORAS IMPORTE MONEDA TIPO DE HORAS DESTINO ACTIVIDAD")));
        QVERIFY(plano(pdf[0]).contains(
            QStringLiteral("28 4214 Pesos Uruguayos Comunes Alumnos Clases")));

        // Again while open: the grid runs again, the report keeps its rows.
        rows::insert(rows::Block{.cedula = kAna,
                                 .areId = "A1",
                                 .actId = "AC1",
                                 .fecha = QDate(2026, 11, 20),
                                 .valorHora = 10,
                                 .horas = 1,
                                 .tipId = "T1",
                                 .moneda = "Dolares"});
        volverA(console);
        vt::test::press(vt::test::control(console, "cmdImprimir"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(QApplication::activeWindow(), report);
        QCOMPARE(filasInforme(), filasGrilla);
    }

    // The super user's "Imprimir" with the area box ticked and no area
    // chosen: the message, then the report of the previous query.
    void budgetReportOfTheRefusedChoice() {
        ConsoleBase* console = consola(Rol::SuperUsuario);
        showTab(console, 5);
        vt::test::press(vt::test::control(console, "chkActividadesNoDocentes"));
        vt::test::press(vt::test::control(console, "cmdComenzar"));
        vt::test::press(vt::test::control(console, "chkActividadesNoDocentes"));
        vt::test::press(vt::test::control(console, "chkSeleccionarArea"));
        Boxes::answer(vt::forms::Msg::OK);
        vt::test::press(vt::test::control(console, "cmdImprimir"));
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, QStringLiteral("Debe seleccionar un área"));
        const Document& doc = paginas<out::dtrPresupuestoSuperUsuario>();
        QCOMPARE(textos(doc, "txtACTDESCRIPCION"), QStringList{"Administracion"});
        QCOMPARE(textos(doc, "txtExpr1000"), QStringList{"12"});
    }

    // Before any budget query has run, a refused "Imprimir" prints nothing.
    void noBudgetQueryNoReport() {
        ConsoleBase* console = consola(Rol::SuperUsuario);
        showTab(console, 5);
        vt::test::press(vt::test::control(console, "chkSeleccionarArea"));
        Boxes::answer(vt::forms::Msg::OK);
        vt::test::press(vt::test::control(console, "cmdImprimir"));
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(!DefaultInstance<out::dtrPresupuestoSuperUsuario>::isLoaded());
        QCOMPARE(QApplication::activeWindow(), console);
    }
};

VT_TEST_MAIN(TestReportes)
#include "tst_Reportes.moc"
