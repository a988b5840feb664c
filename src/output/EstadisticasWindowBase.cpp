#include "output/EstadisticasWindowBase.h"

#include <QShortcut>
#include <algorithm>
#include <exception>

#include "platform/chart/Chart.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"
#include "platform/forms/Application.h"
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
// them: each keeps its size, its bottom 180 twips above the window's bottom
// edge and its left edge `derecha` + its width from the right edge.
struct Control {
    const char* name;
    bool esBoton;
    const char* caption;
    int ancho;
    int alto;
    int derecha;
    const char* toolTip;
};

const Control kControles[] = {
    {"cmdClose", true, "Cerrar", 720, 300, 180, nullptr},
    {"cmdCopiar", true, "Copiar", 720, 300, 1080,
     "Copiar la gráfica para pegarla en Excel, Word, etc."},
    {"optTipo0", false, "Barras 3D", 1000, 255, 5520, nullptr},
    {"optTipo1", false, "Barras 2D", 1000, 255, 4320, nullptr},
    {"optTipo2", false, "Circulos", 1000, 255, 3120, nullptr},
    {"optTipo3", false, "Área 3D", 885, 255, 1920, nullptr},
};

constexpr int kNumeroControles = int(std::size(kControles));
// optTipo (3), whose top gives the chart's bottom.
constexpr int kUltimaOpcion = 5;

// Chart type of each option of optTipo.
constexpr int kTipos[] = {vt::chart::ChartType::Bar3d, vt::chart::ChartType::Bar2d,
                          vt::chart::ChartType::Pie2d, vt::chart::ChartType::Area3d};

int arribaDe(const Control& c, int alto) {
    return alto - (c.alto + kMargenInferior);
}

int izquierdaDe(const Control& c, int anchoControl, int ancho) {
    return ancho - (anchoControl + c.derecha);
}

void ubicar(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// Runs one step; a failure is reported to `informar` with its description.
template <typename Step, typename Report>
bool informando(Step&& step, Report&& informar) {
    try {
        step();
        return true;
    } catch (const vt::db::RuntimeError& error) {
        informar(error.description());
    } catch (const vt::chart::ChartError& error) {
        informar(error.description());
    } catch (const std::exception& error) {
        informar(QString::fromUtf8(error.what()));
    }
    return false;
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

    chtReport = new vt::chart::Chart(this);
    chtReport->setObjectName(QStringLiteral("chtReport"));

    for (int i = 0; i < kNumeroControles; ++i) {
        const Control& c = kControles[i];
        QAbstractButton* control;
        if (c.esBoton)
            control = new QPushButton(QString::fromUtf8(c.caption), this);
        else
            control = new QRadioButton(QString::fromUtf8(c.caption), this);
        control->setObjectName(QLatin1String(c.name));
        control->setAccessibleName(control->text());
        if (c.toolTip) control->setToolTip(QString::fromUtf8(c.toolTip));
        controles_[i] = control;
    }
    cmdClose = static_cast<QPushButton*>(controles_[0]);
    cmdCopiar = static_cast<QPushButton*>(controles_[1]);
    for (int i = 0; i < 4; ++i) optTipo[i] = static_cast<QRadioButton*>(controles_[2 + i]);
    optTipo[1]->setChecked(true);
    for (int i = 0; i < kNumeroControles; ++i) {
        const Control& c = kControles[i];
        anchos_[i] = c.ancho;
        // An option whose caption does not fit in its designed width grows to
        // the left, up to the control before it on the line (the first one up
        // to the window's designed left edge): its right edge, which the
        // layout keeps, stays where it was designed.
        if (!c.esBoton) {
            const int previo =
                i > 2 ? kControles[i - 1].derecha - c.derecha : kAncho - c.derecha;
            anchos_[i] = std::clamp(controles_[i]->sizeHint().width() * 15, c.ancho, previo);
        }
        ubicar(controles_[i], izquierdaDe(c, anchos_[i], kAncho), arribaDe(c, kAlto), anchos_[i],
               c.alto);
    }
    ubicar(chtReport, kGraficoIzquierda, kGraficoArriba, kAncho - kGraficoMargen,
           arribaDe(kControles[kUltimaOpcion], kAlto) - kGraficoMargen);

    // Left to right along the bottom line.
    setTabOrder(optTipo[0], optTipo[1]);
    setTabOrder(optTipo[1], optTipo[2]);
    setTabOrder(optTipo[2], optTipo[3]);
    setTabOrder(optTipo[3], cmdCopiar);
    setTabOrder(cmdCopiar, cmdClose);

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
    const bool ok = informando(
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
    (void)ok;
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
    for (int i = 0; i < kNumeroControles; ++i) {
        const Control& c = kControles[i];
        controles_[i]->move(twips(izquierdaDe(c, anchos_[i], ancho)), twips(arribaDe(c, alto)));
    }
    const int anchoGrafico = ancho - kGraficoMargen;
    const int altoGrafico = arribaDe(kControles[kUltimaOpcion], alto) - kGraficoMargen;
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
