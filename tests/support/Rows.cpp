/*
 * Turns the row structs into INSERT statements on the shared test connection, with values bound by
 * position, so each value list must keep the order of its column list. Where the database
 * generates the key, the overload reads it back right after the insert and returns it, for later
 * rows to refer to. Live and archived blocks share one column list and one value list. The
 * reference rows go in first, since the structs' defaults name them.
 */
#include "support/Rows.h"

#include "support/TestSupport.h"

namespace vt::test::rows {

namespace {

using TDB = TestDatabase;

// Takes the highest key as that of the row just written, which holds while generated keys ascend
// and nothing else inserts in between, so call it straight after the insert. On an empty table MAX
// is null and the result is 0. Table and column names cannot be bound as parameters, so they are
// put into the text and must be plain identifiers from this code.
qlonglong lastKey(const char* table, const char* key) {
    return TDB::scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                           .arg(QLatin1String(key), QLatin1String(table)))
        .toLongLong();
}

// These 14 columns pair by position with blockValues() and with the placeholders in insert(Block)
// and archive(). A new column has to be added in all four places.
const QString kBlockColumns = QStringLiteral(
    "FunCedula, AreId, ActId, DesId, FunInsId, HorFecha, HorSemana, HorValorHora, HorHoras, "
    "HorCategoria, TipId, HorMoneda, HorHorarioInicial, HorHorarioFinal");

QVariantList blockValues(const Block& b) {
    return {b.cedula,    b.areId, b.actId,     b.desId, b.funInsId, b.fecha,  b.semana,
            b.valorHora, b.horas, b.categoria, b.tipId, b.moneda,   b.inicio, b.fin};
}

}  // namespace

