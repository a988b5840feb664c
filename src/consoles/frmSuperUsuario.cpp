/*
 * Assembles the super user's window around one list of all areas, shared by the budget tab and the
 * statistics, and routes the statistics menu.
 */
#include "consoles/frmSuperUsuario.h"

#include "output/frmEstadisticasSuperUsuario.h"

namespace vt::consoles {

frmSuperUsuario::frmSuperUsuario() : ConsoleBase(Rol::SuperUsuario) {
    setObjectName(QStringLiteral("frmSuperUsuario"));
    cierreMes = new CierreMesSuperUsuario(tabCierreMes);
    alojarCierreMes(cierreMes);
    // Must exist before the budget tab and the statistics, which take its pointer. Its query is
    // only set here; Form_Load runs it.
    adcAreas = new vt::forms::DataControl(this, QStringLiteral("adcAreas"));
    adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS"));
    presupuesto = new Presupuesto(Presupuesto::Rol::SuperUsuario, tabPresupuesto, adcAreas);
    alojarPresupuesto(presupuesto);
    estadisticas = new Estadisticas(
        Estadisticas::Consola::SuperUsuario, *this, adcAreas, CampoGrafico, ConsultaGrafico,
        [] { vt::forms::DefaultInstance<vt::output::frmEstadisticasSuperUsuario>::get().Show(); });
}

void frmSuperUsuario::Form_Load() {
    ConsoleBase::Form_Load();
    adcAreas->Refresh();
}

void frmSuperUsuario::otroMenu_Click(const QString& parentKey, const QString& key) {
    // Menus other than this one are left to the base class.
    if (parentKey == QLatin1String("estadisticas"))
        estadisticas->menuEstadisticas(key);
    else
        ConsoleBase::otroMenu_Click(parentKey, key);
}

}  // namespace vt::consoles
