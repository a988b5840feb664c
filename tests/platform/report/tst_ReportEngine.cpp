#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>
#include <stdexcept>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/report/DataReport.h"
#include "platform/report/ReportDialogs.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRender.h"
#include "support/PdfReader.h"
#include "support/TestSupport.h"

using namespace vt::report;
using vt::test::Boxes;

namespace {

// People (level 0: "Nombre") and their blocks (level 1: "Horas"), held in
// memory.
struct Persona {
    QString nombre;
    QList<double> horas;
};

class Personas : public ReportData {
  public:
    explicit Personas(QList<Persona> personas) : personas_(std::move(personas)) {
        for (int p = 0; p < personas_.size(); ++p) {
            top_.push_back(p);
            std::vector<int> owned;
            for (double h : personas_[p].horas) {
                owned.push_back(int(horas_.size()));
                horas_.push_back(h);
            }
            children_.push_back(owned);
        }
    }
    int levelCount() const override { return 2; }
    int fieldIndex(int level, const QString& name) const override {
        const QString wanted = level == 0 ? QStringLiteral("nombre") : QStringLiteral("horas");
        return name.compare(wanted, Qt::CaseInsensitive) == 0 ? 0 : -1;
    }
    QVariant value(int level, int row, int) const override {
        if (level == 0) return personas_[row].nombre;
        return horas_[size_t(row)];
    }
    std::span<const int> topRows() const override { return top_; }
    std::span<const int> children(int level, int row) const override {
        if (level != 0) return {};
        return children_[size_t(row)];
    }

  private:
    QList<Persona> personas_;
    std::vector<int> top_;
    std::vector<std::vector<int>> children_;
    std::vector<double> horas_;
};

const ReportFont kTitulo{QStringLiteral("Arial Black"), 12, true, false};
const ReportFont kTahoma{QStringLiteral("Tahoma"), 9.75, true, true};

// Page header 500, page footer 300: the body runs from 1220 to 14820.
// Person header 400, block 1000, person footer 400.
ReportDesign diseno() {
    ReportDesign d;
    d.caption = QStringLiteral("Informe de prueba");
    d.reportHeader = {
        QStringLiteral("Encabezado"),
        300,
        {label(QStringLiteral("lblPortada"), QStringLiteral("PORTADA"), 0, 0, 3000, 250)}};
    QImage icono(32, 32, QImage::Format_ARGB32);
    icono.fill(Qt::red);
    d.pageHeader = {QStringLiteral("Pagina"),
                    500,
                    {label(QStringLiteral("lblTitulo"), QStringLiteral("TÍTULO DEL INFORME"), 2000,
                           50, 5000, 300, kTitulo, Align::Center),
                     picture(QStringLiteral("imgIcono"), icono, 100, 20, 585, 435),
                     line(QStringLiteral("linPagina"), 0, 480, 9360)}};
    d.groupHeaders = {
        {QStringLiteral("Persona_Header"),
         400,
         {label(QStringLiteral("lblPersona"), QStringLiteral("PERSONA:"), 0, 0, 1200, 300, kTahoma),
          field(QStringLiteral("txtNombre"), QStringLiteral("NOMBRE"), 1300, 0, 4000, 300,
                kTahoma)}}};
    d.detail = {QStringLiteral("Bloque_Detail"),
                1000,
                {label(QStringLiteral("lblHoras"), QStringLiteral("Horas:"), 0, 100, 800, 240),
                 field(QStringLiteral("txtHoras"), QStringLiteral("Horas"), 900, 100, 800, 240)}};
    d.groupFooters = {
        {QStringLiteral("Persona_Footer"),
         400,
         {filledRectangle(QStringLiteral("shpFondo"), 0, 0, 9360, 390, QColor(224, 224, 224)),
          label(QStringLiteral("lblTotal"), QStringLiteral("Total:"), 5000, 50, 1000, 300, kTahoma),
          sum(QStringLiteral("fnTotal"), QStringLiteral("horas"), 6500, 50, 1500, 300, kTahoma)}}};
    d.pageFooter = {
        QStringLiteral("Pie"),
        300,
        {label(QStringLiteral("lblFecha"), QStringLiteral("Fecha: %D"), 0, 20, 4000, 240),
         label(QStringLiteral("lblPaginas"), QStringLiteral("Página %p de %P"), 6000, 20, 2000,
               240)}};
    d.reportFooter = {
        QStringLiteral("Final"),
        300,
        {label(QStringLiteral("lblFin"), QStringLiteral("FIN"), 0, 0, 1000, 240),
         sum(QStringLiteral("fnGeneral"), QStringLiteral("Horas"), 6500, 0, 1500, 240)}};
    return d;
}

const LayoutOptions kHoy{QDate(2026, 12, 19)};

QList<double> bloques(int n, double horas = 1) {
    return QList<double>(n, horas);
}

// Tops of the items a control printed, page by page, as "page:top".
QStringList tops(const Document& doc, const QString& control) {
    QStringList result;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        for (const PageItem* item : doc.itemsOf(p, control))
            result << QStringLiteral("%1:%2").arg(p + 1).arg(item->rect.top());
    return result;
}

QStringList textsOf(const Document& doc, const QString& control) {
    QStringList result;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        for (const PageItem* item : doc.itemsOf(p, control)) result << item->text;
    return result;
}

// A report over fixed rows, counting its start and end.
class InformePrueba : public DataReport {
  public:
    InformePrueba() : DataReport(diseno()) { setObjectName(QStringLiteral("InformePrueba")); }
    static inline QList<Persona> personas;
    static inline bool falla = false;
    static inline int inicios = 0;
    static inline int finales = 0;

