#pragma once

// Typed builders for the rows of the master-data and hours tables, for every
// suite: a struct per table with defaults that fit together, and insert(),
// which writes one row with bound parameters on the test database and hands
// back its generated key where the table has one. A test names only what it
// is about:
//
//   using namespace vt::test::rows;
//   insertReferenceRows();
//   insert(Block{.fecha = QDate(2024, 5, 31), .horas = 8});
//
// The defaults of every struct name the rows that insertReferenceRows()
// writes (area "A1", institute "I1", staff member "11111111", ...), so a row
// built with defaults satisfies its foreign keys once those are in. Every
// member has a default, {} for a null, so that a partial row builds cleanly.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace vt::test::rows {

inline const QString kCedula = QStringLiteral("11111111");

struct Role {  // PERMISOS
    int id = 5;
    QString descripcion = QStringLiteral("Usuario común");
};
struct Area {  // AREAS
    QString id = QStringLiteral("A1");
    QString descripcion = QStringLiteral("Docencia");
};
struct Institute {  // INSTITUTOS
    QString id = QStringLiteral("I1");
    QString descripcion = QStringLiteral("Instituto Uno");
};
struct Activity {  // ACTIVIDADES
    QString id = QStringLiteral("ADM");
    QString descripcion = QStringLiteral("Administración");
    QVariant esDocente = false;  // null for a flag that holds no value
};
struct AreaActivity {  // AREAS_ACTIVIDADES
    QString areId = QStringLiteral("A1");
    QString actId = QStringLiteral("ADM");
};
struct Destination {  // DESTINOS
    QString id = QStringLiteral("D1");
    QString descripcion = QStringLiteral("Grado");
};
struct HourType {  // TIPOHORAS
    QString id = QStringLiteral("COM");
    QString descripcion = QStringLiteral("Comunes");
    QVariant porcentaje = 1.0;
};
struct BudgetLine {  // RUBROS
    QString id = QStringLiteral("R1");
    QString descripcion = QStringLiteral("Rubro Uno");
};
struct Subject {  // MATERIAS
    QString id = QStringLiteral("M1");
    QString descripcion = QStringLiteral("Matemática");
};
struct BudgetLineSubject {  // RUBROS_MATERIAS
    QString rubId = QStringLiteral("R1");
    QString matId = QStringLiteral("M1");
};
struct TeachingSubject {  // DOCENTES_RUBROS_MATERIAS: what a teaching activity books
    QString actId = QStringLiteral("DOC");
    QString rubId = QStringLiteral("R1");
    QString matId = QStringLiteral("M1");
};
struct Staff {  // FUNCIONARIOS
    QString cedula = kCedula;
    QString nombres = QStringLiteral("Ana");
    QString apellidos = QStringLiteral("Pérez");
    QString telefonos = QStringLiteral("099 111");
    QString direccion = QStringLiteral("Rivera 1234");
    QVariant facturador = true;
};
struct Contract {  // FUNCIONARIOS_INSTITUTOS; insert() gives FunInsId
    QString cedula = kCedula;
    QString insId = QStringLiteral("I1");
    QString areId = QStringLiteral("A1");
    QString categoria = QStringLiteral("A1");
    QVariant horasSemanales = 20.0;
    QVariant valorHora = 150.5;
    QVariant moneda = QStringLiteral("Pesos Uruguayos");
    QVariant entrada = QTime(8, 0);
    QVariant salida = QTime(12, 0);
    QVariant inicio = QDate(2024, 3, 1);
    QVariant fin = QDate(2024, 12, 31);
    QVariant finContrato = false;
};
struct User {  // USUARIOS; the password as stored: a hash, or the old encoded form
    QString login = QStringLiteral("ana");
    QVariant password = QStringLiteral("bcd");  // "abc" encoded
    QString cedula = kCedula;
    QVariant perId = 5;
};
struct Block {  // HORAS, or HHORAS with archive(); insert() gives HorId
    QString cedula = kCedula;
    QString areId = QStringLiteral("A1");
    QString actId = QStringLiteral("ADM");
    QString desId = QStringLiteral("D1");
    QVariant funInsId{};  // null, or a key insert(Contract) gave
    QDate fecha = QDate(2024, 5, 8);
    int semana = 18;
    double valorHora = 150.5;
    double horas = 4.5;
    QString categoria = QStringLiteral("A1");
    QString tipId = QStringLiteral("COM");
    QVariant moneda = QStringLiteral("Pesos Uruguayos");
    QVariant inicio{};  // QTime or null
    QVariant fin{};
};
struct TeachingRow {  // HORAS_RUBROS_MATERIAS: the teaching details of a block
    qlonglong horId = 0;
    QString rubId = QStringLiteral("R1");
    QString matId = QStringLiteral("M1");
    QVariant turno = QStringLiteral("Mañana");
};
struct ClosingRequest {  // CIERREMESES; insert() gives CieMesId
    QString cedula = kCedula;
    QString areId = QStringLiteral("A1");
    QVariant mes = 5;
    QVariant anio = 2024;
    QVariant fechaActual = QDate(2024, 5, 31);
    QVariant fechaCierre = QDate(2024, 5, 31);
    QVariant aprobado = false;
    QVariant desaprobado = false;
    QVariant cerrado = false;
    QVariant comentarioJefeArea{};
    QVariant comentarioSuperUsuario{};
    QVariant archivoHoras{};
};

void insert(const Role& row);
void insert(const Area& row);
void insert(const Institute& row);
void insert(const Activity& row);
void insert(const AreaActivity& row);
void insert(const Destination& row);
void insert(const HourType& row);
void insert(const BudgetLine& row);
void insert(const Subject& row);
void insert(const BudgetLineSubject& row);
void insert(const TeachingSubject& row);
void insert(const Staff& row);
qlonglong insert(const Contract& row);
void insert(const User& row);
qlonglong insert(const Block& row);
void insert(const TeachingRow& row);
qlonglong insert(const ClosingRequest& row);
// The block as archived by a closing, under the key it had in HORAS.
void archive(const Block& row, qlonglong horId);

// A block as one line of a fixture's table: who, in which area, on which
// activity, for which destination, of which type, on which day and how many
// hours; its other columns as base holds them:
//   insert(block(kAna, "A1", "AC1", "D1", "T1", QDate(2001, 3, 5), 4, {.moneda = "Dolares"}));
Block block(const QString& cedula, const QString& areId, const QString& actId, const QString& desId,
            const QString& tipId, const QDate& fecha, double horas, Block base = {});

// One row of each table with the defaults above (role 5, area "A1", institute
// "I1", activities "ADM" and the teaching "DOC" linked to "A1", destination
// "D1", hour type "COM", budget line "R1" with subject "M1" booked by "DOC",
// staff member kCedula with one contract and the user "ana"); gives the
// contract's FunInsId.
qlonglong insertReferenceRows();

}  // namespace vt::test::rows
