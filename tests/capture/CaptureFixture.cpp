#include "CaptureFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/Values.h"
#include "platform/db/Recordset.h"
#include "platform/forms/BoundControls.h"
#include "support/TestSupport.h"

namespace vt::test::capture {

namespace {

using TDB = vt::test::TestDatabase;

void insertAll(const QString& sql, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows) TDB::exec(sql, row);
}

qlonglong insertContract(const QVariantList& values) {
    TDB::exec(QStringLiteral(
                  "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, "
                  "FunInsHoras_Semanales, FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, "
                  "FunInsHorarioSalida, FunInsInicio, FunInsFinal, FunInsFinContrato) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
    return TDB::scalar(QStringLiteral("SELECT MAX(FunInsId) FROM FUNCIONARIOS_INSTITUTOS"))
        .toLongLong();
}

}  // namespace

Fixture loadFixture() {
    insertAll(QStringLiteral("INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES (?, ?)"),
              {{QStringLiteral("I1"), QStringLiteral("Instituto Uno")},
               {QStringLiteral("I2"), QStringLiteral("Instituto Dos")}});
    insertAll(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
              {{QStringLiteral("AR1"), QStringLiteral("Docencia")},
               {QStringLiteral("AR2"), QStringLiteral("Investigación")},
               {QStringLiteral("AR3"), QStringLiteral("Extensión")}});
    insertAll(QStringLiteral("INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) "
                             "VALUES (?, ?, ?)"),
              {{QStringLiteral("DOC"), QStringLiteral("Clases"), true},
               {QStringLiteral("ADM"), QStringLiteral("Administración"), false},
               {QStringLiteral("INV"), QStringLiteral("Investigar"), false}});
    insertAll(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
              {{QStringLiteral("AR1"), QStringLiteral("DOC")},
               {QStringLiteral("AR1"), QStringLiteral("ADM")},
               {QStringLiteral("AR2"), QStringLiteral("INV")}});
    insertAll(QStringLiteral("INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES (?, ?)"),
              {{QStringLiteral("D1"), QStringLiteral("Grado")},
               {QStringLiteral("D2"), QStringLiteral("Posgrado")}});
    insertAll(QStringLiteral(
                  "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
              {{QStringLiteral("COM"), QStringLiteral("Comunes"), 1.0},
               {QStringLiteral("EXT"), QStringLiteral("Extras"), 1.5}});
    insertAll(QStringLiteral("INSERT INTO RUBROS (RubId, RubDescripcion) VALUES (?, ?)"),
              {{QStringLiteral("R1"), QStringLiteral("Rubro Uno")},
               {QStringLiteral("R2"), QStringLiteral("Rubro Dos")}});
    insertAll(QStringLiteral("INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES (?, ?)"),
              {{QStringLiteral("M1"), QStringLiteral("Matemática")},
               {QStringLiteral("M2"), QStringLiteral("Física")},
               {QStringLiteral("M3"), QStringLiteral("Química")}});
    insertAll(QStringLiteral("INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES (?, ?)"),
              {{QStringLiteral("R1"), QStringLiteral("M1")},
               {QStringLiteral("R1"), QStringLiteral("M2")},
               {QStringLiteral("R2"), QStringLiteral("M3")}});
    insertAll(QStringLiteral(
                  "INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES (?, ?, ?)"),
              {{QStringLiteral("DOC"), QStringLiteral("R1"), QStringLiteral("M1")},
               {QStringLiteral("DOC"), QStringLiteral("R1"), QStringLiteral("M2")},
               {QStringLiteral("DOC"), QStringLiteral("R2"), QStringLiteral("M3")}});
    insertAll(
        QStringLiteral("INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, "
                       "FunTelefonos, FunDireccion, FunFacturador) VALUES (?, ?, ?, ?, ?, ?)"),
        {{kAna, QStringLiteral("Ana"), QStringLiteral("Pérez"), QStringLiteral("099 111"),
          QStringLiteral("Rivera 1234"), true},
         {kBruno, QStringLiteral("Bruno"), QStringLiteral("Díaz"), QStringLiteral("099 222"),
          QStringLiteral("Colonia 55"), false}});

    Fixture f;
    f.anaFirst =
        insertContract({kAna, QStringLiteral("I1"), QStringLiteral("AR1"), QStringLiteral("A1"),
                        20.0, 150.5, QStringLiteral("Pesos Uruguayos"), QTime(8, 0), QTime(12, 0),
                        QDate(2024, 3, 1), QDate(2024, 12, 31), false});
    f.anaSecond =
        insertContract({kAna, QStringLiteral("I2"), QStringLiteral("AR2"), QStringLiteral("B2"),
                        10.0, 40.0, QStringLiteral("Dolares"), QTime(14, 0), QTime(18, 0),
                        QDate(2023, 1, 15), QDate(2025, 6, 30), false});
    f.bruno =
        insertContract({kBruno, QStringLiteral("I1"), QStringLiteral("AR1"), QStringLiteral("C"),
                        30.0, 120.0, QStringLiteral("Pesos Uruguayos"), QTime(9, 0), QTime(15, 0),
                        QDate(2022, 2, 1), QDate(2022, 11, 30), false});
    return f;
}

qlonglong insertBlock(const Block& b) {
    TDB::exec(QStringLiteral("INSERT INTO HORAS (FunCedula, AreId, ActId, DesId, FunInsId, "
                             "HorFecha, HorSemana, HorValorHora, HorHoras, HorCategoria, TipId, "
                             "HorMoneda, HorHorarioInicial, HorHorarioFinal) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {b.cedula, b.areId, b.actId, b.desId, b.funInsId, b.fecha, b.semana, b.valorHora,
               b.horas, b.categoria, b.tipId, b.moneda, b.inicio, b.fin});
    return TDB::scalar(QStringLiteral("SELECT MAX(HorId) FROM HORAS")).toLongLong();
}

void insertTeachingRow(qlonglong horId, const QString& rubId, const QString& matId,
                       const QVariant& turno) {
    TDB::exec(QStringLiteral("INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, "
                             "HorRubMatTurno) VALUES (?, ?, ?, ?)"),
              {horId, rubId, matId, turno});
}

void insertWorkshopActivity(const QList<std::pair<QString, QString>>& pairs) {
    const QString activity = QStringLiteral("TAL");
    TDB::exec(QStringLiteral(
                  "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
              {activity, QStringLiteral("Talleres"), true});
    TDB::exec(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
              {QStringLiteral("AR1"), activity});
    for (const auto& [rubId, matId] : pairs)
        TDB::exec(
            QStringLiteral(
                "INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES (?, ?, ?)"),
            {activity, rubId, matId});
}

void removeSubject(const QString& matId) {
    auto other = TDB::connect();
    for (const char* table : {"DOCENTES_RUBROS_MATERIAS", "RUBROS_MATERIAS", "MATERIAS"})
        other->execute(QStringLiteral("DELETE FROM %1 WHERE MatId=?").arg(QLatin1String(table)),
                       {matId});
}

QVariantMap rowOf(const QString& sql, const QVariantList& params) {
    auto connection = TDB::connect();
    auto rows = connection->openRecordset(sql, params);
    QVariantMap row;
    if (rows->RecordCount() == 0) return row;
    for (int column = 0; column < rows->fieldCount(); ++column)
        row.insert(rows->fieldName(column).toLower(), rows->value(0, column));
    return row;
}

QVariantMap horasRow(qlonglong horId) {
    return rowOf(QStringLiteral("SELECT * FROM HORAS WHERE HorId=?"), {horId});
}

QStringList tableDump(const QString& table) {
    auto connection = TDB::connect();
    auto rows = connection->openRecordset(QStringLiteral("SELECT * FROM ") + table);
    QStringList dump;
    for (long row = 0; row < rows->RecordCount(); ++row) {
        QStringList values;
        for (int column = 0; column < rows->fieldCount(); ++column) {
            const QVariant value = rows->value(row, column);
            values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        dump << values.join(QLatin1Char('|'));
    }
    dump.sort();
    return dump;
}

QStringList hoursTablesDump() {
    QStringList dump;
    for (const QString& table : {QStringLiteral("HORAS"), QStringLiteral("HORAS_RUBROS_MATERIAS")})
        for (const QString& row : tableDump(table)) dump << table + QLatin1Char(':') + row;
    return dump;
}

void checkSharedDesign(QWidget* window) {
    auto* tabs = control<QTabWidget>(window, QStringLiteral("tabRegistroHoras"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Horas"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Contrato"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!control<QCalendarWidget>(window, QStringLiteral("mvSemana"))->isVisible());

    QCOMPARE(
        items(control<QComboBox>(window, QStringLiteral("cboTurno"))),
        QStringList({QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche")}));
    QCOMPARE(items(control<QComboBox>(window, QStringLiteral("cboMoneda"))),
             QStringList({QStringLiteral("Pesos Uruguayos"), QStringLiteral("Dolares")}));
    for (const char* name : {"cboTurno", "cboMoneda"})
        QVERIFY2(!control<QComboBox>(window, QLatin1String(name))->isEditable(), name);

    auto format = [&](const char* name) {
        return control<vt::forms::BoundTextBox>(window, QLatin1String(name))->displayFormat();
    };
    QCOMPARE(format("txtHoras"), QStringLiteral("0,00"));
    QCOMPARE(format("txtHorarioInicial"), QStringLiteral("H:mm"));
    QCOMPARE(format("txtHorarioFinal"), QStringLiteral("H:mm"));
    // The contract's times and values as every window shows them.
    QCOMPARE(format("txtContratoHoraEntrada"), QStringLiteral("HH:mm"));
    QCOMPARE(format("txtContratoHoraSalida"), QStringLiteral("H:mm"));
    QCOMPARE(format("txtContratoValorHora"), QStringLiteral("0,00"));
    QCOMPARE(format("txtContratoHorasSemanales"), QStringLiteral("0,00"));
    QCOMPARE(control<QDateEdit>(window, QStringLiteral("dtpFechas0"))->displayFormat(),
             QStringLiteral("d-MMM-yy"));
    QCOMPARE(control<QDateEdit>(window, QStringLiteral("dtpFechas1"))->displayFormat(),
             QStringLiteral("d-M-yy"));
    QCOMPARE(control<QDateEdit>(window, QStringLiteral("dtpFechas2"))->displayFormat(),
             QStringLiteral("d-M-yy"));

    // Every label with the control it stands for, on its tab.
    const QList<std::tuple<const char*, QString, const char*>> labels = {
        {"tabHoras", QStringLiteral("Horas:"), "txtHoras"},
        {"tabHoras", QStringLiteral("Tipo de horas:"), "dtcTipoHoras"},
        {"tabHoras", QStringLiteral("Fecha:"), "dtpFechas0"},
        {"tabHoras", QStringLiteral("Semana:"), "txtSemana"},
        {"tabHoras", QStringLiteral("Area:"), "dtcAreas"},
        {"tabHoras", QStringLiteral("Destino:"), "dtcDestinos"},
        {"tabHoras", QStringLiteral("Actividad:"), "dtcActividades"},
        {"tabHoras", QStringLiteral("Rubro:"), "dtcRubros"},
        {"tabHoras", QStringLiteral("Materia:"), "dtcMaterias"},
        {"tabHoras", QStringLiteral("Turno:"), "cboTurno"},
        {"tabHoras", QStringLiteral("Horario:"), "txtHorarioInicial"},
        {"tabHoras", QStringLiteral("a"), "txtHorarioFinal"},
        {"tabHoras", QStringLiteral("Valor de la hora:"), "txtValorHora"},
        {"tabHoras", QStringLiteral("Moneda:"), "cboMoneda"},
        {"tabHoras", QStringLiteral("Categoría:"), "txtCategoria"},
        {"tabContrato", QStringLiteral("Seleccione el código de contrato:"), "dtcContratos"},
        {"tabContrato", QStringLiteral("Inicio:"), "dtpFechas1"},
        {"tabContrato", QStringLiteral("Fin:"), "dtpFechas2"},
        {"tabContrato", QStringLiteral("Instituto:"), "txtContratoInstituto"},
        {"tabContrato", QStringLiteral("Area:"), "txtContratoArea"},
        {"tabContrato", QStringLiteral("Valor hora:"), "txtContratoValorHora"},
        {"tabContrato", QStringLiteral("Moneda:"), "txtContratoMoneda"},
        {"tabContrato", QStringLiteral("Horas semanales:"), "txtContratoHorasSemanales"},
        {"tabContrato", QStringLiteral("H.entrada:"), "txtContratoHoraEntrada"},
        {"tabContrato", QStringLiteral("H.salida:"), "txtContratoHoraSalida"},
        {"tabContrato", QStringLiteral("Categoría:"), "txtContratoCategoria"},
        {"tabContrato", QStringLiteral("Cedula:"), "txtCedula"},
        {"tabContrato", QStringLiteral("Nombres:"), "txtNombres"},
        {"tabContrato", QStringLiteral("Apellidos:"), "txtApellidos"},
        {"tabContrato", QStringLiteral("Dirección:"), "txtDireccion"},
        {"tabContrato", QStringLiteral("Telefonos:"), "txtTelefonos"},
    };
    for (const auto& [tab, text, name] : labels) {
        QWidget* buddy = nullptr;
        for (QLabel* label : control(window, QLatin1String(tab))->findChildren<QLabel*>())
            if (label->text() == text) buddy = label->buddy();
        QVERIFY2(buddy == control(window, QLatin1String(name)), qPrintable(text));
    }
    QCOMPARE(control<QCheckBox>(window, QStringLiteral("chkFacturador"))->text(),
             QStringLiteral("Factura las horas"));

    const QList<std::tuple<const char*, QString, QString>> buttons = {
        {"cmdGuardar", QStringLiteral("Guardar"), QStringLiteral("Guarda los cambios")},
        {"cmdCerrar", QStringLiteral("Cerrar"),
         QStringLiteral("Cerrar la ventana de registro de horas")},
    };
    for (const auto& [name, caption, tip] : buttons) {
        auto* button = control<QPushButton>(window, QLatin1String(name));
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->accessibleName(), caption);
        QCOMPARE(button->toolTip(), tip);
        QVERIFY2(!button->icon().isNull(), name);
    }

    // What no choice changes.
    for (const char* name : {"txtHoras", "dtcTipoHoras", "dtpFechas0", "dtcAreas", "dtcDestinos",
                             "cboMoneda", "dtcContratos"})
        QVERIFY2(control(window, QLatin1String(name))->isEnabled(), name);
    for (const char* name :
         {"txtSemana", "dtpFechas1", "dtpFechas2", "txtContratoInstituto", "txtContratoArea",
          "txtContratoValorHora", "txtContratoMoneda", "txtContratoHorasSemanales",
          "txtContratoHoraEntrada", "txtContratoHoraSalida", "txtContratoCategoria",
          "chkFacturador", "txtCedula", "txtNombres", "txtApellidos", "txtDireccion",
          "txtTelefonos"})
        QVERIFY2(!control(window, QLatin1String(name))->isEnabled(), name);

    // The length limits hold for typed text (rate and category are editable
    // for a staff member who bills the hours).
    const QList<std::pair<const char*, QString>> limits = {
        {"txtHoras", QStringLiteral("123456")},
        {"txtValorHora", QStringLiteral("123456")},
        {"txtCategoria", QStringLiteral("12")},
    };
    for (const auto& [name, kept] : limits) {
        auto* limited = control<QLineEdit>(window, QLatin1String(name));
        QVERIFY2(limited->isEnabled(), name);
        typeInto(limited, QStringLiteral("12345678"));
        QCOMPARE(limited->text(), kept);
    }
}

void closeWaysData() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cerrar") << false;
    QTest::newRow("close box") << true;
}

}  // namespace vt::test::capture