  protected:
    void DataReport_Initialize() override { ++inicios; }
    void DataReport_Terminate() override { ++finales; }
    std::shared_ptr<const ReportData> dataSource() override {
        if (falla)
            throw vt::db::RuntimeError(vt::db::ErrorNumber::DatabaseError,
                                       QStringLiteral("no such table: HORAS"));
        return std::make_shared<Personas>(personas);
    }
};

using Instancia = vt::forms::DefaultInstance<InformePrueba>;

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    void init() {
        Boxes::clear();
        InformePrueba::personas.clear();
        InformePrueba::falla = false;
        InformePrueba::inicios = InformePrueba::finales = 0;
    }
    void cleanup() {
        Instancia::unload();
        flushDeletes();
        ReportDialogs::setFileHandler({});
        ReportDialogs::setPrintHandler({});
        VT_CHECK_NO_UNEXPECTED_BOXES();
    }

    // Bands in the order of the data, at their twip positions: report
    // header before the page header, a group without rows printing its
    // header and footer only, sums per group and over the report.
    void bandsInOrderAtTheirPositions() {
        const Document doc = layOut(diseno(), Personas({{"Ana", {2.5, 4}}, {"Bruno", {}}}), kHoy);
        QCOMPARE(doc.pages.size(), size_t(1));
        QCOMPARE(doc.paperWidth, 12240);
        QCOMPARE(doc.paperHeight, 15840);
        QCOMPARE(
            doc.texts(0),
            (QStringList{"PORTADA", "TÍTULO DEL INFORME", "PERSONA:", "Ana", "Horas:", "2,5",
                         "Horas:", "4", "Total:", "6,5", "PERSONA:", "Bruno", "Total:", "", "FIN",
                         "6,5", "Fecha: " + longDate(QDate(2026, 12, 19)), "Página 1 de 1"}));
        // Left margin 1440, top margin 720; the report header (300) comes first.
        QCOMPARE(tops(doc, "lblPortada"), QStringList{"1:720"});
        QCOMPARE(tops(doc, "lblTitulo"), QStringList{"1:1070"});
        QCOMPARE(tops(doc, "txtNombre"), (QStringList{"1:1520", "1:4320"}));
        QCOMPARE(tops(doc, "txtHoras"), (QStringList{"1:2020", "1:3020"}));
        QCOMPARE(tops(doc, "lblTotal"), (QStringList{"1:3970", "1:4770"}));
        QCOMPARE(tops(doc, "lblFin"), QStringList{"1:5120"});
        // The page footer sits on the bottom margin.
        QCOMPARE(tops(doc, "lblPaginas"), QStringList{"1:14840"});

        const PageItem& titulo = *doc.itemsOf(0, "lblTitulo").front();
        QCOMPARE(titulo.rect, QRect(1440 + 2000, 1070, 5000, 300));
        QCOMPARE(titulo.font, kTitulo);
        QCOMPARE(titulo.align, Align::Center);
        const PageItem& fondo = *doc.itemsOf(0, "shpFondo").front();
        QCOMPARE(fondo.kind, PageItem::Kind::Rectangle);
        QVERIFY(fondo.opaque);
        QCOMPARE(fondo.backColor, QColor(224, 224, 224));
        QCOMPARE(doc.itemsOf(0, "linPagina").front()->rect, QRect(1440, 1500, 9360, 0));
        QCOMPARE(doc.itemsOf(0, "imgIcono").front()->picture.size(), QSize(32, 32));
        // Controls without a face of their own take the report's.
        QCOMPARE(doc.itemsOf(0, "txtHoras").front()->font, ReportFont());
    }

