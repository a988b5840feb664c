#pragma once

#include <QString>
#include <QWidget>

#include "consoles/ConsoleFixture.h"

namespace vt::test::charts {

// Staff of the fixture: Ana ("Perez") works in area "A1", Bruno ("Gomez") in
// "A1" and "A2", Carla ("Ruiz") in "A2" and "A3"; Ana and Bruno are on the
// staff list of area "A1".
using vt::test::consoles::kAna;
using vt::test::consoles::kBruno;
using vt::test::consoles::kCarla;

// Code tables: areas "A1" "Docencia", "A2" "Extension" and "A3" "DOCENCIA"
// (the first one's text in capitals); activities "AC1" "Clases" and "AC3"
// "CLASES" (teaching), "AC2" "Administracion" and "AC4" without a text (not
// teaching); destinations "D1" "Alumnos", "D2" "Biblioteca"; hour types "T1"
// "Comunes", "T2" "Extras". Archived blocks, by HorId:
//   1 Ana   A1 Clases         D1 T1  5-3-2001  4
//   2 Ana   A1 Clases         D2 T1  6-3-2001  2,5
//   3 Bruno A2 Clases         D1 T2 10-4-2001  3
//   4 Bruno A2 Administracion D1 T1  2-5-2001  5
//   5 Carla A2 Administracion D2 T2 15-6-2001  1,5
//   6 Ana   A1 CLASES         D1 T1  1-7-2001  2
//   7 Carla A3 Administracion D1 T1 20-8-2001  1
//   8 Bruno A1 (no text)      D1 T1  9-9-2001  2
//   9 Ana   A1 Administracion D1 T1 10-10-2001 no hours
//  10 Ana   A1 no activity    D1 T1 11-10-2001 7 (in no chart)
// and open blocks of Ana and Carla, which no chart shows.
void loadChartFixture();

// An archived block, as a closing leaves it.
void archiveBlock(qlonglong horId, const QString& cedula, const QString& areId,
                  const QString& actId, const QString& desId, const QString& tipId,
                  const QDate& fecha, double horas);

// Chooses an option as the user does, with a click on its round box.
void pick(QWidget* option);

}  // namespace vt::test::charts
