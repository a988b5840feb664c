/*
 * Runs a report window from its toolbar to the printed page. The constructor only builds the
 * widgets; Form_Load fetches the rows, lays them out into document_ and hands that to the preview.
 * From then on the preview, the printer and the PDF export all work from that same document, so
 * they show the same pages and the data is not read again. The toolbar's keys are dispatched in
 * tbrInforme_ButtonClick, and started_ keeps printing and exporting from its buttons idle until a
 * load has succeeded.
 */
#include "platform/report/DataReport.h"

#include <QDir>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/forms/Fonts.h"
#include "platform/forms/Guard.h"
#include "platform/report/ReportDialogs.h"
#include "platform/report/ReportRender.h"

namespace vt::report {

namespace {

// The key must match a comparison in tbrInforme_ButtonClick, or the button does nothing. Captions
// and tool tips are UTF-8 and may hold accents; keys are read as Latin-1.
struct Boton {
    const char* key;
    const char* caption;
    const char* toolTip;
    QStyle::StandardPixmap picture;
};

// The report window's toolbar, in order; the zoom list and the page number
// follow the buttons.
const Boton kBotones[] = {
    {"imprimir", "Imprimir", "Imprimir el informe", QStyle::SP_DialogSaveButton},
    {"exportar", "Exportar", "Guardar el informe como PDF", QStyle::SP_DriveFDIcon},
    {"primera", "Primera", "Primera página", QStyle::SP_MediaSkipBackward},
    {"anterior", "Anterior", "Página anterior", QStyle::SP_MediaSeekBackward},
    {"siguiente", "Siguiente", "Página siguiente", QStyle::SP_MediaSeekForward},
    {"ultima", "Última", "Última página", QStyle::SP_MediaSkipForward},
    {"alejar", "Alejar", "Reducir", QStyle::SP_ArrowDown},
    {"acercar", "Acercar", "Ampliar", QStyle::SP_ArrowUp},
};

// Entries of the zoom list: text and percent (0: fit the page, -1: fit its width).
struct Zoom {
    const char* text;
    // Stored as the entry's item data, which cboZoom_Change reads back and the toolbar's zoom
    // buttons search.
    int percent;
};
const Zoom kZooms[] = {{"Página completa", 0}, {"Ancho de página", -1}, {"50%", 50},  {"75%", 75},
                       {"100%", 100},          {"150%", 150},           {"200%", 200}};
// An index into kZooms, so it has to follow when entries are added or reordered before it.
constexpr int kZoomInicial = 1;  // the page's width fills the window
constexpr double kPasoZoom = 1.25;

}  // namespace

DataReport::DataReport(ReportDesign design) : design_(std::move(design)) {
    vt::forms::installFonts();
    setWindowTitle(design_.caption);
    buildWindow();
}

DataReport::~DataReport() = default;

// Called once from the constructor, before there is any document. The starting width is the
// paper's in pixels plus 120, held to 980: a paperWidth of 11906 gives 793 + 120 = 913, while
// 15840 would give 1176 and is cut to 980.
void DataReport::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbrInforme_ = new vt::forms::Toolbar(this);
    tbrInforme_->setObjectName(QStringLiteral("tbrInforme"));
    tbrInforme_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Boton& b : kBotones) {
        QToolButton* button = tbrInforme_->addButton(
            QLatin1String(b.key), QString::fromUtf8(b.caption), QString::fromUtf8(b.toolTip));
        button->setIcon(style()->standardIcon(b.picture));
    }
    tbrInforme_->addSeparator_();
    cboZoom_ = new QComboBox(tbrInforme_);
    cboZoom_->setObjectName(QStringLiteral("cboZoom"));
    cboZoom_->setAccessibleName(QStringLiteral("Zoom"));
    for (const Zoom& z : kZooms) cboZoom_->addItem(QString::fromUtf8(z.text), z.percent);
    tbrInforme_->addWidget(cboZoom_);
    lblPagina_ = new QLabel(tbrInforme_);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    lblPagina_->setContentsMargins(12, 0, 12, 0);
    tbrInforme_->addWidget(lblPagina_);
    layout->addWidget(tbrInforme_);

    pvwInforme_ = new ReportPreview(this);
    pvwInforme_->setObjectName(QStringLiteral("pvwInforme"));
    layout->addWidget(pvwInforme_, 1);
    connect(pvwInforme_, &ReportPreview::pageChanged, this, [this] { mostrarPagina(); });
    vt::forms::connectGuarded(tbrInforme_, &vt::forms::Toolbar::ButtonClick, this,
                              [this](const QString& key) { tbrInforme_ButtonClick(key); });
    // Selected before the signal is connected, so that no zoom is applied yet; Form_Load applies
    // it once there are pages.
    cboZoom_->setCurrentIndex(kZoomInicial);
    vt::forms::connectGuarded(cboZoom_, &QComboBox::currentIndexChanged, this,
                              [this] { cboZoom_Change(); });

    // Wide enough for the page at its real size.
    resize(std::min(980, design_.paperWidth / 15 + 120), 760);
    centerOnScreen();
}

