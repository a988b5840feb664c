#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVector>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"

namespace vt::consoles {

// What the area head's and the super user's "Cierre de mes" tabs share: the
// list of closing requests, which writes CIERREMESES by its key, its grid,
// the way their controls are made, and the rule by which one flag of the
// current request enables or disables controls. The console hosts the tab
// and calls Form_Load when it loads.
class CierreMesBase : public QWidget {
    Q_OBJECT
  public:
    virtual void Form_Load() = 0;

  protected:
    CierreMesBase(const QString& name, QWidget* parent);

    // The tab's list of requests and its grid "dtgCierreMeses".
    vt::forms::DataControl* crearLista(const QString& name);
    vt::forms::DataGrid* crearGrilla(const QString& caption,
                                     const QVector<vt::forms::GridColumn>& columns);

    // A control bound to a field of the current request.
    template <class Control>
    Control* ligar(Control* control, const QString& name, const QString& field,
                   bool enabled = true) {
        control->setObjectName(name);
        if constexpr (std::is_base_of_v<QAbstractButton, Control>)
            control->setAccessibleName(control->text());
        // Tab leaves a comment box, as it leaves every other box; a comment
        // needs no tab characters.
        if constexpr (std::is_base_of_v<QPlainTextEdit, Control>) control->setTabChangesFocus(true);
        control->bind(lista_, field);
        control->setEnabled(enabled);
        return control;
    }
    QPushButton* crearBoton(const QString& name, const QString& caption,
                            const QString& toolTip = {});
    QLabel* etiqueta(const QString& caption, QWidget* buddy);

    // On a real current row: the controls are disabled when the row's flag is
    // true (a missing value counts as false) and enabled otherwise. Elsewhere
    // they keep their state.
    void habilitarSegunMarca(const QString& field, std::initializer_list<QWidget*> controls);

    // Writes the current request. One that the other role changed since the
    // list was read is refused by the optimistic lock, and the list's copy
    // would be refused on every later save: `releer` shows the list as now
    // stored before the conflict is reported.
    void escribirSolicitud(const std::function<void()>& releer);

    // After a write was refused: the user's edits are dropped, `releer`
    // reads the list again, and the same request is current again, as
    // stored (the list's first row when it is no longer listed).
    void mostrarComoGuardada(const std::function<void()>& releer);

  private:
    vt::forms::DataControl* lista_ = nullptr;
};

}  // namespace vt::consoles
