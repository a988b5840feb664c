#include "CaptureFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Recordset.h"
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

bool choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    if (index < 0) return false;
    list->setCurrentIndex(index);
    return true;
}

QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

void typeInto(QWidget* box, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void press(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void flushDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace vt::test::capture