// Everything that can fail in fetching and laying out the rows happens before the preview is
// touched, so the preview receives only a complete document.
void DataReport::Form_Load() {
    try {
        DataReport_Initialize();
        const std::shared_ptr<const ReportData> data = dataSource();
        document_ = layOut(design_, *data);
        // Set last, so a failure in any step above leaves printing and exporting off.
        started_ = true;
    } catch (...) {
        // Drops any pages before unloading, then rethrows the same exception so the caller learns
        // why the window did not open.
        document_ = Document();
        Unload();
        throw;
    }
    // The preview gets the address of the member, not of a local, so the document is still there
    // after this method returns.
    pvwInforme_->setDocument(&document_);
    // The list's selection has not changed, so no signal comes; the zoom chosen in buildWindow is
    // applied by hand.
    cboZoom_Change();
    mostrarPagina();
}

// Leaves cancel as it came, so a report does not itself refuse to close.
void DataReport::Form_Unload(bool& cancel) {
    (void)cancel;
    DataReport_Terminate();
}

void DataReport::tbrInforme_ButtonClick(const QString& key) {
    const int pages = pvwInforme_->pageCount();
    const int page = pvwInforme_->currentPage();
    if (key == QLatin1String("imprimir")) {
        PrintReport();
    } else if (key == QLatin1String("exportar")) {
        exportar();
    } else if (key == QLatin1String("primera")) {
        pvwInforme_->setCurrentPage(1);
    } else if (key == QLatin1String("anterior")) {
        // Held at the first page: from page 1, max(1, 0) stays at 1. The next-page branch is held
        // at the last in the same way.
        pvwInforme_->setCurrentPage(std::max(1, page - 1));
    } else if (key == QLatin1String("siguiente")) {
        pvwInforme_->setCurrentPage(std::min(pages, page + 1));
    } else if (key == QLatin1String("ultima")) {
        pvwInforme_->setCurrentPage(pages);
    } else if (key == QLatin1String("acercar") || key == QLatin1String("alejar")) {
        if (key == QLatin1String("acercar"))
            pvwInforme_->zoomIn(kPasoZoom);
        else
            pvwInforme_->zoomOut(kPasoZoom);
        // The list showed a zoom that no longer holds.
        const QSignalBlocker quiet(cboZoom_);
        // A zoom such as 125 percent is not in the list, so findData gives -1 and the list shows
        // no selection. With signals on, cboZoom_Change would then read the missing data as 0 and
        // fit the whole page, undoing the zoom.
        cboZoom_->setCurrentIndex(cboZoom_->findData(zoomPercent()));
    }
    mostrarPagina();
}

// The sign chooses the mode: 0 fits the page, a negative value fits the width, and a positive one
// is a percentage, so 150 becomes a factor of 1.5.
void DataReport::cboZoom_Change() {
    const int percent = cboZoom_->currentData().toInt();
    if (percent == 0) {
        pvwInforme_->fitInView();
    } else if (percent < 0) {
        pvwInforme_->fitToWidth();
    } else {
        pvwInforme_->setZoomFactor(percent / 100.0);
    }
}

// Both numbers are raised to at least 1, so an empty document reads "Página 1 de 1" instead of
// showing zeros.
void DataReport::mostrarPagina() {
    lblPagina_->setText(QStringLiteral("Página %1 de %2")
                            .arg(std::max(1, pvwInforme_->currentPage()))
                            .arg(std::max<size_t>(1, document_.pages.size())));
}

int DataReport::currentPage() const {
    return pvwInforme_->currentPage();
}

int DataReport::zoomPercent() const {
    // Rounded because fitting to the window can give any factor: 0.667 reads as 67.
    return qRound(pvwInforme_->zoomFactor() * 100);
}

void DataReport::PrintReport() {
    if (!started_) return;
    QPrinter printer;
    printer.setDocName(design_.caption);
    // Gives the dialog the report's real page span, with all pages preselected on the next line.
    printer.setFromTo(1, int(document_.pages.size()));
    printer.setPrintRange(QPrinter::AllPages);
    if (!ReportDialogs::choosePrinter(this, printer)) return;
    printDocument(document_, printer);
}

void DataReport::exportar() {
    if (!started_) return;
    // A "/" in the caption would be taken as a folder, so "A/B" is suggested as "A-B.pdf" in the
    // home folder.
    const QString suggested =
        QDir::home().filePath(QString(design_.caption).replace(QLatin1Char('/'), QLatin1Char('-')) +
                              QStringLiteral(".pdf"));
    QString path = ReportDialogs::exportFileName(this, suggested);
    if (path.isEmpty()) return;
    // The test ignores case, so "x.PDF" is kept, while "x" becomes "x.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    ExportReport(path);
}

// Asks nothing and uses the path exactly as given; the extension is completed in exportar.
void DataReport::ExportReport(const QString& path) {
    writePdf(document_, path);
}

}  // namespace vt::report