    // Bands that do not fit start a new page, with the page header and
    // footer on every page and the page codes counting the pages; the
    // report header prints on the first page only.
    void pagesBreakBetweenBands() {
        // Ana: header 1520..1920, 13 blocks to 14920 > 14820: the 13th
        // block goes to page 2.
        const Document doc = layOut(diseno(), Personas({{"Ana", bloques(13)}}), kHoy);
        QCOMPARE(doc.pages.size(), size_t(2));
        QCOMPARE(textsOf(doc, "lblPaginas"), (QStringList{"Página 1 de 2", "Página 2 de 2"}));
        QCOMPARE(tops(doc, "lblTitulo"), (QStringList{"1:1070", "2:770"}));
        QCOMPARE(tops(doc, "lblPortada").size(), 1);
        const QStringList horas = tops(doc, "txtHoras");
        QCOMPARE(horas.size(), 13);
        QCOMPARE(horas[11], QStringLiteral("1:13020"));
        QCOMPARE(horas[12], QStringLiteral("2:1320"));
        QCOMPARE(textsOf(doc, "fnTotal"), QStringList{"13"});
        for (int p = 0; p < 2; ++p)
            for (const PageItem& item : doc.pages[size_t(p)].items)
                if (item.section != QLatin1String("Pie"))
                    QVERIFY2(item.rect.bottom() < 14840, qPrintable(item.control));
    }

    // A group header that fits at the foot of a page but leaves no room for
    // its first block moves to the next page with it.
    void groupHeaderKeepsWithItsFirstBand() {
        // Ana ends at 1520 + 400 + 12 * 1000 + 400 = 14320; Bruno's header
        // would end at 14720 < 14820, his first block would not fit.
        const Document doc =
            layOut(diseno(), Personas({{"Ana", bloques(12)}, {"Bruno", bloques(1)}}), kHoy);
        QCOMPARE(tops(doc, "txtNombre"), (QStringList{"1:1520", "2:1220"}));
        QCOMPARE(tops(doc, "txtHoras").last(), QStringLiteral("2:1720"));
        // A header whose group holds no rows keeps with its footer: with
        // room for both they stay, without it both move.
        const Document queda =
            layOut(diseno(), Personas({{"Ana", bloques(11)}, {"Bruno", {}}}), kHoy);
        QCOMPARE(tops(queda, "txtNombre"), (QStringList{"1:1520", "1:13320"}));
        QCOMPARE(tops(queda, "lblTotal").last(), QStringLiteral("1:13770"));
        const Document pasa =
            layOut(diseno(), Personas({{"Ana", bloques(12)}, {"Bruno", {}}}), kHoy);
        QCOMPARE(tops(pasa, "txtNombre"), (QStringList{"1:1520", "2:1220"}));
        QCOMPARE(tops(pasa, "lblTotal").last(), QStringLiteral("2:1670"));
    }

    void unknownFieldFailsTheLayout() {
        ReportDesign d = diseno();
        d.detail.controls.push_back(
            field(QStringLiteral("txtOtro"), QStringLiteral("Minutos"), 0, 0, 100, 100));
        try {
            layOut(d, Personas({{"Ana", {1}}}), kHoy);
            QFAIL("no error");
        } catch (const vt::db::RuntimeError& error) {
            QCOMPARE(error.number(), vt::db::ErrorNumber::FieldNotFound);
            QVERIFY(error.description().contains(QLatin1String("Minutos")));
        }
    }

