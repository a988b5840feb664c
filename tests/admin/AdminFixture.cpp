/*
 * Helpers for tests of the administration windows: some look up widgets and read their state,
 * others query the database without going through a window, so a test can compare what is shown
 * with what is stored. The two query helpers ask TestDatabase for a connection on each call and
 * flatten rows to text, which turns a before-and-after check into plain list equality.
 */
#include "AdminFixture.h"

#include <QTableView>
#include <QTest>

#include "admin/frmAcercaDe.h"
#include "admin/frmAdministrador.h"
#include "admin/frmMantActividades.h"
#include "admin/frmMantAreas.h"
#include "admin/frmMantDestinos.h"
#include "admin/frmMantFuncionarios.h"
#include "admin/frmMantInstitutos.h"
#include "admin/frmMantMaterias.h"
#include "admin/frmMantRubros.h"
#include "admin/frmMantTipoHoras.h"
#include "admin/frmMantUsuarios.h"
#include "platform/db/Recordset.h"

namespace vt::test::admin {

using vt::forms::DefaultInstance;

void closeAllWindows() {
    using namespace vt::admin;
    DefaultInstance<frmMantActividades>::unload();
    DefaultInstance<frmMantAreas>::unload();
    DefaultInstance<frmMantDestinos>::unload();
    DefaultInstance<frmMantFuncionarios>::unload();
    DefaultInstance<frmMantInstitutos>::unload();
    DefaultInstance<frmMantMaterias>::unload();
    DefaultInstance<frmMantRubros>::unload();
    DefaultInstance<frmMantTipoHoras>::unload();
    DefaultInstance<frmMantUsuarios>::unload();
    DefaultInstance<frmAcercaDe>::unload();
    DefaultInstance<frmAdministrador>::unload();
    flushDeferredDeletes();
}

// A name listed twice counts twice. A control inside a disabled parent counts as disabled, since
// Qt passes that state down.
int enabledCount(QWidget* window, const QStringList& names) {
    int count = 0;
    for (const QString& name : names) count += control(window, name)->isEnabled() ? 1 : 0;
    return count;
}

// Qt can keep a cell current after the selection is cleared, so the row counts only while it is
// wholly selected; otherwise the result is -1.
int currentRow(vt::forms::DataGrid* grid) {
    const QModelIndex current = grid->view()->currentIndex();
    if (!current.isValid() || !grid->view()->selectionModel()->isRowSelected(current.row()))
        return -1;
    return current.row();
}

vt::forms::DataControl* dataControl(QWidget* window, const QString& name) {
    auto* found = window->findChild<vt::forms::DataControl*>(name);
    // Aborts the whole test program, so callers never receive null.
    if (!found) qFatal("data control %s not found", qPrintable(name));
    return found;
}

// Both arguments go into the SQL as written, and orderBy must not be empty. A null reads as empty
// text: 7, NULL, X gives "7||X".
QStringList tableDump(const QString& table, const QString& orderBy) {
    auto connection = TestDatabase::connect();
    auto rows = connection->openRecordset(
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
    QStringList dump;
    for (long r = 0; r < rows->RecordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < rows->fieldCount(); ++c) values << rows->value(int(r), c).toString();
        dump << values.join(QLatin1Char('|'));
    }
    return dump;
}

// Pass where without its keyword; params fill its question marks in order.
QStringList columnOf(const QString& table, const QString& column, const QString& orderBy,
                     const QString& where, const QVariantList& params) {
    auto connection = TestDatabase::connect();
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(column, table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    auto rows = connection->openRecordset(sql, params);
    QStringList values;
    for (long r = 0; r < rows->RecordCount(); ++r) values << rows->value(int(r), 0).toString();
    return values;
}

QStringList boxTexts() {
    QStringList texts;
    for (const auto& box : Boxes::shown()) texts << box.text;
    return texts;
}

}  // namespace vt::test::admin
