#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "consoles/ConsoleBase.h"
#include "support/Rows.h"

namespace vt::test::consoles {

// Staff of the fixture. Ana and Bruno work in area "A1"; Bruno also in "A2";
// Carla only in "A2"; Diego has no contract.
inline const QString kAna = QStringLiteral("1234567");
inline const QString kBruno = QStringLiteral("7654321");
inline const QString kCarla = QStringLiteral("5555555");
inline const QString kDiego = QStringLiteral("9999999");

// One block of hours as the fixture writes it.
struct Bloque {
    QString cedula;
    QDate fecha;
    int semana;
    QString actId;
    QString desId;
    QString tipId;
    QString areId = QStringLiteral("A1");
};

// Rows of the code tables.
struct Codigos {
    QList<vt::test::rows::Area> areas;
    QList<vt::test::rows::Activity> actividades;
    QList<vt::test::rows::Destination> destinos;
    QList<vt::test::rows::HourType> tipos;
};
// The code tables, institute "I1", rubro "R1" and subject "M1".
void insertCodigos(const Codigos& codigos);

// A staff member with one contract in institute "I1" in each of the areas.
struct Funcionario {
    QString cedula;
    QString nombres;
    QString apellidos;
    QStringList areas;
};
void insertFuncionarios(const QList<Funcionario>& funcionarios);
QVariant contractOf(const QString& cedula, const QString& area);

// Code tables, staff with their contracts, and hours:
//  - Ana: five open blocks over three years, one of them under an activity
//    code that ACTIVIDADES does not hold (listed nowhere), two with teaching
//    details; three archived blocks;
//  - Bruno: two open blocks, one archived.
void loadFixture();

// Inserts an open block and returns its generated HorId.
qlonglong insertOpen(const Bloque& bloque);
// Inserts an archived block with the given HorId.
void insertArchived(const Bloque& bloque, qlonglong horId);

// Ana's listed blocks, as the fixture holds them (the one with the missing
// activity code left out).
QVector<Bloque> anaOpenListed();
QVector<Bloque> anaArchived();
// HorId of an open block by staff member and date.
qlonglong horIdOf(const QString& cedula, const QDate& fecha);

// The logged-in user's values for a console test.
void logIn(const QString& login, const QString& cedula, const QString& area, qint16 perfil);

// Rows of a data control's recordset: one column by name, in their order.
QVariantList columnValues(vt::forms::DataControl* control, const QString& field);
QVector<qlonglong> horIds(vt::forms::DataControl* control);

// Makes the window the active one, so its Form_Activate runs.
void activate(vt::forms::Form* window);

// The default instance of the role's console, shown and active.
vt::consoles::ConsoleBase* openConsole(vt::consoles::ConsoleBase::Rol rol);
// Another window of the program, shown and active (the console is left).
void leaveConsole();
// Ends every window as "salir" would, without their unload handlers.
void closeAllWindows();

// Chooses a tab of the console by its caption, as the user does.
void showTab(QWidget* console, int index);

// Double-clicks a day of the console's calendar.
void doubleClickDay(QCalendarWidget* calendar, const QDate& day);

}  // namespace vt::test::consoles
