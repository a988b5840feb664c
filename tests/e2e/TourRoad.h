#pragma once

// What the typical road is walked with on the demo database, and the
// questions both tours ask the database after their steps: the tour inside
// the test process and the tour on the program's binary under X.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vt::test::tour {

inline const QString kAna = QStringLiteral("1234567-8");  // "comun", in INFO and MATE
inline const QString kInfo = QStringLiteral("INFO");
// What the administrator adds: an area, a staff member in it and their user.
inline const QString kQuim = QStringLiteral("QUIM");
inline const QString kQuimico = QStringLiteral("7777777-7");
inline const QString kLoginQuimica = QStringLiteral("mzorrilla");
inline const QString kClaveQuimica = QStringLiteral("Lab-2024ñ");
// The staff member's contract, cell by cell as the administrator types it.
inline const QStringList kContratoQuimico = {
    QStringLiteral("ICEN"),  kQuim,
    QStringLiteral("B"),     QStringLiteral("20"),
    QStringLiteral("180,5"), QStringLiteral("Pesos Uruguayos"),
    QStringLiteral("8:00"),  QStringLiteral("12:00")};

// Ana's blocks of today in the table (HORAS or HHORAS).
long horasDeAna(const QString& tabla);
// The key of Ana's open block of today with that activity.
qlonglong bloqueDeAna(const QString& actividad);
// A flag of a closing request.
bool bandera(const QString& columna, const QVariant& id);

// The administrator's additions, once stored: true when the row is there.
bool contratoQuimicoGuardado();
bool usuarioQuimicaGuardado();
// What they hold (QtTest checks: the caller stops when the test failed):
// the contract's rate, and the user's password stored as a hash, never as
// typed, for that staff member with the common user's role.
void verificarContratoQuimico();
void verificarUsuarioQuimica();

}  // namespace vt::test::tour
