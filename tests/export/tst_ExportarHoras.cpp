// The area head's export of the area's open hours, through the real console:
// "Exportar" on the closing tab, the "Guardar como" box, the saved workbook
// read back by openpyxl, the cancel and failure paths, and the current-month
// grid as it was before the click.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "consoles/ConsoleFixture.h"
#include "consoles/ExportarHoras.h"
#include "data/Values.h"
#include "platform/forms/Application.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Format.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "support/Controls.h"
#include "support/Rows.h"
#include "support/TestSupport.h"

using namespace vt::test::rows;
using vt::consoles::ConsoleBase;
using vt::forms::BoxRecord;
using vt::forms::DataGrid;
using vt::test::Boxes;
using vt::test::control;
using vt::test::press;
using TDB = vt::test::TestDatabase;
using vt::forms::Toolbar;

namespace {

const QString kPregunta = QStringLiteral(
    "Ingrese el nombre de archivo y la carpeta donde desea guardar el documento de excel.");
const QString kExportado = QStringLiteral("Se ha exportado a Excel con exito");
const QString kCancelado = QStringLiteral("Se ha cancelado la exportación de los datos a Excel.");

const QString kBruno = QStringLiteral("22222222");
const QString kCarla = QStringLiteral("33333333");

// openpyxl's view of the exported workbook, as JSON.
const char kLeerExportacion[] = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Sheet1"]
rows = [[[type(c.value).__name__, c.value] for c in row]
        for row in ws.iter_rows(min_row=3, max_row=ws.max_row, max_col=7)]
chart = wb.chartsheets[0]._charts[0] if wb.chartsheets else None
print(json.dumps({
    "sheets": wb.sheetnames,
    "title": ws["A1"].value,
    "row2Empty": all(c.value is None for c in ws[2]),
    "rows": rows,
    "maxColumn": ws.max_column,
    "chart": type(chart).__name__ if chart else None,
    "values": chart.series[0].val.numRef.f if chart else None,
}, default=str))
)PY";

QJsonObject leerConOpenpyxl(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"), QString::fromUtf8(kLeerExportacion), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Area A1 (the head's): Ana (the head) and Bruno work there; Carla works in
// A2. Open blocks of A1: Bruno on 6 and 10 May, Ana on 8 May; of A2: Carla on
// 7 May and a block of Ana's booked to A2 on 9 May. Ana also has an archived
// A1 block. The head's own grid lists her open blocks: 8 and 9 May.
void cargarDatos() {
    insertReferenceRows();
    insert(Area{.id = QStringLiteral("A2"), .descripcion = QStringLiteral("Extensión")});
    insert(Area{.id = QStringLiteral("A3"), .descripcion = QStringLiteral("Posgrado")});
    insert(HourType{
        .id = QStringLiteral("EXT"), .descripcion = QStringLiteral("Extras"), .porcentaje = 1.5});
    insert(Staff{.cedula = kBruno,
                 .nombres = QStringLiteral("Bruno"),
                 .apellidos = QStringLiteral("Gómez Ríos")});
    insert(Contract{.cedula = kBruno});
    insert(Staff{.cedula = kCarla,
                 .nombres = QStringLiteral("Carla"),
                 .apellidos = QStringLiteral("Núñez")});
    insert(Contract{.cedula = kCarla, .areId = QStringLiteral("A2")});

    insert(Block{.cedula = kBruno,
                 .actId = QStringLiteral("DOC"),
                 .fecha = QDate(2024, 5, 6),
                 .valorHora = 100,
                 .horas = 2,
                 .tipId = QStringLiteral("EXT")});
    insert(Block{.fecha = QDate(2024, 5, 8), .valorHora = 150.5, .horas = 4.5});
    insert(Block{.cedula = kBruno, .fecha = QDate(2024, 5, 10), .valorHora = 100, .horas = 1.25});
    insert(Block{.cedula = kCarla, .areId = QStringLiteral("A2"), .fecha = QDate(2024, 5, 7)});
    insert(Block{.areId = QStringLiteral("A2"), .fecha = QDate(2024, 5, 9)});
    archive(Block{.fecha = QDate(2024, 4, 30)}, 9001);
}

}  // namespace

