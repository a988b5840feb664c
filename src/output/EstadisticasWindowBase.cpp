#include "output/EstadisticasWindowBase.h"

#include <QShortcut>
#include <algorithm>
#include <exception>
#include <string_view>

#include "platform/chart/Chart.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"

namespace vt::output {

using vt::forms::twips;

namespace {

const QString kConexion =
    QStringLiteral("PROVIDER=MSDataShape;dsn=RRHHODBC;uid=;pwd=;Data Provider=MSDASQL");

// Designed inner size, in twips.
constexpr int kAncho = 6675;
constexpr int kAlto = 5190;
// The chart's place: its left and top edges, and what its width and height
// leave free of the window's width and of the top of the option line.
constexpr int kGraficoIzquierda = 180;
constexpr int kGraficoArriba = 360;
constexpr int kGraficoMargen = 420;
// The option line's distance from the bottom edge.
constexpr int kMargenInferior = 180;

// The controls along the bottom edge, in the order in which a resize moves
// them, with their designed sizes: each keeps its size, its bottom 180 twips
// above the window's bottom edge and its right edge `derecha` twips from the
// window's right edge.
struct Abajo {
    const char* name;
    int ancho;
    int alto;
    int derecha;
};

constexpr Abajo kAbajo[] = {
    {"cmdClose", 720, 300, 180},   {"cmdCopiar", 720, 300, 1080}, {"optTipo0", 1000, 255, 5520},
    {"optTipo1", 1000, 255, 4320}, {"optTipo2", 1000, 255, 3120}, {"optTipo3", 885, 255, 1920},
};
constexpr int kNumeroAbajo = int(std::size(kAbajo));
// optTipo (3), whose top gives the chart's bottom.
constexpr int kUltimaOpcion = 5;

constexpr int arribaDe(const Abajo& c, int alto) {
    return alto - (c.alto + kMargenInferior);
}

constexpr int izquierdaDe(const Abajo& c, int anchoControl, int ancho) {
    return ancho - (anchoControl + c.derecha);
}

// A bottom-line control's place in the designed window.
constexpr vt::forms::Twips enLinea(std::string_view name) {
    for (const Abajo& c : kAbajo)
        if (name == c.name)
            return {izquierdaDe(c, c.ancho, kAncho), arribaDe(c, kAlto), c.ancho, c.alto};
    return {};
}

// Chart type of each option of optTipo.
constexpr int kTipos[] = {vt::chart::ChartType::Bar3d, vt::chart::ChartType::Bar2d,
                          vt::chart::ChartType::Pie2d, vt::chart::ChartType::Area3d};

void ubicar(QWidget* widget, int left, int top, int width, int height) {
    vt::forms::placeTwips(widget, {left, top, width, height});
}

// Runs one step; a failure is reported to `informar` with its description.
template <typename Step, typename Report>
void informando(Step&& step, Report&& informar) {
    try {
        step();
    } catch (const vt::db::RuntimeError& error) {
        informar(error.description());
    } catch (const vt::chart::ChartError& error) {
        informar(error.description());
    } catch (const std::exception& error) {
        informar(QString::fromUtf8(error.what()));
    }
}

}  // namespace

EstadisticasWindowBase::EstadisticasWindowBase(const QString& objectName, LeerEntrega leerEntrega)
    : leerEntrega_(std::move(leerEntrega)) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Estadísticas de empleo del tiempo de trabajo"));
    setClientSizeTwips(kAncho, kAlto);
    // The designed face: 8 points, so that the options' captions fit their line.
    QFont fuente = font();
    fuente.setPointSizeF(8);
    setFont(fuente);
    setStyleSheet(QStringLiteral("QRadioButton { spacing: 3px; }"));

