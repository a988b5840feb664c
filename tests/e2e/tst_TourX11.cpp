// The typical road through the program with every role, on the real
// program's binary under a virtual X display: a fresh demo database made as
// scripts/run makes it, each login a start of the program, every click and
// key a real X event at the place the window agent reports, every message,
// input and file box the real Qt dialog answered as a user answers it, the
// database checked after each step and a picture kept of every window
// (under the build tree, screenshots/tour-x11).

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TourRoad.h"
#include "X11Session.h"
#include "X11User.h"
#include "data/PasswordHash.h"
#include "data/Values.h"
#include "platform/db/FieldTypes.h"
#include "platform/forms/Format.h"
#include "support/PdfReader.h"
#include "support/TestSupport.h"

using namespace vt::test::x11;
using TDB = vt::test::TestDatabase;
using namespace vt::test::tour;

namespace {

QString carpetaDeFotos() {
    return QStringLiteral(VELTRANO_SCREENSHOT_DIR "/") +
           (TDB::isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
}

}  // namespace

#define PASO(accion) QVERIFY2((accion), qPrintable(mesa_.error()))

class tst_TourX11 : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    Desk mesa_;

    User& u() { return mesa_.user(); }

    // Starts the program and logs in through its login dialog; false with
    // the reason in mesa_.error() when the main window does not open.
    bool entrar(const QString& login, const QString& clave, const QString& ventana) {
        return mesa_.logIn(login, clave, ventana, carpetaDeFotos(), true);
    }

    // Leaves through the console's "Salir" (or the button named): the
    // program ends by itself, without an error.
    void salir(const QString& ventana, const QString& boton = QStringLiteral("salir")) {
        QVERIFY2(u().press(ventana, boton), qPrintable(u().error()));
        QCOMPARE(mesa_.program().waitForExit(), 0);
    }

    // Prints the shown report to a PDF file through its toolbar and the
    // file dialog, closes it; the pages' text.
    QStringList imprimirPdf(const QString& informe, const QString& nombre) {
        const QString ruta = carpeta_.filePath(nombre + QStringLiteral(".pdf"));
        if (!u().window(informe) || !u().shot(informe, nombre) ||
            !u().press(informe, QStringLiteral("exportar")) ||
            !u().answerFile(ruta, nombre + QStringLiteral("-archivo")))
            return {};
        if (!eventually([&] { return QFileInfo(ruta).size() > 0; })) return {};
        const QStringList paginas = vt::test::pdfPages(ruta);
        return u().close(informe) ? paginas : QStringList();
    }