class tst_ExportarHoras : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    ConsoleBase* consola_ = nullptr;

    QString enHome(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // The area head logged in with the given area, the console on its
    // closing tab.
    void abrirConsola(const QString& area) {
        vt::test::consoles::logIn(QStringLiteral("ana"), kCedula, area, 6);
        consola_ = vt::test::consoles::openConsole(ConsoleBase::Rol::JefeArea);
        auto* tabs = control<QTabWidget>(consola_, QStringLiteral("sstPrincipal"));
        int cierre = 0;
        while (cierre < tabs->count() && tabs->tabText(cierre) != QLatin1String("Cierre de mes"))
            ++cierre;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(cierre).center());
        QCOMPARE(tabs->currentIndex(), cierre);
        QVERIFY(control<QPushButton>(consola_, QStringLiteral("cmdExportar"))->isVisible());
    }
    DataGrid* grilla() const { return control<DataGrid>(consola_, QStringLiteral("dtgMesActual")); }
    void exportar() { press(control<QPushButton>(consola_, QStringLiteral("cmdExportar"))); }

  private slots:
    void initTestCase() {
        // The proposed path lies in the user's documents folder: a home of
        // the test's own keeps every file it writes.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
    }
    void init() {
        TDB::reset();
        cargarDatos();
        Boxes::clear();
    }
    void cleanup() {
        vt::test::consoles::closeAllWindows();
        VT_CHECK_NO_UNEXPECTED_BOXES();
        for (const QString& f : QDir(home_.path()).entryList(QDir::Files)) QFile::remove(enHome(f));
        QFile::remove(enHome(QStringLiteral("Documents/resumen.xlsx")));
    }

    // Every open block of the area, of every staff member, in date order:
    // the card, "surnames, names", the date as text, the hours and the rate
    // as numbers; a pie chart sheet of the data rows; the box and the
    // message as designed.
    void exportaLasHorasAbiertasDelArea() {
        abrirConsola(QStringLiteral("A1"));
        const QString ruta = enHome(QStringLiteral("horas del área.xlsx"));
        Boxes::answerInput(ruta);
        Boxes::answer(vt::forms::Msg::OK);
        exportar();

        QCOMPARE(Boxes::shown().size(), 2);
        const BoxRecord& pregunta = Boxes::shown().at(0);
        QCOMPARE(pregunta.kind, BoxRecord::Kind::Input);
        QCOMPARE(pregunta.text, kPregunta);
        QCOMPARE(pregunta.title, QStringLiteral("Guardar como"));
        QCOMPARE(pregunta.defaultText, enHome(QStringLiteral("Documents/resumen.xlsx")));
        const BoxRecord& aviso = Boxes::shown().at(1);
        QCOMPARE(aviso.kind, BoxRecord::Kind::Message);
        QCOMPARE(aviso.text, kExportado);
        QCOMPARE(aviso.style, vt::forms::Msg::OKOnly);
        QCOMPARE(aviso.title, vt::forms::Application::Title());
        QCOMPARE(vt::forms::Screen::mousePointer(), vt::forms::MousePointer::Default);

        const QJsonObject libro = leerConOpenpyxl(ruta);
        QVERIFY(!libro.isEmpty());
        QCOMPARE(libro["sheets"].toArray(), (QJsonArray{"Chart1", "Sheet1"}));
        QCOMPARE(libro["title"].toString(), QStringLiteral("Horas trabajadas en el area: A1"));
        QVERIFY(libro["row2Empty"].toBool());
        auto fila = [](const QList<QPair<QString, QJsonValue>>& cells) {
            QJsonArray row;
            for (const auto& [type, value] : cells) row.append(QJsonArray{type, value});
            return row;
        };
        const QJsonArray esperadas = {
            fila({{"str", "CEDULA"},
                  {"str", "NOMBRE"},
                  {"str", "FECHA"},
                  {"str", "HORAS"},
                  {"str", "TIPO HORAS"},
                  {"str", "ACTIVIDAD"},
                  {"str", "VALOR HORA"}}),
            fila({{"str", kBruno},
                  {"str", "Gómez Ríos, Bruno"},
                  {"str", "06/05/2024"},
                  {"int", 2},
                  {"str", "Extras"},
                  {"str", "Clases"},
                  {"int", 100}}),
            fila({{"str", kCedula},
                  {"str", "Pérez, Ana"},
                  {"str", "08/05/2024"},
                  {"float", 4.5},
                  {"str", "Comunes"},
                  {"str", "Administración"},
                  {"float", 150.5}}),
            fila({{"str", kBruno},
                  {"str", "Gómez Ríos, Bruno"},
                  {"str", "10/05/2024"},
                  {"float", 1.25},
                  {"str", "Comunes"},
                  {"str", "Administración"},
                  {"int", 100}}),
        };
        QCOMPARE(libro["rows"].toArray(), esperadas);
        QCOMPARE(libro["maxColumn"].toInt(), 7);
        QCOMPARE(libro["chart"].toString(), QStringLiteral("PieChart"));
        QCOMPARE(libro["values"].toString(), QStringLiteral("Sheet1!$D$4:$D$6"));
    }

    // An empty answer is the cancel path: its message, and no file.
    void cancelarNoGuardaNada() {
        abrirConsola(QStringLiteral("A1"));
        Boxes::answerInput(QString());
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().size(), 2);
        QCOMPARE(Boxes::shown().at(1).text, kCancelado);
        QCOMPARE(Boxes::shown().at(1).style, vt::forms::Msg::OKOnly);
        QCOMPARE(QDir(home_.path()).entryList(QDir::Files), QStringList{});
        QCOMPARE(QDir(enHome(QStringLiteral("Documents"))).entryList(QDir::Files), QStringList{});
    }

    // A save that fails shows the error's description and nothing else:
    // no success, no file; the export is over (a second one works).
    void unGuardadoFallidoSeInforma() {
        abrirConsola(QStringLiteral("A1"));
        Boxes::answerInput(enHome(QStringLiteral("no-existe/resumen.xlsx")));
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().size(), 2);
        const BoxRecord& error = Boxes::shown().at(1);
        QCOMPARE(error.text, QStringLiteral("No se encuentra la carpeta «%1».")
                                 .arg(QDir::toNativeSeparators(enHome("no-existe"))));
        QCOMPARE(error.style, vt::forms::Msg::Exclamation);
        QCOMPARE(vt::forms::Screen::mousePointer(), vt::forms::MousePointer::Default);
        QCOMPARE(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

        Boxes::clear();
        Boxes::answerInput(enHome(QStringLiteral("resumen.xlsx")));
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().at(1).text, kExportado);
        QVERIFY(QFile::exists(enHome(QStringLiteral("resumen.xlsx"))));
    }

    // Exporting again under the name of a file that exists asks before
    // replacing it; No keeps the file and reports that nothing was saved.
    void reemplazarUnArchivoPreguntaAntes() {
        abrirConsola(QStringLiteral("A1"));
        const QString ruta = enHome(QStringLiteral("Documents/resumen.xlsx"));
        QFile anterior(ruta);
        QVERIFY(anterior.open(QIODevice::WriteOnly));
        anterior.write("un archivo del usuario");
        anterior.close();

        Boxes::answerInput(ruta);
        Boxes::answer(vt::forms::Msg::No);
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().size(), 3);
        QCOMPARE(Boxes::shown().at(1).text,
                 QStringLiteral("Ya existe un archivo llamado «%1». ¿Desea reemplazarlo?")
                     .arg(QDir::toNativeSeparators(ruta)));
        QCOMPARE(Boxes::shown().at(2).text,
                 QStringLiteral("No se guardó el libro: ya existe el archivo «%1».")
                     .arg(QDir::toNativeSeparators(ruta)));
        QVERIFY(anterior.open(QIODevice::ReadOnly));
        QCOMPARE(anterior.readAll(), QByteArray("un archivo del usuario"));
        anterior.close();

        Boxes::clear();
        Boxes::answerInput(ruta);
        Boxes::answer(vt::forms::Msg::Yes);
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().size(), 3);
        QCOMPARE(Boxes::shown().at(2).text, kExportado);
        QCOMPARE(vt::sheet::readXlsx(ruta)->count(), 2);
    }

    // An area without open hours: no box at all, nothing written.
    void unAreaSinHorasNoExportaNada() {
        abrirConsola(QStringLiteral("A3"));
        const QStringList antes = vt::test::gridRows(grilla());
        exportar();
        QVERIFY(Boxes::shown().isEmpty());
        QCOMPARE(vt::test::gridRows(grilla()), antes);
        QCOMPARE(QDir(enHome(QStringLiteral("Documents"))).entryList(QDir::Files), QStringList{});
    }

    // Past the 32,767 rows of a 16-bit row counter: every block is exported.
    void exportaMasFilasQueUnContadorDe16Bits() {
        const int bloques = 32800;
        TDB::exec(
            QStringLiteral(
                "INSERT INTO HORAS (FUNCEDULA, AREID, ACTID, DESID, HORFECHA, HORSEMANA, "
                "HORVALORHORA, HORHORAS, HORCATEGORIA, TIPID, HORMONEDA) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "SELECT '%2', 'A1', 'ADM', 'D1', '2024-05-15', 19, 100, 1.5, 'A1', 'COM', "
                "'Dolares' FROM n")
                .arg(bloques - 3)
                .arg(kBruno));
        abrirConsola(QStringLiteral("A1"));
        const QString ruta = enHome(QStringLiteral("grande.xlsx"));
        Boxes::answerInput(ruta);
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QCOMPARE(Boxes::shown().last().text, kExportado);

        const auto libro = vt::sheet::readXlsx(ruta);
        const auto& hoja = static_cast<const vt::sheet::Worksheet&>(libro->sheet("Sheet1"));
        const int ultima = 3 + bloques;
        QCOMPARE(hoja.rowCount(), ultima);
        QCOMPARE(hoja.value({ultima, 1}), vt::sheet::Value::ofText(kBruno));
        QCOMPARE(hoja.value({ultima, 4}), vt::sheet::Value::ofNumber(1.5));
        const auto& grafico = static_cast<const vt::sheet::ChartSheet&>(libro->sheet("Chart1"));
        QCOMPARE(vt::sheet::rangeName(grafico.series.at(0).values),
                 QStringLiteral("D4:D%1").arg(ultima));
    }

    // Whatever the path, the current-month grid shows what it showed before
    // the click, in the order the user had chosen, and the toolbar's
    // commands on its rows are as they were.
    void laGrillaQuedaComoEstaba_data() {
        QTest::addColumn<QString>("respuesta");  // "" cancels; "/" a folder that is not there
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("descendente");
        QTest::newRow("saved") << "guardado.xlsx" << kExportado << false;
        QTest::newRow("cancelled") << "" << kCancelado << false;
        QTest::newRow("failed") << "no-existe/x.xlsx"
                                << "No se encuentra la carpeta" << false;
        QTest::newRow("saved, newest first") << "guardado.xlsx" << kExportado << true;
    }
    void laGrillaQuedaComoEstaba() {
        QFETCH(QString, respuesta);
        QFETCH(QString, aviso);
        QFETCH(bool, descendente);
        abrirConsola(QStringLiteral("A1"));
        if (descendente)
            control<Toolbar>(consola_, "tbrBarraHerramientas")
                ->clickMenuItem("ordenar_des", "fecha");
        grilla()->clickRow(1);  // a row chosen: "modificar" and "eliminar" on
        const bool modificar =
            control<Toolbar>(consola_, "tbrBarraHerramientas")->buttonEnabled("modificar");
        QVERIFY(modificar);
        const QStringList antes = vt::test::gridRows(grilla());
        QCOMPARE(antes.size(), 2);
        const QDate primera = descendente ? QDate(2024, 5, 9) : QDate(2024, 5, 8);
        QVERIFY(antes.first().startsWith(
            vt::forms::formatValue(primera, vt::data::DisplayFormat::GridDay)));

        Boxes::answerInput(respuesta.isEmpty() ? QString() : enHome(respuesta));
        Boxes::answer(vt::forms::Msg::OK);
        exportar();
        QVERIFY2(Boxes::shown().last().text.startsWith(aviso),
                 qPrintable(Boxes::shown().last().text));
        QCOMPARE(vt::test::gridRows(grilla()), antes);
        QCOMPARE(control<Toolbar>(consola_, "tbrBarraHerramientas")->buttonEnabled("modificar"),
                 modificar);
        QCOMPARE(control<Toolbar>(consola_, "tbrBarraHerramientas")->buttonEnabled("eliminar"),
                 modificar);
    }
};

VT_TEST_MAIN(tst_ExportarHoras)
#include "tst_ExportarHoras.moc"