    using vt::forms::Kind;
    // clang-format off
    vt::forms::buildLayout(this, {
        {.kind = Kind::OptionButton, .name = "optTipo0", .text = "Barras 3D",
         .rect = enLinea("optTipo0"), .into = optTipo[0], .tab = 1},
        {.kind = Kind::OptionButton, .name = "optTipo1", .text = "Barras 2D",
         .rect = enLinea("optTipo1"), .into = optTipo[1], .tab = 2},
        {.kind = Kind::OptionButton, .name = "optTipo2", .text = "Circulos",
         .rect = enLinea("optTipo2"), .into = optTipo[2], .tab = 3},
        {.kind = Kind::OptionButton, .name = "optTipo3", .text = "Área 3D",
         .rect = enLinea("optTipo3"), .into = optTipo[3], .tab = 4},
        {.kind = Kind::Button, .name = "cmdCopiar", .text = "Copiar",
         .rect = enLinea("cmdCopiar"), .into = cmdCopiar, .tab = 5},
        {.kind = Kind::Button, .name = "cmdClose", .text = "Cerrar",
         .rect = enLinea("cmdClose"), .into = cmdClose, .tab = 6},
    });
    // clang-format on
    chtReport = new vt::chart::Chart(this);
    chtReport->setObjectName(QStringLiteral("chtReport"));
    ubicar(chtReport, kGraficoIzquierda, kGraficoArriba, kAncho - kGraficoMargen,
           arribaDe(kAbajo[kUltimaOpcion], kAlto) - kGraficoMargen);
    cmdCopiar->setToolTip(QStringLiteral("Copiar la gráfica para pegarla en Excel, Word, etc."));
    optTipo[1]->setChecked(true);
    ajustarOpciones();