void insert(const Role& r) {
    TDB::exec(QStringLiteral("INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

void insert(const Area& r) {
    TDB::exec(QStringLiteral("INSERT INTO AREAS (AreId, AreDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

void insert(const Institute& r) {
    TDB::exec(QStringLiteral("INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

// A null esDocente is bound as it is and stored as NULL, which differs from false.
void insert(const Activity& r) {
    TDB::exec(QStringLiteral(
                  "INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES (?, ?, ?)"),
              {r.id, r.descripcion, r.esDocente});
}

void insert(const AreaActivity& r) {
    TDB::exec(QStringLiteral("INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES (?, ?)"),
              {r.areId, r.actId});
}

void insert(const Destination& r) {
    TDB::exec(QStringLiteral("INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

void insert(const HourType& r) {
    TDB::exec(QStringLiteral(
                  "INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES (?, ?, ?)"),
              {r.id, r.descripcion, r.porcentaje});
}

void insert(const BudgetLine& r) {
    TDB::exec(QStringLiteral("INSERT INTO RUBROS (RubId, RubDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

void insert(const Subject& r) {
    TDB::exec(QStringLiteral("INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES (?, ?)"),
              {r.id, r.descripcion});
}

void insert(const BudgetLineSubject& r) {
    TDB::exec(QStringLiteral("INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES (?, ?)"),
              {r.rubId, r.matId});
}

void insert(const TeachingSubject& r) {
    TDB::exec(QStringLiteral(
                  "INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES (?, ?, ?)"),
              {r.actId, r.rubId, r.matId});
}

void insert(const Staff& r) {
    TDB::exec(
        QStringLiteral("INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, "
                       "FunTelefonos, FunDireccion, FunFacturador) VALUES (?, ?, ?, ?, ?, ?)"),
        {r.cedula, r.nombres, r.apellidos, r.telefonos, r.direccion, r.facturador});
}

// FunInsId is left out of the columns so that the database generates it. The returned key is what
// a Block takes as its funInsId.
qlonglong insert(const Contract& r) {
    TDB::exec(QStringLiteral(
                  "INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, "
                  "FunInsHoras_Semanales, FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, "
                  "FunInsHorarioSalida, FunInsInicio, FunInsFinal, FunInsFinContrato) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {r.cedula, r.insId, r.areId, r.categoria, r.horasSemanales, r.valorHora, r.moneda,
               r.entrada, r.salida, r.inicio, r.fin, r.finContrato});
    return lastKey("FUNCIONARIOS_INSTITUTOS", "FunInsId");
}

// The password is stored exactly as given, with no hashing or encoding here, so a test passes the
// stored form and not what a person would type.
void insert(const User& r) {
    TDB::exec(
        QStringLiteral(
            "INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES (?, ?, ?, ?)"),
        {r.login, r.password, r.cedula, r.perId});
}

qlonglong insert(const Block& b) {
    TDB::exec(QStringLiteral("INSERT INTO HORAS (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?)")
                  .arg(kBlockColumns),
              blockValues(b));
    return lastKey("HORAS", "HorId");
}

// HorId is given here and not generated, so it goes in front of the 14 shared values, making 15
// placeholders. The row in HORAS stays; a test that wants the block moved deletes it there itself.
void archive(const Block& b, qlonglong horId) {
    QVariantList values{horId};
    values << blockValues(b);
    TDB::exec(QStringLiteral("INSERT INTO HHORAS (HorId, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?)")
                  .arg(kBlockColumns),
              values);
}

// Overwrites seven members of its own copy of base and leaves the other seven, among them semana
// and valorHora. The week is not worked out from fecha: a block dated 5 March 2001 still has
// semana 18 unless base says otherwise.
Block block(const QString& cedula, const QString& areId, const QString& actId, const QString& desId,
            const QString& tipId, const QDate& fecha, double horas, Block base) {
    base.cedula = cedula;
    base.areId = areId;
    base.actId = actId;
    base.desId = desId;
    base.tipId = tipId;
    base.fecha = fecha;
    base.horas = horas;
    return base;
}

// The default horId is 0, so set it to the key insert(Block) returned.
void insert(const TeachingRow& r) {
    TDB::exec(QStringLiteral("INSERT INTO HORAS_RUBROS_MATERIAS (HorId, RubId, MatId, "
                             "HorRubMatTurno) VALUES (?, ?, ?, ?)"),
              {r.horId, r.rubId, r.matId, r.turno});
}

qlonglong insert(const ClosingRequest& r) {
    TDB::exec(
        QStringLiteral(
            "INSERT INTO CIERREMESES (FunCedula, AreId, CieMesMesCierre, CieMesAnioCierre, "
            "CieMesFechaActual, CieMesFechaCierre, CieMesAprobado, CieMesDesaprobado, "
            "CieMesCerrado, CieMesComentarioJefeArea, CieMesComentarioSuperUsuario, "
            "CieMesArchivoHoras) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.cedula, r.areId, r.mes, r.anio, r.fechaActual, r.fechaCierre, r.aprobado, r.desaprobado,
         r.cerrado, r.comentarioJefeArea, r.comentarioSuperUsuario, r.archivoHoras});
    return lastKey("CIERREMESES", "CieMesId");
}

// Rows that others name go in before the rows that name them: the link rows after both their ends,
// the contract after its staff member, area and institute, the user after role 5 and the staff
// member. Call it once on freshly reset tables, as a second call would write the same ids again.
qlonglong insertReferenceRows() {
    insert(Role{});
    insert(Area{});
    insert(Institute{});
    insert(Activity{});
    // The teaching activity, which the default TeachingSubject below refers to by its id "DOC".
    insert(Activity{
        .id = QStringLiteral("DOC"), .descripcion = QStringLiteral("Clases"), .esDocente = true});
    insert(AreaActivity{});
    insert(AreaActivity{.actId = QStringLiteral("DOC")});
    insert(Destination{});
    insert(HourType{});
    insert(BudgetLine{});
    insert(Subject{});
    insert(BudgetLineSubject{});
    insert(TeachingSubject{});
    insert(Staff{});
    // Kept because a default Block has a null funInsId; a test that needs the link passes this
    // key.
    const qlonglong contract = insert(Contract{});
    insert(User{});
    return contract;
}

}  // namespace vt::test::rows
