#pragma once

#include <QAbstractButton>
#include <QList>
#include <initializer_list>
#include <vector>

#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormLayout.h"

namespace vt::admin {

// Where the pattern's four buttons stand in a window's focus order.
struct TabsBotones {
    int nuevo = 0;
    int guardar = 0;
    int ayuda = 0;
    int cerrar = 0;
};

// The pattern of the nine maintenance windows: the frame, the four picture
// buttons "Nuevo", "Guardar", "Ayuda" and "Cerrar" along the top edge, a
// hidden main data control with its grid, and the handlers of the buttons
// and of the current-row rule. A window builds its table of controls with
// conBotones(), then names its main data control, grid and the controls
// that the rule enables (enlazarPatron); it overrides the rule where it
// does more on a move.
class MantenimientoBase : public vt::forms::Form {
    Q_OBJECT
  public:
    ~MantenimientoBase() override;

  protected:
    MantenimientoBase(const char* objectName, const QString& caption, bool maximizable);

    // A hidden data control on its design query, opened when the window loads.
    vt::forms::DataControl* dataControl(const char* name, const QString& query);
    // The four buttons' rows at the given focus positions, then the window's own.
    std::vector<vt::forms::Control> conBotones(TabsBotones tabs,
                                               std::initializer_list<vt::forms::Control> rows);
    void enlazarPatron(vt::forms::DataControl* principal, vt::forms::DataGrid* grid,
                       QList<QWidget*> controlesDeFila);

    // Opens the other data controls first, the main one last, so that its
    // first positioning finds them ready.
    void Form_Load() override;

    // The current-row rule: the row controls are enabled on a row of the
    // table (a row being added too, and the position -1 that an empty table
    // gives), disabled before the first and after the last row.
    virtual void adcPrincipal_MoveComplete();
    void cmdNuevo_Click();
    void cmdGuardar_Click();
    void cmdCerrar_Click();

    // The main data control's position is neither -2 nor -3.
    bool enFila() const;
    void habilitar(const QList<QWidget*>& controles, bool enabled);

    vt::forms::DataControl* principal_ = nullptr;
    vt::forms::DataGrid* grilla_ = nullptr;
    QAbstractButton* cmdNuevo = nullptr;
    QAbstractButton* cmdGuardar = nullptr;
    QAbstractButton* cmdAyuda = nullptr;
    QAbstractButton* cmdCerrar = nullptr;

  private:
    QList<QWidget*> controlesDeFila_;
    QList<vt::forms::DataControl*> dataControls_;
};

}  // namespace vt::admin
