#pragma once

#include <QGridLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "platform/forms/DataControl.h"

namespace vt::consoles {

// What the area head's and the super user's "Cierre de mes" tabs share: the
// list of closing requests, which writes CIERREMESES by its key, and the
// rule by which one flag of the current request enables or disables
// controls. The console hosts the tab and calls Form_Load when it loads.
class CierreMesBase : public QWidget {
    Q_OBJECT
  public:
    virtual void Form_Load() = 0;

  protected:
    CierreMesBase(const QString& name, QWidget* parent);

    // The tab's list of requests, which its grid "dtgCierreMeses" shows.
    vt::forms::DataControl* crearLista(const QString& name);
    // The tab's layout: one column, whose row `filaDeLista` (the grid's)
    // takes the height that the others leave.
    QGridLayout* crearVentana(int filaDeLista);
    // The comment boxes, three lines high.
    void altoDeComentario(std::initializer_list<QWidget*> comentarios);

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
