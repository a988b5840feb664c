/*
 * Describes the month report's page as data and feeds it from the Funcionarios member of dteRRHH.
 * diseno() fills one ReportDesign with bands, each a name, a height and a list of placed controls,
 * and the constructor hands it to DataReport. The rows take a separate path: abrirFuncionarios
 * points the member at a command and opens it, dataSource gives its contents to the report, and
 * cerrarFuncionarios closes it, so opening has to come before reading.
 */
#include "output/ReporteMesActual.h"

#include <QPainter>

#include "output/dteRRHH.h"

namespace vt::output {

namespace {

using namespace vt::report;

const ReportFont kTitulo{QStringLiteral("Arial Black"), 12, true, false};
const ReportFont kFuncionario{QStringLiteral("Arial"), 12, true, false};
const ReportFont kArea{QStringLiteral("Tahoma"), 9.75, true, true};
const ReportFont kEtiqueta{QStringLiteral("Tahoma"), 8.25, true, false};
const ReportFont kTotalArea{QStringLiteral("Tahoma"), 12, true, true};

// The 32 x 32 picture of a pie chart on both sides of the title.
QImage graficoDeTorta() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const QRectF box(2, 2, 27, 27);
    const QColor colores[] = {QColor(0, 0, 192), QColor(192, 0, 0), QColor(255, 192, 0),
                              QColor(0, 160, 0)};
    // Degrees per slice, paired by index with the colours; they add up to 360, so the pie closes
    // without gap or overlap.
    const int tramos[] = {130, 100, 80, 50};
    int inicio = 90;
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colores[i]);
        // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock, hence the
        // factor 16. The first slice starts at twelve o'clock, and the starts are 90, 220, 320 and
        // 400, the last being the same as 40.
        p.drawPie(box, inicio * 16, tramos[i] * 16);
        inicio += tramos[i];
    }
    return image;
}

}  // namespace

