/*
 * Looks up, adds and removes rows of a link table through a data control, and holds helpers that
 * requery a list or read the current row. A search sets the control's query, and adding or
 * deleting acts on the recordset that query left open, so buscar() comes first. Each change ends
 * in releer(), which runs the same query again.
 */
#include "admin/Enlaces.h"

#include "platform/db/Recordset.h"

namespace vt::admin {

TablaDeEnlaces::TablaDeEnlaces(vt::forms::DataControl* control, QString tabla, QStringList claves)
    : control_(control), tabla_(std::move(tabla)), claves_(std::move(claves)) {}

long TablaDeEnlaces::buscar(const QVariantList& valores) {
    QStringList condiciones;
    for (const QString& clave : std::as_const(claves_)) condiciones << clave + QStringLiteral("=?");
    // Table and column names go into the text, the values stay bound parameters: keys A and B give
    // "WHERE A=? AND B=?", filled in that order.
    control_->setRecordSource(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                  .arg(tabla_, condiciones.join(QStringLiteral(" AND "))),
                              valores);
    releer();
    return control_->Recordset().RecordCount();
}

void TablaDeEnlaces::agregar(const QVariantList& valores) {
    vt::db::Recordset& enlaces = control_->Recordset();
    enlaces.AddNew();
    // Values pair with the key columns by position; a missing one is written as an invalid
    // QVariant.
    for (int i = 0; i < claves_.size(); ++i) enlaces.setField(claves_[i], valores.value(i));
    enlaces.Update();
    releer();
}

void TablaDeEnlaces::quitar() {
    control_->Recordset().Delete();
    releer();
}

void TablaDeEnlaces::releer() {
    control_->RefreshTwice();
}

void reconsultar(vt::forms::DataControl* control, vt::forms::ListControl* lista) {
    control->RefreshTwice();
    lista->Refresh();
}

void reconsultar(vt::forms::DataControl* control, vt::forms::ListControl* lista,
                 const QString& consulta, const QVariantList& parametros) {
    control->setRecordSource(consulta, parametros);
    reconsultar(control, lista);
}

QVariant campoActual(vt::forms::DataControl* control, const QString& campo) {
    if (!control->hasRecordset()) return {};
    vt::db::Recordset& filas = control->Recordset();
    // An empty recordset or a position off either end has no row to read, so the result is an
    // invalid QVariant.
    if (filas.BOF() || filas.EOF()) return {};
    return filas.Fields(campo);
}

}  // namespace vt::admin
