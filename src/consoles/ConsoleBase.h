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

// The frame that the three role consoles share: the tabs with the hours of
// the open period and of the archive, the date search, the status bar, the
// keyed toolbar with the ordering menus, and the re-query on every
// activation. Each console adds its own toolbar buttons and actions.
class ConsoleBase : public vt::forms::Form {
    Q_OBJECT
  public:
    enum class Rol { UsuarioComun, JefeArea, SuperUsuario };

    ~ConsoleBase() override;

    Rol rol() const { return rol_; }

    // Runs the current-month query again for CedulaActual in date order and
    // repaints its grid (after a delete, a "cambio" or an export).
    void requeryMesActual();

    // Tab pages by index (0 "Mes en curso" ... 6 "Estadísticas").
    QWidget* tabPage(int index) const;

    vt::forms::Toolbar* tbrBarraHerramientas = nullptr;
    vt::forms::PanelStatusBar* stbPrincipal = nullptr;
    QTabWidget* sstPrincipal = nullptr;

    vt::forms::DataControl* adcMesActual = nullptr;
    vt::forms::DataControl* adcMiArchivo = nullptr;
    vt::forms::DataControl* adcFuncionarios = nullptr;  // area head and super user
    vt::forms::DataGrid* dtgMesActual = nullptr;
    vt::forms::DataGrid* dtgMiArchivo = nullptr;
    vt::forms::DataGrid* dtgFuncionarios = nullptr;  // area head and super user

    QCalendarWidget* calendario = nullptr;
    QGroupBox* fraFiltro[2] = {};
    QRadioButton* optFiltro[2] = {};
    QRadioButton* optTipo[2] = {};
    QPushButton* cmdAplicarFiltro = nullptr;

    // Tab 4, filled by the console's month-closing tab.
    QWidget* tabCierreMes = nullptr;

  protected:
    explicit ConsoleBase(Rol rol);

    // Toolbar, by the console: buttons of the shared table by key.
    void addBoton(const QString& key);
    void addBotonDesplegable(const QString& key, const QList<QPair<QString, QString>>& items);
    void addBotonesOrdenar();

    void Form_Activate() override;

    void sstPrincipal_Click(int previousTab);
    void adcMesActual_MoveComplete();
    void dtgMesActual_Click();
    void dtgFuncionarios_Click();
    void calendario_DblClick();
    void cmdAplicarFiltro_Click();
    virtual void tbrBarraHerramientas_ButtonClick(const QString& key) = 0;
    void tbrBarraHerramientas_ButtonMenuClick(const QString& parentKey, const QString& key);
    // Menus other than the ordering ones (print, charts); none act yet.
    virtual void otroMenu_Click(const QString& parentKey, const QString& key);

    // Actions that the common user's and the area head's consoles share.
    void nuevoRegistro();
    void modificarRegistro();
    void eliminarRegistro();
    // Area head and super user.
    void cambioFuncionario();
    void salir();

  private:
    void buildHoursTabs();
    void buildSearchTab();
    void buildStaffTabs();
    void ponerTitulosGrilla(vt::forms::DataGrid* grid, const QString& caption);
    void setRecordSource(vt::forms::DataControl* control, const vt::data::BoundQuery& query);
    bool hayFilaActual(vt::forms::DataControl* control) const;

    Rol rol_;
    int tabActual_ = 0;
};

}  // namespace vt::consoles