// Static because the constructor needs the result for its base class, before the object itself is
// built. Positions are in twips, 1440 to the inch, and a control has to end within its band's
// height: the pictures end at 144 + 435 = 579 of 750.
ReportDesign ReporteMesActual::diseno() {
    ReportDesign d;
    d.caption = QStringLiteral("Reporte de horas realizadas durante el mes en curso");
    const QImage torta = graficoDeTorta();
    d.pageHeader = {
        QStringLiteral("Encabezado_Pagina"),
        750,
        {label(QStringLiteral("lblTitulo"), QStringLiteral("REPORTE DE HORAS TRABAJADAS"), 2129,
               144, 5102, 360, kTitulo, Align::Center),
         picture(QStringLiteral("imgGrafico1"), torta, 800, 144, 585, 435),
         picture(QStringLiteral("imgGrafico2"), torta, 7937, 144, 585, 435),
         line(QStringLiteral("linTitulo"), 53, 650, 9255)}};
    // The outer group, the staff member, comes first and the area inside it second; groupFooters
    // lists its bands in the same order.
    d.groupHeaders = {
        {QStringLiteral("Funcionarios_Header"),
         360,
         {field(QStringLiteral("txtFunCedula"), QStringLiteral("FunCedula"), 0, 0, 1134, 300,
                kFuncionario),
          field(QStringLiteral("txtFunNombres"), QStringLiteral("FunNombres"), 1300, 0, 3235, 300,
                kFuncionario),
          field(QStringLiteral("txtFunApellidos"), QStringLiteral("FunApellidos"), 4700, 0, 4371,
                300, kFuncionario)}},
        {QStringLiteral("MesActual_Grouping_Header"),
         405,
         {label(QStringLiteral("lblArea"), QStringLiteral("AREA:"), 0, 0, 750, 255, kArea),
          field(QStringLiteral("txtAreDescripcion"), QStringLiteral("AREDESCRIPCION"), 1134, 0,
                7937, 255, kArea),
          line(QStringLiteral("linArea"), 55, 350, 9250)}},
    };
    // Two lines of text, at 0 and 350, each 240 high, then the rule at 750, just inside the 795.
    // txtHorHoras starts at 7600, as both totals below do, so the hours line up.
    d.detail = {
        QStringLiteral("MesActual_Detail"),
        795,
        {label(QStringLiteral("lblFecha"), QStringLiteral("Fecha:"), 0, 0, 650, 240, kEtiqueta),
         field(QStringLiteral("txtHorFecha"), QStringLiteral("HORFECHA"), 650, 0, 1134, 240),
         label(QStringLiteral("lblSemana"), QStringLiteral("SEMANA:"), 2000, 0, 870, 240,
               kEtiqueta),
         field(QStringLiteral("txtHorSemana"), QStringLiteral("HORSEMANA"), 2835, 0, 570, 240),
         label(QStringLiteral("lblValorHora"), QStringLiteral("VALOR HORA:"), 3800, 0, 1200, 240,
               kEtiqueta),
         field(QStringLiteral("txtHorValorHora"), QStringLiteral("HORVALORHORA"), 5102, 0, 570,
               240),
         label(QStringLiteral("lblHoras"), QStringLiteral("HORAS:"), 6803, 0, 750, 240, kEtiqueta),
         field(QStringLiteral("txtHorHoras"), QStringLiteral("HORHORAS"), 7600, 0, 500, 240),
         label(QStringLiteral("lblTipo"), QStringLiteral("Tipo de horas:"), 0, 350, 1300, 240,
               kEtiqueta),
         field(QStringLiteral("txtTipDescripcion"), QStringLiteral("TIPDESCRIPCION"), 1310, 350,
               1900, 240),
         label(QStringLiteral("lblDestino"), QStringLiteral("Destino:"), 3402, 350, 820, 240,
               kEtiqueta),
         field(QStringLiteral("txtDesDescripcion"), QStringLiteral("DESDESCRIPCION"), 4250, 350,
               1440, 240),
         label(QStringLiteral("lblActividad"), QStringLiteral("Actividad:"), 5900, 350, 900, 240,
               kEtiqueta),
         field(QStringLiteral("txtActDescripcion"), QStringLiteral("ACTDESCRIPCION"), 6803, 350,
               2268, 240),
         line(QStringLiteral("linDetalle"), 53, 750, 9255)}};
    // SumaHoras is already the total of one area: the area footer prints it as it comes, while the
    // staff footer adds it up over the areas, so 40 and 25 give 65. The grey background is listed
    // before the texts that lie on it.
    d.groupFooters = {
        {QStringLiteral("Funcionarios_Footer"),
         540,
         {label(QStringLiteral("lblTotalFuncionario"),
                QStringLiteral("TOTAL DE HORAS TRABAJADAS POR EL FUNCIONARIO:"), 750, 50, 6803, 300,
                kFuncionario),
          sum(QStringLiteral("Función1"), QStringLiteral("SumaHoras"), 7600, 50, 1500, 300,
              kFuncionario),
          filledRectangle(QStringLiteral("shpBarra"), 53, 400, 9255, 50, QColor(192, 192, 192))}},
        {QStringLiteral("MesActual_Grouping_Footer"),
         570,
         {filledRectangle(QStringLiteral("shpFondo"), 53, 0, 9255, 567, QColor(224, 224, 224)),
          label(QStringLiteral("lblTotalArea"), QStringLiteral("Total de horas:"), 5600, 125, 2000,
                300, kTotalArea),
          field(QStringLiteral("txtSumaHoras"), QStringLiteral("SumaHoras"), 7600, 125, 1500, 300,
                kTotalArea)}},
    };
    // The captions with a percent sign are placeholders, and their letter case matters: %p is the
    // page's number, %P the number of pages.
    d.pageFooter = {
        QStringLiteral("Pie_Pagina"),
        335,
        {line(QStringLiteral("linPie"), 53, 0, 9255),
         label(QStringLiteral("lblFechaPie"), QStringLiteral("Fecha:"), 144, 60, 700, 240),
         label(QStringLiteral("lblFechaActual"), QStringLiteral("%D"), 864, 60, 2295, 240),
         label(QStringLiteral("lblNumeroPagina"), QStringLiteral("Número de página:"), 5616, 60,
               1440, 240),
         label(QStringLiteral("lblPagina"), QStringLiteral("%p"), 7200, 60, 500, 240),
         label(QStringLiteral("lblDe"), QStringLiteral("de"), 7776, 60, 400, 240),
         label(QStringLiteral("lblPaginas"), QStringLiteral("%P"), 8208, 60, 500, 240)}};
    return d;
}

ReporteMesActual::ReporteMesActual(const QString& name) : DataReport(diseno()) {
    setObjectName(name);
}

std::shared_ptr<const vt::report::ReportData> ReporteMesActual::dataSource() {
    return dteRRHH::instance().Funcionarios(this);
}

void ReporteMesActual::abrirFuncionarios(const vt::data::MonthReportCommand& comando) {
    // Held by reference, so that the source and the open state stay with the member that
    // dataSource reads later. The source has to be set before Open.
    rsFuncionariosMember& rs = dteRRHH::instance().rsFuncionarios(this);
    rs.setSource(comando);
    rs.Open();
}

void ReporteMesActual::cerrarFuncionarios() {
    dteRRHH::instance().rsFuncionarios(this).Close();
}

}  // namespace vt::output