  private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(mesa_.start(&error), qPrintable(error));
        QVERIFY2(prepareDemoDatabase(carpeta_, &error), qPrintable(error));
        QDir(carpetaDeFotos()).removeRecursively();
    }
    void cleanup() {
        if (mesa_.running()) {
            qWarning("%s", qPrintable(u().boxShown()));
            mesa_.kill();
        }
    }

    // A common user enters a teaching and a non-teaching block, changes one
    // and deletes one.
    void usuarioComun() {
        const QString consola = QStringLiteral("frmUsuarioComun");
        PASO(entrar(QStringLiteral("comun"), QStringLiteral("comun1"), consola));
        const QString contrato =
            TDB::scalar(QStringLiteral("SELECT FUNINSID FROM FUNCIONARIOS_INSTITUTOS "
                                       "WHERE FUNCEDULA = ? AND AREID = ?"),
                        {kAna, kInfo})
                .toString();
        const long antes = TDB::count(QStringLiteral("HORAS"));

        const QString registro = QStringLiteral("frmRegistroHoras");
        struct Bloque {
            const char* actividad;
            bool docente;
        };
        int hechos = 0;
        for (const Bloque& b : {Bloque{"Clases", true}, Bloque{"Reuniones", false}}) {
            PASO(u().toolbar(consola, QStringLiteral("nuevo")));
            PASO(u().window(registro));
            PASO(u().chooseTab(registro, QStringLiteral("Contrato")));
            PASO(u().choose(registro, QStringLiteral("dtcContratos"), contrato));
            PASO(u().chooseTab(registro, QStringLiteral("Horas")));
            PASO(u().typeInto(registro, QStringLiteral("txtHoras"), QStringLiteral("2,5")));
            PASO(u().choose(registro, QStringLiteral("dtcTipoHoras"), QStringLiteral("Común")));
            PASO(u().choose(registro, QStringLiteral("dtcAreas"), QStringLiteral("Informática")));
            PASO(u().choose(registro, QStringLiteral("dtcDestinos"),
                            QStringLiteral("Docencia directa")));
            PASO(u().choose(registro, QStringLiteral("dtcActividades"),
                            QString::fromUtf8(b.actividad)));
            if (b.docente) {
                PASO(u().choose(registro, QStringLiteral("dtcRubros"),
                                QStringLiteral("Docencia de grado")));
                PASO(u().choose(registro, QStringLiteral("dtcMaterias"),
                                QStringLiteral("Bases de datos")));
                PASO(u().choose(registro, QStringLiteral("cboTurno"), QStringLiteral("Tarde")));
                PASO(u().typeInto(registro, QStringLiteral("txtHorarioInicial"),
                                  QStringLiteral("14:00")));
                PASO(u().typeInto(registro, QStringLiteral("txtHorarioFinal"),
                                  QStringLiteral("16:30")));
            }
            PASO(u().choose(registro, QStringLiteral("cboMoneda"),
                            QStringLiteral("Pesos Uruguayos")));
            PASO(u().shot(registro, QStringLiteral("registro-") + QString::fromUtf8(b.actividad)));
            PASO(u().pressAndWaitGone(registro, QStringLiteral("cmdGuardar")));
            ++hechos;
            QVERIFY(
                eventually([&] { return TDB::count(QStringLiteral("HORAS")) == antes + hechos; }));
        }
        QCOMPARE(horasDeAna(QStringLiteral("HORAS")), 2L);
        const qlonglong docente = bloqueDeAna(QStringLiteral("CLAS"));
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT MATID FROM HORAS_RUBROS_MATERIAS WHERE HORID = ?"),
                        {docente})
                .toString(),
            QStringLiteral("BDAT"));
        QCOMPARE(
            TDB::scalar(QStringLiteral("SELECT HORHORAS FROM HORAS WHERE HORID = ?"), {docente})
                .toDouble(),
            2.5);

        // The console lists both; the teaching one is changed, the other deleted.
        PASO(u().clickRow(consola, QStringLiteral("dtgMesActual"), {QString::number(docente)}));
        PASO(u().shot(consola, QStringLiteral("usuario-comun-con-horas")));
        PASO(u().toolbar(consola, QStringLiteral("modificar")));
        const QString modifico = QStringLiteral("frmModificoHoras");
        PASO(u().window(modifico));
        PASO(u().typeInto(modifico, QStringLiteral("txtHoras"), QStringLiteral("3")));
        PASO(u().shot(modifico, QStringLiteral("modifico")));
        PASO(u().pressAndWaitGone(modifico, QStringLiteral("cmdGuardar")));
        QVERIFY(eventually([&] {
            return TDB::scalar(QStringLiteral("SELECT HORHORAS FROM HORAS WHERE HORID = ?"),
                               {docente})
                       .toDouble() == 3.0;
        }));

        const qlonglong otra = bloqueDeAna(QStringLiteral("REUN"));
        PASO(u().clickRow(consola, QStringLiteral("dtgMesActual"), {QString::number(otra)}));
        PASO(u().toolbar(consola, QStringLiteral("eliminar")));
        PASO(!u().answer(QStringLiteral("Sí"), QStringLiteral("eliminar")).isNull());
        QVERIFY(eventually([&] {
            return TDB::count(QStringLiteral("HORAS"), QStringLiteral("HORID = ?"), {otra}) == 0;
        }));
        QCOMPARE(horasDeAna(QStringLiteral("HORAS")), 1L);
        salir(consola);
    }

    // The area head switches to that user, prints the area's report to PDF
    // and asks for the closing, exporting the area's hours; the super user
    // approves it; the area head closes the month, charts the archive and
    // prints the budget.
    void cierreDelMes() {
        const QString jefe = QStringLiteral("frmJefeArea");
        PASO(entrar(QStringLiteral("jefe"), QStringLiteral("jefe1"), jefe));
        PASO(u().chooseTab(jefe, QStringLiteral("Funcionarios")));
        PASO(u().clickRow(jefe, QStringLiteral("dtgFuncionarios"), {kAna}));
        PASO(u().toolbar(jefe, QStringLiteral("cambio")));
        // The month's hours shown are now that user's: the block she kept.
        const QString suya = QString::number(bloqueDeAna(QStringLiteral("CLAS")));
        PASO(u().chooseTab(jefe, QStringLiteral("Mes en curso")));
        PASO(u().clickRow(jefe, QStringLiteral("dtgMesActual"), {suya}));
        PASO(u().shot(jefe, QStringLiteral("jefe-cambio")));

        // The area's report of the month, printed to PDF.
        PASO(u().menuItem(jefe, QStringLiteral("imprimir"), QStringLiteral("area")));
        const QStringList paginas = imprimirPdf(QStringLiteral("dtrReporteMesActualArea"),
                                                QStringLiteral("jefe-reporte-area"));
        PASO(!paginas.isEmpty());
        QVERIFY2(paginas.join(QLatin1Char(' ')).contains(kAna), qPrintable(paginas.value(0)));

        PASO(u().chooseTab(jefe, QStringLiteral("Cierre de mes")));
        const long solicitudes = TDB::count(QStringLiteral("CIERREMESES"));
        PASO(u().press(jefe, QStringLiteral("cmdSolicitarCierre")));
        PASO(u().press(jefe, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually(
                     [&] { return TDB::count(QStringLiteral("CIERREMESES")) == solicitudes + 1; }),
                 qPrintable(u().boxShown()));
        const QVariant id = TDB::scalar(QStringLiteral("SELECT MAX(CIEMESID) FROM CIERREMESES"));
        PASO(u().shot(jefe, QStringLiteral("jefe-solicitud")));

        // The area's open hours to a workbook, at the path typed in the
        // input box.
        const QString libro = carpeta_.filePath(QStringLiteral("horas del área.xlsx"));
        PASO(u().press(jefe, QStringLiteral("cmdExportar")));
        PASO(!u().answerInput(libro, QStringLiteral("jefe-exportar")).isNull());
        PASO(!u().answer(QStringLiteral("Aceptar"), QStringLiteral("jefe-exportado")).isNull());
        QVERIFY(QFileInfo(libro).size() > 0);
        salir(jefe);

        const QString super = QStringLiteral("frmSuperUsuario");
        PASO(entrar(QStringLiteral("super"), QStringLiteral("super1"), super));
        PASO(u().chooseTab(super, QStringLiteral("Cierre de mes")));
        PASO(u().choose(super, QStringLiteral("dtcAreas"), QStringLiteral("Informática")));
        // The request is in the name of the user the area head switched to.
        PASO(u().clickRow(super, QStringLiteral("dtgCierreMeses"),
                          {QStringLiteral("Ana, Pereira")}));
        PASO(u().press(super, QStringLiteral("chkCierreAutorizado")));
        PASO(!u().answer(QStringLiteral("Sí"), QStringLiteral("super-autoriza")).isNull());
        PASO(u().press(super, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually([&] { return bandera(QStringLiteral("CIEMESAPROBADO"), id); }),
                 qPrintable(u().boxShown()));
        PASO(u().shot(super, QStringLiteral("super-aprueba")));
        salir(super);

        PASO(entrar(QStringLiteral("jefe"), QStringLiteral("jefe1"), jefe));
        PASO(u().chooseTab(jefe, QStringLiteral("Cierre de mes")));
        // Asked and cut off today, approved.
        const QString hoy =
            vt::forms::formatValue(QDate::currentDate(), vt::data::DisplayFormat::Date);
        PASO(
            u().clickRow(jefe, QStringLiteral("dtgCierreMeses"), {hoy, hoy, QStringLiteral("Si")}));
        const auto abiertasInfo = [] {
            return TDB::count(QStringLiteral("HORAS"),
                              QStringLiteral("AREID = ? AND HORFECHA <= ?"),
                              {kInfo, QDate::currentDate()});
        };
        const long abiertas = abiertasInfo();
        const long archivadas = TDB::count(QStringLiteral("HHORAS"));
        QVERIFY(abiertas > 0);
        PASO(u().press(jefe, QStringLiteral("cmdCerrar")));
        PASO(!u().answer(QStringLiteral("Sí"), QStringLiteral("jefe-confirma-cierre")).isNull());
        QVERIFY2(eventually([&] { return bandera(QStringLiteral("CIEMESCERRADO"), id); }),
                 qPrintable(u().boxShown()));
        QCOMPARE(abiertasInfo(), 0L);
        QCOMPARE(TDB::count(QStringLiteral("HHORAS")), archivadas + abiertas);
        QCOMPARE(horasDeAna(QStringLiteral("HHORAS")), 1L);
        PASO(u().shot(jefe, QStringLiteral("jefe-cierre")));

        // The archive charted.
        PASO(u().chooseTab(jefe, QStringLiteral("Estadísticas")));
        PASO(u().press(jefe, QStringLiteral("cmdGraficar")));
        const QString grafica = QStringLiteral("frmEstadisticasJefeArea");
        PASO(u().window(grafica));
        PASO(u().shot(grafica, QStringLiteral("jefe-grafica")));
        QVERIFY2(u().boxShown().isEmpty(), qPrintable(u().boxShown()));
        PASO(u().close(grafica));

        // The budget of the year's archive, teaching activities, printed:
        // the block just archived is among its "Clases".
        PASO(u().chooseTab(jefe, QStringLiteral("Presupuesto")));
        PASO(u().press(jefe, QStringLiteral("optConsulta1")));
        PASO(u().press(jefe, QStringLiteral("chkActividadesDocentes")));
        PASO(u().press(jefe, QStringLiteral("cmdComenzar")));
        PASO(u().clickRow(jefe, QStringLiteral("dtgPresupuesto"), {QStringLiteral("Clases")}));
        PASO(u().shot(jefe, QStringLiteral("jefe-presupuesto-anual")));
        PASO(u().press(jefe, QStringLiteral("cmdImprimir")));
        const QStringList hojas = imprimirPdf(QStringLiteral("dtrPresupuestoJefeArea"),
                                              QStringLiteral("jefe-presupuesto"));
        QVERIFY2(hojas.join(QLatin1Char(' ')).contains(QStringLiteral("Clases")),
                 qPrintable(hojas.value(0)));
        salir(jefe);
    }

    // The administrator, through the menu, adds an area, an activity done in
    // it, a staff member with a contract in it and a user for that member;
    // the new user then logs in and their console opens.
    void administrador() {
        const QString menu = QStringLiteral("frmAdministrador");
        PASO(entrar(QStringLiteral("admin"), QStringLiteral("admin1"), menu));

        const QString areas = QStringLiteral("frmMantAreas");
        PASO(u().press(menu, QStringLiteral("cmdAreas")));
        PASO(u().window(areas));
        PASO(u().press(areas, QStringLiteral("cmdNuevo")));
        PASO(u().typeInto(areas, QStringLiteral("txtCodigo"), kQuim));
        PASO(u().typeInto(areas, QStringLiteral("txtDescripcion"), QStringLiteral("Química")));
        PASO(u().shot(areas, QStringLiteral("administrador-areas")));
        PASO(u().press(areas, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually([] {
                     return TDB::scalar(QStringLiteral("SELECT AREDESCRIPCION FROM AREAS WHERE "
                                                       "AREID = ?"),
                                        {kQuim})
                                .toString() == QStringLiteral("Química");
                 }),
                 qPrintable(u().boxShown()));
        PASO(u().close(areas));

        // An activity, then the new area chosen among those that do it.
        const QString actividades = QStringLiteral("frmMantActividades");
        PASO(u().press(menu, QStringLiteral("cmdActividades")));
        PASO(u().window(actividades));
        PASO(u().press(actividades, QStringLiteral("cmdNuevo")));
        PASO(u().typeInto(actividades, QStringLiteral("txtCodigo"), QStringLiteral("LABQ")));
        PASO(u().typeInto(actividades, QStringLiteral("txtDescripcion"),
                          QStringLiteral("Laboratorio")));
        PASO(u().press(actividades, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually([] {
                     return TDB::count(QStringLiteral("ACTIVIDADES"), QStringLiteral("ACTID = ?"),
                                       {QStringLiteral("LABQ")}) == 1;
                 }),
                 qPrintable(u().boxShown()));
        PASO(u().clickRow(actividades, QStringLiteral("dtgActividades"),
                          {QStringLiteral("Laboratorio")}));
        PASO(u().shot(actividades, QStringLiteral("administrador-actividad-elegida")));
        PASO(u().waitText(actividades, QStringLiteral("txtCodigo"), QStringLiteral("LABQ")));
        PASO(u().choose(actividades, QStringLiteral("dtcAreas"), QStringLiteral("Química")));
        PASO(u().press(actividades, QStringLiteral("cmdAgregar")));
        QVERIFY2(eventually([] {
                     return TDB::count(QStringLiteral("AREAS_ACTIVIDADES"),
                                       QStringLiteral("AREID = ? AND ACTID = ?"),
                                       {kQuim, QStringLiteral("LABQ")}) == 1;
                 }),
                 qPrintable(u().boxShown()));
        PASO(u().shot(actividades, QStringLiteral("administrador-actividades")));
        PASO(u().close(actividades));

        // A staff member, saved first, then a contract typed into its grid.
        const QString funcionarios = QStringLiteral("frmMantFuncionarios");
        PASO(u().press(menu, QStringLiteral("cmdFuncionarios")));
        PASO(u().window(funcionarios));
        PASO(u().press(funcionarios, QStringLiteral("cmdNuevo")));
        PASO(u().typeInto(funcionarios, QStringLiteral("txtCedula"), kQuimico));
        PASO(u().typeInto(funcionarios, QStringLiteral("txtNombres"), QStringLiteral("Marie")));
        PASO(
            u().typeInto(funcionarios, QStringLiteral("txtApellidos"), QStringLiteral("Zorrilla")));
        PASO(u().press(funcionarios, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually([] {
                     return TDB::scalar(QStringLiteral("SELECT FUNAPELLIDOS FROM FUNCIONARIOS "
                                                       "WHERE FUNCEDULA = ?"),
                                        {kQuimico})
                                .toString() == QStringLiteral("Zorrilla");
                 }),
                 qPrintable(u().boxShown()));
        PASO(u().clickRow(funcionarios, QStringLiteral("dtgFuncionarios"), {kQuimico}));
        PASO(u().press(funcionarios, QStringLiteral("cmdNuevoContrato")));
        for (int i = 0; i < kContratoQuimico.size(); ++i)
            PASO(u().editCell(funcionarios, QStringLiteral("dtgContratos"), 0, i,
                              kContratoQuimico[i]));
        PASO(u().shot(funcionarios, QStringLiteral("administrador-funcionarios")));
        PASO(u().press(funcionarios, QStringLiteral("cmdGuardarContrato")));
        QVERIFY2(eventually(contratoQuimicoGuardado), qPrintable(u().boxShown()));
        verificarContratoQuimico();
        if (QTest::currentTestFailed()) return;
        PASO(u().close(funcionarios));

        // A common user for that member, with a typed password.
        const QString usuarios = QStringLiteral("frmMantUsuarios");
        PASO(u().press(menu, QStringLiteral("cmdUsuarios")));
        PASO(u().window(usuarios));
        PASO(u().press(usuarios, QStringLiteral("cmdNuevo")));
        PASO(u().choose(usuarios, QStringLiteral("dtcFuncionarios"),
                        QStringLiteral("Marie Zorrilla")));
        PASO(u().choose(usuarios, QStringLiteral("dtcPermisos"), QStringLiteral("Usuario común")));
        PASO(u().typeInto(usuarios, QStringLiteral("txtLogin"), kLoginQuimica));
        PASO(u().typeInto(usuarios, QStringLiteral("txtPassword"), kClaveQuimica));
        PASO(u().shot(usuarios, QStringLiteral("administrador-usuarios")));
        PASO(u().press(usuarios, QStringLiteral("cmdGuardar")));
        QVERIFY2(eventually(usuarioQuimicaGuardado), qPrintable(u().boxShown()));
        verificarUsuarioQuimica();
        if (QTest::currentTestFailed()) return;
        PASO(u().close(usuarios));
        salir(menu, QStringLiteral("cmdSalir"));

        // The new user enters with that password: their own console opens.
        PASO(entrar(kLoginQuimica, kClaveQuimica, QStringLiteral("frmUsuarioComun")));
        salir(QStringLiteral("frmUsuarioComun"));
    }
};

VT_TEST_MAIN(tst_TourX11)
#include "tst_TourX11.moc"
