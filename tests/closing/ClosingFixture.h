#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vt::consoles {
class CierreMesJefeArea;
class CierreMesSuperUsuario;
}  // namespace vt::consoles

namespace vt::test::closing {

// Area A1 is the area head's: Marta (the head) and Pablo work there. Lucia
// works in A2.
inline const QString kArea = QStringLiteral("A1");
inline const QString kOtraArea = QStringLiteral("A2");
inline const QString kMarta = QStringLiteral("1111111");
inline const QString kPablo = QStringLiteral("2222222");
inline const QString kLucia = QStringLiteral("3333333");

// The cut-off of the fixture's requests: 8 November 2001.
inline const QDate kFechaCierre = QDate(2001, 11, 8);

// Code tables, staff and contracts, and open hours:
//  - A1: Marta on 15 Oct, 8 Nov (the cut-off day) and 9 Nov 2001, Pablo on
//    30 Sep (an earlier month still open) and 1 Dec 2001; the 15 Oct block
//    has teaching details;
//  - A2: Lucia on 1 Nov 2001.
// Every block has rates, hours and times of its own, so that a copy that
// mixed up columns would show.
void loadFixture();

// HorId of the fixture's A1 blocks dated on or before the cut-off, and of
// the blocks that must stay open.
QVector<qlonglong> horasHastaCierre();
QVector<qlonglong> horasQueQuedan();

// One open block of hours; returns its generated HorId.
qlonglong insertHora(const QString& cedula, const QString& area, const QDate& fecha,
                     double valor = 100.0, double horas = 2.0);

struct Solicitud {
    QString area = kArea;
    QString cedula = kMarta;
    int mes = 11;
    int anio = 2001;
    QDate fechaActual = QDate(2001, 11, 8);
    QDate fechaCierre = kFechaCierre;
    QVariant aprobado;  // null: no value, as the area head's request leaves it
    QVariant desaprobado;
    QVariant cerrado;
    QString comentarioJefe = QStringLiteral("Pedido de cierre");
    QString comentarioSuper;
};
// Inserts a closing request; returns its CieMesId.
qlonglong insertSolicitud(const Solicitud& solicitud);

// Every row of a table, in key order, one text per row with every column:
// compares a table before and after an operation.
QStringList filas(const QString& table);
// The 15 hour columns of the given blocks of HORAS or HHORAS, in HorId order.
QStringList horas(const QString& table, const QVector<qlonglong>& ids);
// HorIds in a table.
QVector<qlonglong> idsEn(const QString& table);

// A flag column of a request as the database holds it (null is false).
bool flag(qlonglong cieMesId, const QString& column);

// Every table a closing may touch (HORAS, HHORAS, HORAS_RUBROS_MATERIAS,
// CIERREMESES), as one comparable value.
QStringList estado();

// Marta, the head of area A1, logged in: her console shown and active, and
// its closing tab.
vt::consoles::CierreMesJefeArea* abrirJefeArea();
// The super user (Lucía) logged in with the given area: the console shown and
// active, and its closing tab.
vt::consoles::CierreMesSuperUsuario* abrirSuperUsuario(const QString& area);

// A block of Marta's in the area written straight on a connection of the
// test's own, as another user's program would while a closing runs:
// the statement and its values.
extern const QString kInsertHora;
QVariantList valoresHora(const QVariant& contrato, const QDate& fecha, double horas);

}  // namespace vt::test::closing
