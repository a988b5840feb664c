/*
 * Fills the test database with a small linked set of rows, reads rows back for comparison and
 * checks the widgets of an hours window against one fixed design. loadFixture runs first in a
 * test, because the later inserts name its codes (area "AR1", activity "DOC") and the keys it
 * returns. The window under test then works on the same database, and the dump functions turn the
 * tables into sorted text, so a test compares the text from before and after an action. The design
 * check needs an open window and leaves typed text behind in three boxes.
 */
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
#include "support/Rows.h"
#include "support/TestSupport.h"

namespace vt::test::capture {

namespace {

using TDB = vt::test::TestDatabase;
using namespace vt::test::rows;

// Decodes as UTF-8 because several descriptions hold accents, such as "Investigación"; a Latin-1
// conversion would store two wrong characters for the "ó".
QString s(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// Inserts code rows before the link rows that name them, and staff before their contracts, so no
// row refers to a key that is not there yet. Expects tables without these keys, as startTest
// leaves them after its reset.
Fixture loadFixture() {
    // Only the first element spells out std::pair: it fixes the element type of the list as a pair
    // of const char*, and the plain braces after it convert to that type.
    for (auto [id, name] : {std::pair{"I1", "Instituto Uno"}, {"I2", "Instituto Dos"}})
        insert(Institute{.id = s(id), .descripcion = s(name)});
    for (auto [id, name] :
         {std::pair{"AR1", "Docencia"}, {"AR2", "Investigación"}, {"AR3", "Extensión"}})
        insert(Area{.id = s(id), .descripcion = s(name)});
    insert(Activity{.id = s("DOC"), .descripcion = s("Clases"), .esDocente = true});
    insert(Activity{.id = s("ADM"), .descripcion = s("Administración"), .esDocente = false});
    insert(Activity{.id = s("INV"), .descripcion = s("Investigar"), .esDocente = false});
    // "AR3" gets no link, which gives the tests an area whose activity list is empty.
    for (auto [area, activity] : {std::pair{"AR1", "DOC"}, {"AR1", "ADM"}, {"AR2", "INV"}})
        insert(AreaActivity{.areId = s(area), .actId = s(activity)});
    for (auto [id, name] : {std::pair{"D1", "Grado"}, {"D2", "Posgrado"}})
        insert(Destination{.id = s(id), .descripcion = s(name)});
    insert(HourType{.id = s("COM"), .descripcion = s("Comunes"), .porcentaje = 1.0});
    insert(HourType{.id = s("EXT"), .descripcion = s("Extras"), .porcentaje = 1.5});
    for (auto [id, name] : {std::pair{"R1", "Rubro Uno"}, {"R2", "Rubro Dos"}})
        insert(BudgetLine{.id = s(id), .descripcion = s(name)});
    for (auto [id, name] : {std::pair{"M1", "Matemática"}, {"M2", "Física"}, {"M3", "Química"}})
        insert(Subject{.id = s(id), .descripcion = s(name)});
    // One list feeds both link tables below, so the subjects of a budget line and those that "DOC"
    // may book are the same three pairs. A pair added here therefore shows up in the window's
    // lists for "DOC" too.
    const std::initializer_list<std::pair<const char*, const char*>> lineSubjects = {
        {"R1", "M1"}, {"R1", "M2"}, {"R2", "M3"}};
    for (auto [line, subject] : lineSubjects)
        insert(BudgetLineSubject{.rubId = s(line), .matId = s(subject)});
    for (auto [line, subject] : lineSubjects)
        insert(TeachingSubject{.actId = s("DOC"), .rubId = s(line), .matId = s(subject)});
    // Ana's other fields come from the defaults of the Staff row; Bruno's are spelled out so that
    // his data differ from hers.
    insert(Staff{.cedula = kAna});
    insert(Staff{.cedula = kBruno,
                 .nombres = s("Bruno"),
                 .apellidos = s("Díaz"),
                 .telefonos = s("099 222"),
                 .direccion = s("Colonia 55"),
                 .facturador = false});

    Fixture f;
    // Only area and owner are set, so rate, category, dates and institute are the defaults of the
    // Contract row. Tests rely on them, for example on the rate 150.5 and category "A1" after
    // choosing this contract.
    f.anaFirst = insert(Contract{.cedula = kAna, .areId = s("AR1")});
    // Differs from the first contract in institute, area, category, rate and dates, so a window
    // that shows the wrong contract of Ana's fails the comparison.
    f.anaSecond = insert(Contract{.cedula = kAna,
                                  .insId = s("I2"),
                                  .areId = s("AR2"),
                                  .categoria = s("B2"),
                                  .horasSemanales = 10.0,
                                  .valorHora = 40.0,
                                  .moneda = s("Dolares"),
                                  .entrada = QTime(14, 0),
                                  .salida = QTime(18, 0),
                                  .inicio = QDate(2023, 1, 15),
                                  .fin = QDate(2025, 6, 30)});
    f.bruno = insert(Contract{.cedula = kBruno,
                              .areId = s("AR1"),
                              .categoria = s("C"),
                              .horasSemanales = 30.0,
                              .valorHora = 120.0,
                              .entrada = QTime(9, 0),
                              .salida = QTime(15, 0),
                              .inicio = QDate(2022, 2, 1),
                              .fin = QDate(2022, 11, 30)});
    return f;
}

// The derived Block adds a constructor that presets the area and no field of its own, so passing
// it on as its base loses nothing.
qlonglong insertBlock(const Block& block) {
    return insert(static_cast<const vt::test::rows::Block&>(block));
}

// The shift is a QVariant and can therefore carry a null as well as text. The block must be
// inserted first, since horId is its key.
void insertTeachingRow(qlonglong horId, const QString& rubId, const QString& matId,
                       const QVariant& turno) {
    insert(TeachingRow{.horId = horId, .rubId = rubId, .matId = matId, .turno = turno});
}

// Needs area "AR1" from loadFixture. The activity goes in before the rows that name it; with the
// single pair "R2", "M3" it ends up with one subject, and with no pairs it is listed but offers no
// budget line.
void insertWorkshopActivity(const QList<std::pair<QString, QString>>& pairs) {
    const QString activity = QStringLiteral("TAL");
    insert(Activity{.id = activity, .descripcion = s("Talleres"), .esDocente = true});
    insert(AreaActivity{.areId = s("AR1"), .actId = activity});
    for (const auto& [rubId, matId] : pairs)
        insert(TeachingSubject{.actId = activity, .rubId = rubId, .matId = matId});
}

void removeSubject(const QString& matId) {
    auto other = TDB::connect();
    // The two link tables are emptied of the subject before MATERIAS, so no link is left pointing
    // at a deleted row. The table name is pasted in because an SQL parameter cannot stand for one;
    // the key is bound. Rows of HORAS_RUBROS_MATERIAS are not touched.
    for (const char* table : {"DOCENTES_RUBROS_MATERIAS", "RUBROS_MATERIAS", "MATERIAS"})
        other->execute(QStringLiteral("DELETE FROM %1 WHERE MatId=?").arg(QLatin1String(table)),
                       {matId});
}

// Returns an empty map when the query finds nothing. Looking up a column in that map gives a null
// QVariant, just as a stored null does, so a test that expects nulls must check first that the map
// is not empty.
QVariantMap rowOf(const QString& sql, const QVariantList& params) {
    auto connection = TDB::connect();
    auto rows = connection->openRecordset(sql, params);
    QVariantMap row;
    if (rows->RecordCount() == 0) return row;
    // Keys are lowered here, so callers have to ask for "horhoras" and not "HorHoras"; a key in
    // mixed case finds nothing.
    for (int column = 0; column < rows->fieldCount(); ++column)
        row.insert(rows->fieldName(column).toLower(), rows->value(0, column));
    return row;
}

QVariantMap horasRow(qlonglong horId) {
    return rowOf(QStringLiteral("SELECT * FROM HORAS WHERE HorId=?"), {horId});
}

// The table name becomes part of the SQL text, so pass fixed names only. An empty table gives an
// empty list.
QStringList tableDump(const QString& table) {
    auto connection = TDB::connect();
    auto rows = connection->openRecordset(QStringLiteral("SELECT * FROM ") + table);
    QStringList dump;
    for (long row = 0; row < rows->RecordCount(); ++row) {
        QStringList values;
        for (int column = 0; column < rows->fieldCount(); ++column) {
            const QVariant value = rows->value(row, column);
            // Marks nulls, since toString would turn both a null and an empty text into "" and a
            // change from one to the other would go unnoticed.
            values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        dump << values.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so sorting the text keeps two dumps of the same rows equal
    // whatever order the database returns them in.
    dump.sort();
    return dump;
}

QStringList hoursTablesDump() {
    QStringList dump;
    // The prefix tells the two tables apart in the joined list, as in "HORAS:" followed by the
    // row's values.
    for (const QString& table : {QStringLiteral("HORAS"), QStringLiteral("HORAS_RUBROS_MATERIAS")})
        for (const QString& row : tableDump(table)) dump << table + QLatin1Char(':') + row;
    return dump;
}

// A failed QCOMPARE or QVERIFY returns from this function only, so the caller's next statement
// still runs. The typing comes last because it replaces the values of the boxes.
void checkSharedDesign(QWidget* window) {
    auto* tabs = control<QTabWidget>(window, QStringLiteral("tabRegistroHoras"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Horas"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Contrato"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!control<QCalendarWidget>(window, QStringLiteral("mvSemana"))->isVisible());

    // The order counts as well as the texts: the tests address shifts by index, with "Mañana" as
    // 0, "Tarde" as 1 and "Noche" as 2.
    QCOMPARE(
        items(control<QComboBox>(window, QStringLiteral("cboTurno"))),
        QStringList({QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche")}));
    QCOMPARE(items(control<QComboBox>(window, QStringLiteral("cboMoneda"))),
             QStringList({QStringLiteral("Pesos Uruguayos"), QStringLiteral("Dolares")}));
    for (const char* name : {"cboTurno", "cboMoneda"})
        QVERIFY2(!control<QComboBox>(window, QLatin1String(name))->isEditable(), name);

    // Looks the box up as a BoundTextBox, the type that has a displayFormat; a plain QLineEdit
    // would not do.
    auto format = [&](const char* name) {
        return control<vt::forms::BoundTextBox>(window, QLatin1String(name))->displayFormat();
    };
    QCOMPARE(format("txtHoras"), QStringLiteral("0,00"));
    QCOMPARE(format("txtHorarioInicial"), QStringLiteral("H:mm"));
    QCOMPARE(format("txtHorarioFinal"), QStringLiteral("H:mm"));
    // The contract's times and values as every window shows them.
    QCOMPARE(format("txtContratoHoraEntrada"), QStringLiteral("HH:mm"));
    // One "H" here against two for the entry time above; the patterns are compared exactly, so
    // making them alike breaks this check.
    QCOMPARE(format("txtContratoHoraSalida"), QStringLiteral("H:mm"));
    QCOMPARE(format("txtContratoValorHora"), QStringLiteral("0,00"));
    QCOMPARE(format("txtContratoHorasSemanales"), QStringLiteral("0,00"));
    // The block's date shows the month by its short name (MMM), while the two contract dates below
    // show its number, as in 15-1-23.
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
    // Searches within one tab page, because "Area:", "Moneda:" and "Categoría:" occur on both. A
    // label that is missing or has no buddy leaves the pointer null, which never equals the
    // expected control.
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
    // These stay disabled even for Ana, who bills her hours; they show the contract, the person
    // and the computed week.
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
    // Eight characters are typed and the box must keep the first ones up to its limit: "12345678"
    // becomes "123456" in the rate box and "12" in the category box. The enabled check comes first
    // because a disabled box takes no keys.
    for (const auto& [name, kept] : limits) {
        auto* limited = control<QLineEdit>(window, QLatin1String(name));
        QVERIFY2(limited->isEnabled(), name);
        typeInto(limited, QStringLiteral("12345678"));
        QCOMPARE(limited->text(), kept);
    }
}

// The value goes to closeWindow: false presses "cmdCerrar", true calls close() on the window.
void closeWaysData() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cerrar") << false;
    QTest::newRow("close box") << true;
}

}  // namespace vt::test::capture
