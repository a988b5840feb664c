#pragma once

#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QVariant>
#include <functional>

#include "data/HoursQuery.h"
#include "platform/forms/Form.h"

namespace vt::db {
class Recordset;
}
namespace vt::chart {
class Chart;
}

namespace vt::output {

// What a console hands to its statistics window: the category column and
// the chart query with its parameter values.
struct EntregaGrafico {
    QString CampoGrafico;
    vt::data::BoundQuery ConsultaGrafico;
};

// The statistics window that both consoles' charts share: it reads its
// console's hand-off once, when it loads, charts the hours per category with
// one series per area, and lets the user change the chart type, copy the
// chart to the clipboard and close the window. Each console has its own
// window class, reading only that console.
class EstadisticasWindowBase : public vt::forms::Form {
    Q_OBJECT
  public:
    ~EstadisticasWindowBase() override;

  protected:
    using LeerEntrega = std::function<EntregaGrafico()>;
    EstadisticasWindowBase(const QString& objectName, LeerEntrega leerEntrega);

    void Form_Load() override;
    void Form_Resize() override;

  private:
    // Category text (compared without regard to letter case) -> row or
    // column number, as the chart's keyed collections hold them.
    using Coleccion = QHash<QString, int>;

    // Widens the options whose captions do not fit their designed widths.
    void ajustarOpciones();

    void optTipo_Click(int index);
    void cmdCopiar_Click();
    void cmdClose_Click();

    void CargarGrafico(vt::db::Recordset& recordset, const QString& campoFila,
                       const QString& campoValor, const QString& campoSerie);
    static bool ExisteClave(const Coleccion& coleccion, const QString& clave);
    void MostrarMarcadores(bool mostrar);
    static QVariant ValorNoNulo(const QVariant& valor, bool numerico);
    void MostrarError(const QString& descripcion);

    LeerEntrega leerEntrega_;
    // The window's own copies of the hand-off, taken when it loads.
    vt::data::BoundQuery consultaGrafico_;
    QString campoGrafico_;

    vt::chart::Chart* chtReport = nullptr;
    QRadioButton* optTipo[4] = {};
    QPushButton* cmdCopiar = nullptr;
    QPushButton* cmdClose = nullptr;
    // The controls of the bottom line, in the order in which a resize moves
    // them, and their widths in twips.
    QAbstractButton* abajo_[6] = {};
    int anchos_[6] = {};
};

}  // namespace vt::output