    for (int i = 0; i < 4; ++i)
        vt::forms::connectGuarded(optTipo[i], &QRadioButton::clicked, this,
                                  [this, i] { optTipo_Click(i); });
    vt::forms::connectGuarded(cmdCopiar, &QPushButton::clicked, this,
                              [this] { cmdCopiar_Click(); });
    vt::forms::connectGuarded(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // "Cerrar" is the window's cancel button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);

    centerOnScreen();
}

EstadisticasWindowBase::~EstadisticasWindowBase() = default;

void EstadisticasWindowBase::ajustarOpciones() {
    for (int i = 0; i < kNumeroAbajo; ++i) {
        const Abajo& c = kAbajo[i];
        abajo_[i] = findChild<QAbstractButton*>(QLatin1String(c.name));
        anchos_[i] = c.ancho;
        // An option whose caption does not fit in its designed width grows to
        // the left, up to the control before it on the line (the first one up
        // to the window's designed left edge): its right edge, which the
        // layout keeps, stays where it was designed.
        if (!qobject_cast<QRadioButton*>(abajo_[i])) continue;
        const int hueco = i > 2 ? kAbajo[i - 1].derecha - c.derecha : kAncho - c.derecha;
        anchos_[i] = std::clamp(abajo_[i]->sizeHint().width() * 15, c.ancho, hueco);
        ubicar(abajo_[i], izquierdaDe(c, anchos_[i], kAncho), arribaDe(c, kAlto), anchos_[i],
               c.alto);
    }
}

void EstadisticasWindowBase::Form_Load() {
    informando(
        [this] {
            const EntregaGrafico entrega = leerEntrega_();
            consultaGrafico_ = entrega.ConsultaGrafico;
            campoGrafico_ = entrega.CampoGrafico;
            if (consultaGrafico_.sql.trimmed().isEmpty())
                throw vt::db::RuntimeError(
                    vt::db::ErrorNumber::InvalidArgument,
                    QStringLiteral("No se indicó la consulta de la gráfica."));
            // Read once per loading; the connection and the rows go when
            // this handler ends.
            const std::shared_ptr<vt::db::Connection> conexion =
                vt::db::Connection::open(kConexion);
            const std::unique_ptr<vt::db::Recordset> registros =
                conexion->openRecordset(consultaGrafico_.sql, consultaGrafico_.params);
            CargarGrafico(*registros, campoGrafico_, QStringLiteral("HorHoras"),
                          QStringLiteral("AreDescripcion"));
            MostrarMarcadores(false);
        },
        [this](const QString& descripcion) { MostrarError(descripcion); });
}

void EstadisticasWindowBase::CargarGrafico(vt::db::Recordset& recordset, const QString& campoFila,
                                           const QString& campoValor, const QString& campoSerie) {
    informando(
        [&] {
            Coleccion filas;
            Coleccion columnas;
            int numeroFilas = 0;
            int numeroColumnas = 0;

            chtReport->setRepaint(false);
            vt::chart::ChartDataGrid& grid = chtReport->DataGrid();
            grid.DeleteRows(1, grid.RowCount());
            grid.DeleteColumns(1, grid.ColumnCount());
            grid.DeleteColumnLabels(1, grid.ColumnLabelCount());
            grid.DeleteRowLabels(1, grid.RowLabelCount());
            grid.InsertColumnLabels(1, 1);
            grid.InsertRowLabels(1, 1);
            if (campoSerie.isEmpty()) grid.InsertColumns(1, 1);

            // Finds the number of a row or column by its text, or adds one
            // labelled with the first text that names it.
            auto numeroDe = [](Coleccion& coleccion, int& contador, const QString& texto,
                               auto&& agregar) {
                const QString clave = texto.toCaseFolded();
                if (ExisteClave(coleccion, texto)) return coleccion.value(clave);
                ++contador;
                coleccion.insert(clave, contador);
                agregar(contador, texto);
                return contador;
            };

            recordset.MoveFirst();
            while (!recordset.EOF()) {
                const QString categoria =
                    ValorNoNulo(recordset.Fields(campoFila), false).toString();
                const int fila =
                    numeroDe(filas, numeroFilas, categoria, [&](int numero, const QString& texto) {
                        grid.InsertRows(numero, 1);
                        grid.setRowLabel(numero, 1, texto);
                    });
                int columna = 1;
                if (!campoSerie.isEmpty()) {
                    const QString serie =
                        ValorNoNulo(recordset.Fields(campoSerie), false).toString();
                    columna = numeroDe(columnas, numeroColumnas, serie,
                                       [&](int numero, const QString& texto) {
                                           grid.InsertColumns(numero, 1);
                                           grid.setColumnLabel(numero, 1, texto);
                                       });
                }
                const QVariant valor = ValorNoNulo(recordset.Fields(campoValor), true);
                bool esNumero = false;
                const double horas = valor.toDouble(&esNumero);
                if (!esNumero)
                    throw vt::db::RuntimeError(vt::db::ErrorNumber::TypeMismatch,
                                               QStringLiteral("No coinciden los tipos."));
                double suma = 0;
                bool vacia = true;
                grid.GetData(fila, columna, suma, vacia);
                grid.SetData(fila, columna, (vacia ? 0.0 : suma) + horas);
                recordset.MoveNext();
            }
            chtReport->setRepaint(true);
        },
        [this](const QString& descripcion) {
            chtReport->setRepaint(true);
            MostrarError(descripcion);
        });
}

bool EstadisticasWindowBase::ExisteClave(const Coleccion& coleccion, const QString& clave) {
    return coleccion.contains(clave.toCaseFolded());
}

void EstadisticasWindowBase::MostrarMarcadores(bool mostrar) {
    informando(
        [&] {
            for (int serie = 1; serie <= chtReport->DataGrid().ColumnCount(); ++serie)
                chtReport->setSeriesMarkerShown(serie, mostrar);
        },
        [this](const QString& descripcion) { MostrarError(descripcion); });
}

QVariant EstadisticasWindowBase::ValorNoNulo(const QVariant& valor, bool numerico) {
    if (!valor.isNull()) return valor;
    return numerico ? QVariant(0) : QVariant(QString());
}

void EstadisticasWindowBase::MostrarError(const QString& descripcion) {
    vt::forms::MsgBox(descripcion, vt::forms::Msg::Exclamation | vt::forms::Msg::OKOnly,
                      vt::forms::Application::Title());
}

void EstadisticasWindowBase::Form_Resize() {
    const int ancho = width() * 15;
    const int alto = height() * 15;
    for (int i = 0; i < kNumeroAbajo; ++i)
        abajo_[i]->move(twips(izquierdaDe(kAbajo[i], anchos_[i], ancho)),
                        twips(arribaDe(kAbajo[i], alto)));
    const int anchoGrafico = ancho - kGraficoMargen;
    const int altoGrafico = arribaDe(kAbajo[kUltimaOpcion], alto) - kGraficoMargen;
    // A negative size cannot be given: the chart keeps its last size and place.
    if (anchoGrafico >= 0 && altoGrafico >= 0)
        ubicar(chtReport, kGraficoIzquierda, kGraficoArriba, anchoGrafico, altoGrafico);
}

void EstadisticasWindowBase::optTipo_Click(int index) {
    if (index < 0 || index >= int(std::size(kTipos))) return;
    chtReport->setChartType(kTipos[index]);
}

void EstadisticasWindowBase::cmdCopiar_Click() {
    chtReport->EditCopy();
}

void EstadisticasWindowBase::cmdClose_Click() {
    Unload();
}

}  // namespace vt::output
