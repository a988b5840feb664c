#pragma once

#include <QCalendarWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "data/HoursQuery.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Toolbar.h"

namespace vt::consoles {

class CierreMesBase;
class Presupuesto;

// Whether a data control stands on a row that a command can act on: its
// position is neither before the first nor after the last row, and it holds
// at least one row (an empty list reports an unknown position, yet has no
// row to act on).
bool hayFilaActual(vt::forms::DataControl& control);

// The frame that the three role consoles share: the tabs with the hours of
// the open period and of the archive, the date search, the status bar, the
// keyed toolbar with the ordering menus, and the re-query on every
// activation. The toolbar and its actions depend on the role only: which
// buttons and menus each console has, and which of the shared actions it
// offers.
class ConsoleBase : public vt::forms::Form {
    Q_OBJECT
  public:
    enum class Rol { UsuarioComun, JefeArea, SuperUsuario };

    ~ConsoleBase() override;

  protected:
    explicit ConsoleBase(Rol rol);

    // What a role's console hosts on the shared frame: the month-closing tab
    // and the hours of the open period, which the area head exports.
    QWidget* tabCierreMes = nullptr;
    // Tab 5, filled by the console's budget tab.
    QWidget* tabPresupuesto = nullptr;
    vt::forms::DataControl* adcMesActual = nullptr;
    vt::forms::DataGrid* dtgMesActual = nullptr;

    // Puts the console's month-closing tab on tab 4; it loads with the console.
    void alojarCierreMes(CierreMesBase* cierreMes);
    // Puts the console's budget tab on tab 5.
    void alojarPresupuesto(Presupuesto* presupuesto);

    void Form_Load() override;
    void Form_Activate() override;

    // "nuevo", "modificar" and "eliminar" (common user, area head), "cambio"
    // (area head, super user) and "salir"; every other key does nothing.
    virtual void tbrBarraHerramientas_ButtonClick(const QString& key);
    // Menus other than the ordering ones (print, charts); none act yet.
    virtual void otroMenu_Click(const QString& parentKey, const QString& key);

  private:
    // The statistics tab finds its place and staff list on the frame.
    friend class Estadisticas;

    // Runs the current-month query again for CedulaActual in date order and
    // repaints its grid (after a delete, a "cambio" or an export).
    void requeryMesActual();

    vt::forms::Toolbar* tbrBarraHerramientas = nullptr;
    vt::forms::PanelStatusBar* stbPrincipal = nullptr;
    QTabWidget* sstPrincipal = nullptr;

    vt::forms::DataControl* adcMiArchivo = nullptr;
    vt::forms::DataControl* adcFuncionarios = nullptr;  // area head and super user
    vt::forms::DataGrid* dtgMiArchivo = nullptr;
    vt::forms::DataGrid* dtgFuncionarios = nullptr;  // area head and super user

    QCalendarWidget* calendario = nullptr;
    QGroupBox* fraFiltro[2] = {};
    QRadioButton* optFiltro[2] = {};
    QRadioButton* optTipo[2] = {};
    QPushButton* cmdAplicarFiltro = nullptr;

    void sstPrincipal_Click(int previousTab);
    void adcMesActual_MoveComplete();
    void dtgMesActual_Click();
    void dtgFuncionarios_Click();
    void calendario_DblClick();
    void cmdAplicarFiltro_Click();
    void tbrBarraHerramientas_ButtonMenuClick(const QString& parentKey, const QString& key);
    void nuevoRegistro();
    void modificarRegistro();
    void eliminarRegistro();
    void cambioFuncionario();
    void salir();

    void buildToolbar();
    void buildStatusBar();
    void connectHandlers();
    void addBoton(const QString& key);
    void addBotonDesplegable(const QString& key, const QList<QPair<QString, QString>>& items);
    bool registraHoras() const { return rol_ != Rol::SuperUsuario; }
    bool cambiaFuncionario() const { return rol_ != Rol::UsuarioComun; }
    void buildHoursTabs();
    void buildSearchTab();
    void buildStaffTabs();
    void ponerTitulosGrilla(vt::forms::DataGrid* grid, const QString& caption);
    void setRecordSource(vt::forms::DataControl* control, const vt::data::BoundQuery& query);

    Rol rol_;
    int tabActual_ = 0;
    CierreMesBase* cierreMes_ = nullptr;
};

}  // namespace vt::consoles
