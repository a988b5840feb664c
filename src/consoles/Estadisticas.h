#pragma once

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <functional>

#include "data/HoursQuery.h"
#include "platform/forms/BoundControls.h"

namespace vt::consoles {

class ConsoleBase;

// The tab "Estadísticas" of the area head's and the super user's consoles:
// how to group a chart of archived hours and which of them to chart. Its
// button, and the super user's toolbar menu, write the console's hand-off
// (the category column and the chart query) and show the console's
// statistics window, which reads them when it loads.
class Estadisticas : public QWidget {
    Q_OBJECT
  public:
    enum class Consola { JefeArea, SuperUsuario };

    // Fills the console's tab "tabEstadisticas". campoGrafico and
    // consultaGrafico are the console's hand-off; adcAreas is the console's
    // list of all areas (super user only); mostrarVentana shows the console's
    // statistics window.
    Estadisticas(Consola consola, ConsoleBase& console, vt::forms::DataControl* adcAreas,
                 QString& campoGrafico, vt::data::BoundQuery& consultaGrafico,
                 std::function<void()> mostrarVentana);

    // An entry of the super user's toolbar menu "estadisticas": all archived
    // hours, grouped by the entry's column, whatever the tab holds.
    void menuEstadisticas(const QString& key);

  private:
    void optEstadisticas_Click(int index);
    void cmdGraficar_Click();
    bool esSuperUsuario() const { return consola_ == Consola::SuperUsuario; }

    Consola consola_;
    QString& campoGrafico_;
    vt::data::BoundQuery& consultaGrafico_;
    std::function<void()> mostrarVentana_;

    QGroupBox* fraAgrupar = nullptr;
    QRadioButton* optAgrupar[4] = {};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optEstadisticas[5] = {};  // 4: super user only
    QDateEdit* dtpEstadisticasDesde = nullptr;
    QDateEdit* dtpEstadisticasHasta = nullptr;
    vt::forms::DataCombo* dtcEstadisticasAreas = nullptr;  // super user only
    vt::forms::DataCombo* dtcEstadisticasFuncionarios = nullptr;
    QPushButton* cmdGraficar = nullptr;
};

}  // namespace vt::consoles
