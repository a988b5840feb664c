/*
 * Lays out the budget report from one table of columns and feeds it from the Presupuesto member of
 * dteRRHH. diseno() turns each table row into a heading in the page header and a field in the
 * detail band, so the two stay aligned. abrirConsulta gives the member the console's query and
 * opens it, dataSource reads it, and DataReport_Terminate closes it.
 */
#include "output/ReportePresupuesto.h"

#include "consoles/Presupuesto.h"
#include "output/dteRRHH.h"
#include "platform/db/RuntimeError.h"

namespace vt::output {

namespace {

using namespace vt::report;

const ReportFont kTitulo{QStringLiteral("Arial Black"), 14.25, true, false};
const ReportFont kEncabezado{QStringLiteral("Tahoma"), 9.75, true, false};

// Heading and field of each column: texts, lefts and widths in twips. The
// two sums are as wide as their headings: the figures of a budget run to
// more digits than the 567 and 570 twips once designed for them, and a
// figure cut at its box's side would print a wrong amount.
struct Columna {
    // Both texts are read as Latin-1, so they have to stay plain ASCII: an accented letter in a
    // UTF-8 source would come out as two characters.
    const char* titulo;
    int left;
    int anchoTitulo;
    const char* campo;
    int anchoCampo;
};
// A column has to end before the next one's left: MONEDA ends at 1950 + 1452 = 3402, short of
// 3500. The last ends at 9200, inside the rule of 9350.
const Columna kColumnas[] = {
    {"HORAS", 0, 750, "Expr1000", 750},
    {"IMPORTE", 850, 950, "Expr1001", 950},
    {"MONEDA", 1950, 950, "HORMONEDA", 1452},
    {"TIPO DE HORAS", 3500, 1650, "TIPDESCRIPCION", 1700},
    {"DESTINO", 5300, 850, "DESDESCRIPCION", 1701},
    {"ACTIVIDAD", 7100, 1150, "ACTDESCRIPCION", 2100},
};

}  // namespace

ReportDesign ReportePresupuesto::diseno(int altoEncabezado) {
    ReportDesign d;
    d.caption = QStringLiteral("Presupuesto de horas trabajadas");
    d.reportHeader = {QStringLiteral("Encabezado_Informe"),
                      480,
                      {label(QStringLiteral("lblTitulo"), QStringLiteral("PRESUPUESTO DE HORAS"),
                             2413, 60, 4535, 350, kTitulo)}};
    // Both bands start without controls because the loop below appends to them.
    d.pageHeader = {QStringLiteral("Encabezado_Pagina"), altoEncabezado, {}};
    d.detail = {QStringLiteral("Presupuesto_Detail"), 360, {}};
    for (const Columna& c : kColumnas) {
        const QString campo = QLatin1String(c.campo);
        d.pageHeader.controls.push_back(label(QStringLiteral("lbl") + campo,
                                              QLatin1String(c.titulo), c.left, 60, c.anchoTitulo,
                                              255, kEncabezado));
        d.detail.controls.push_back(
            field(QStringLiteral("txt") + campo, campo, c.left, 60, c.anchoCampo, 240));
    }
    // The rule sits at 350, under headings that end at 60 + 255 = 315, so altoEncabezado has to be
    // at least 350 to hold it.
    d.pageHeader.controls.push_back(line(QStringLiteral("linEncabezado"), 0, 350, 9350));
    d.pageFooter = {
        QStringLiteral("Pie_Pagina"),
        290,
        {line(QStringLiteral("linPie"), 0, 0, 9350),
         label(QStringLiteral("lblFechaActual"), QStringLiteral("%D"), 3402, 50, 2820, 240)}};
    return d;
}

ReportePresupuesto::ReportePresupuesto(const QString& name, int altoEncabezado)
    : DataReport(diseno(altoEncabezado)) {
    setObjectName(name);
}

std::shared_ptr<const vt::report::ReportData> ReportePresupuesto::dataSource() {
    return dteRRHH::instance().Presupuesto(this);
}

void ReportePresupuesto::abrirConsulta(const vt::consoles::Presupuesto* pestania) {
    // Tested before the member is touched, so a null console leaves its source and state as they
    // were.
    if (!pestania)
        throw vt::db::RuntimeError(
            vt::db::ErrorNumber::ObjectNotSet,
            QStringLiteral("No hay una consulta de presupuesto que imprimir."));
    rsPresupuestoMember& rs = dteRRHH::instance().rsPresupuesto(this);
    rs.setSource(pestania->consulta());
    rs.Open();
}

void ReportePresupuesto::DataReport_Terminate() {
    dteRRHH::instance().rsPresupuesto(this).Close();
}

}  // namespace vt::output