    // The PDF holds the pages' texts and embeds the designed faces' stand-ins,
    // never a fallback face.
    void pdfHoldsThePagesInTheirFaces() {
        const QString path = dir_.filePath("motor.pdf");
        writePdf(layOut(diseno(), Personas({{"Ana", bloques(13, 2)}, {"Bruno", {3}}}), kHoy), path);
        const QStringList pages = vt::test::pdfPages(path);
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY(pages[p].contains(QStringLiteral("TÍTULO DEL INFORME")));
            QVERIFY(pages[p].contains(QStringLiteral("Página %1 de 2").arg(p + 1)));
        }
        QVERIFY(pages[0].contains(QLatin1String("PORTADA")));
        QVERIFY(!pages[1].contains(QLatin1String("PORTADA")));
        QVERIFY(pages[1].contains(QLatin1String("26")));  // Ana's total
        QVERIFY(pages[1].contains(QLatin1String("Bruno")));
        const QStringList fonts = vt::test::pdfFonts(path);
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans")), qPrintable(fonts.join(',')));
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans-Bold")), qPrintable(fonts.join(',')));
        QVERIFY2(fonts.contains(QLatin1String("WineTahomaBold")), qPrintable(fonts.join(',')));
        for (const QString& face : fonts)
            QVERIFY2(face.startsWith(QLatin1String("Liberation")) ||
                         face.startsWith(QLatin1String("WineTahoma")),
                     qPrintable(face));
    }

    // A field wider than its box is cut at the box's side; a label (its
    // codes may print longer than designed) runs on.
    void fieldsAreCutLabelsRunOn() {
        ReportDesign d;
        d.groupHeaders = {
            {QStringLiteral("Persona"),
             300,
             {field(QStringLiteral("txtNombre"), QStringLiteral("Nombre"), 0, 0, 600, 240)}}};
        d.groupFooters = {{QStringLiteral("Fin"), 0, {}}};
        d.detail = {QStringLiteral("Detalle"),
                    300,
                    {label(QStringLiteral("lblLargo"), QStringLiteral("WWWWWWWWWWWWWWWW"), 0, 0,
                           600, 240)}};
        const Document doc = layOut(d, Personas(QList<Persona>{{"WWWWWWWWWWWWWWWW", {1.0}}}), kHoy);
        // One pixel per 15 twips, as on the screen.
        QImage image(doc.paperWidth / 15, doc.paperHeight / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        paintPage(painter, doc.pages[0]);
        painter.end();
        auto inkBeyondBox = [&](const PageItem& item) {
            const int right = (item.rect.left() + item.rect.width()) / 15 + 2;
            for (int y = item.rect.top() / 15; y < (item.rect.top() + 240) / 15; ++y)
                for (int x = right; x < right + 40; ++x)
                    if (qGray(image.pixel(x, y)) < 128) return true;
            return false;
        };
        QVERIFY(!inkBeyondBox(*doc.itemsOf(0, "txtNombre").front()));
        QVERIFY(inkBeyondBox(*doc.itemsOf(0, "lblLargo").front()));
    }

    // A text takes the width of its stand-in face, as the designs expect of
    // the face they name.
    void facesResolveToTheirStandIns() {
        for (const auto& [family, expected] :
             std::map<QString, QString>{{"Arial", "Liberation Sans"},
                                        {"Tahoma", "Tahoma"},
                                        {"Arial Black", "Liberation Sans"}})
            QCOMPARE(QFontInfo(fontOf({family, 12, true, false})).family(), expected);
    }

    // The window: pages in the preview, page moves, zoom, export and print
    // from its toolbar; showing it again keeps the pages it read.
    void windowShowsPrintsAndExports() {
        InformePrueba::personas = {{"Ana", bloques(13)}};
        Instancia::get().Show();
        InformePrueba& informe = *Instancia::peek();
        QCOMPARE(informe.windowTitle(), QStringLiteral("Informe de prueba"));
        QCOMPARE(informe.document().pages.size(), size_t(2));
        auto* tbr = informe.findChild<vt::forms::Toolbar*>("tbrInforme");
        auto* pagina = informe.findChild<QLabel*>("lblPagina");
        QVERIFY(tbr && pagina);
        QCOMPARE(pagina->text(), QStringLiteral("Página 1 de 2"));
        tbr->clickButton("siguiente");
        QCOMPARE(informe.currentPage(), 2);
        QCOMPARE(pagina->text(), QStringLiteral("Página 2 de 2"));
        tbr->clickButton("primera");
        QCOMPARE(informe.currentPage(), 1);

        auto* zoom = informe.findChild<QComboBox*>("cboZoom");
        zoom->setCurrentIndex(zoom->findText("200%"));
        QCOMPARE(informe.zoomPercent(), 200);
        tbr->clickButton("alejar");
        QCOMPARE(informe.zoomPercent(), 160);
        QCOMPARE(zoom->currentIndex(), -1);  // no entry of the list is 160%
        tbr->clickButton("acercar");
        QCOMPARE(zoom->currentText(), QStringLiteral("200%"));
        zoom->setCurrentIndex(zoom->findText("Ancho de página"));
        // The page's width fills the view, less a small margin.
        auto* vista = informe.findChild<ReportPreview*>("pvwInforme");
        const int ancho = vista->widget()->width();
        QVERIFY2(ancho <= vista->viewport()->width() && ancho > vista->viewport()->width() - 60,
                 qPrintable(QStringLiteral("%1 / %2").arg(ancho).arg(vista->viewport()->width())));

        // It shows the page: ink on white paper.
        const QImage hoja = vista->widget()->grab().toImage();
        int tinta = 0;
        for (int y = 0; y < hoja.height(); y += 2)
            for (int x = 0; x < hoja.width(); x += 2) tinta += qGray(hoja.pixel(x, y)) < 100;
        QVERIFY(tinta > 100);
        QCOMPARE(hoja.pixel(2, 2), qRgb(255, 255, 255));

        const QString exportado = dir_.filePath("exportado");
        QString sugerido;
        ReportDialogs::setFileHandler([&](const QString& s) {
            sugerido = s;
            return exportado;
        });
        tbr->clickButton("exportar");
        QVERIFY(sugerido.endsWith(QLatin1String("Informe de prueba.pdf")));
        QCOMPARE(vt::test::pdfPages(exportado + ".pdf").size(), 2);

        // The printer: its page range is honoured.
        const QString impreso = dir_.filePath("impreso.pdf");
        ReportDialogs::setPrintHandler([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(impreso);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 2);
            return true;
        });
        tbr->clickButton("imprimir");
        const QStringList impresas = vt::test::pdfPages(impreso);
        QCOMPARE(impresas.size(), 1);
        QVERIFY2(impresas[0].contains(QStringLiteral("Página 2 de 2")), qPrintable(impresas[0]));
        // Cancelled dialogs do nothing.
        QFile::remove(impreso);
        ReportDialogs::setPrintHandler([](QPrinter&) { return false; });
        ReportDialogs::setFileHandler([](const QString&) { return QString(); });
        tbr->clickButton("imprimir");
        tbr->clickButton("exportar");
        QVERIFY(!QFile::exists(impreso));

        // Shown again while open: same window, same pages, no new start.
        InformePrueba::personas = {{"Bruno", {1}}};
        Instancia::get().Show();
        QCOMPARE(Instancia::peek(), &informe);
        QCOMPARE(informe.document().pages.size(), size_t(2));
        QCOMPARE(InformePrueba::inicios, 1);
        QCOMPARE(InformePrueba::finales, 0);
        informe.close();
        flushDeletes();
        QCOMPARE(InformePrueba::finales, 1);
        QVERIFY(!Instancia::isLoaded());
        QVERIFY(Boxes::shown().isEmpty());
    }

    // A start that fails shows the error's description and leaves no
    // window open; its end still runs.
    void failedStartShowsTheErrorAndOpensNothing() {
        InformePrueba::falla = true;
        Boxes::answer(vt::forms::Msg::OK);
        Instancia::get().Show();
        flushDeletes();
        QVERIFY(!Instancia::isLoaded());
        QCOMPARE(Boxes::shown().size(), 1);
        QCOMPARE(Boxes::shown()[0].text, QStringLiteral("no such table: HORAS"));
        QCOMPARE(InformePrueba::finales, 1);
        // A later start works.
        InformePrueba::falla = false;
        InformePrueba::personas = {{"Ana", {1}}};
        Instancia::get().Show();
        QVERIFY(Instancia::isLoaded());
        QCOMPARE(Instancia::peek()->document().pages.size(), size_t(1));
    }

    // A failing export reports, and the window goes on.
    void exportToAnUnwritablePlaceReports() {
        InformePrueba::personas = {{"Ana", {1}}};
        Instancia::get().Show();
        ReportDialogs::setFileHandler(
            [](const QString&) { return QStringLiteral("/nonexistent/folder/x.pdf"); });
        Boxes::answer(vt::forms::Msg::OK);
        Instancia::peek()->findChild<vt::forms::Toolbar*>("tbrInforme")->clickButton("exportar");
        QCOMPARE(Boxes::shown().size(), 1);
        QVERIFY(Boxes::shown()[0].text.contains(QLatin1String("/nonexistent/folder/x.pdf")));
        QVERIFY(Instancia::isLoaded());
    }
};

VT_TEST_MAIN(TestReportEngine)
#include "tst_ReportEngine.moc"
