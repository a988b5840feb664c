/*
 * Supports the month-closing tabs with a shared request list, layout helpers and an optimistic
 * save that recovers from conflicts. A tab calls crearLista first, because the methods that read
 * or write a request go through lista_, which is null until then. A conflicting save passes from
 * escribirSolicitud to mostrarComoGuardada, which runs the caller's releer and finds the request
 * again by CieMesId.
 */
#include "consoles/CierreMesBase.h"

#include "consoles/ConsoleBase.h"
#include "consoles/MonthClosing.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/db/RuntimeError.h"

namespace vt::consoles {

CierreMesBase::CierreMesBase(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

vt::forms::DataControl* CierreMesBase::crearLista(const QString& name) {
    lista_ = new vt::forms::DataControl(this, name);
    lista_->setUpdateTable(QStringLiteral("CIERREMESES"), {QStringLiteral("CieMesId")});
    return lista_;
}

QGridLayout* CierreMesBase::crearVentana(int filaDeLista) {
    auto* ventana = new QGridLayout(this);
    ventana->setContentsMargins(6, 6, 6, 6);
    ventana->setSpacing(4);
    ventana->setRowStretch(filaDeLista, 1);
    return ventana;
}

void CierreMesBase::altoDeComentario(std::initializer_list<QWidget*> comentarios) {
    // Follows the font: a line spacing of 16 gives 3 * 16 + 12 = 60 pixels.
    const int alto = 3 * fontMetrics().lineSpacing() + 12;
    for (QWidget* comentario : comentarios) comentario->setFixedHeight(alto);
}

void CierreMesBase::habilitarSegunMarca(const QString& field,
                                        std::initializer_list<QWidget*> controls) {
    if (!hayFilaActual(*lista_)) return;
    const bool marcada = vt::db::flagSet(lista_->Recordset().Fields(field));
    for (QWidget* control : controls) control->setEnabled(!marcada);
}

void CierreMesBase::escribirSolicitud(const std::function<void()>& releer) {
    try {
        lista_->Recordset().Update();
    } catch (const vt::db::RuntimeError& error) {
        // Other errors skip the reread, so the user's edits are not dropped here.
        if (error.number() == vt::db::ErrorNumber::RowChangedByOtherUser) {
            try {
                mostrarComoGuardada(releer);
            } catch (const vt::db::RuntimeError&) {
                // The conflict is the failure to report.
            }
        }
        // Rethrows the original update error, even when the reread failed as well.
        throw;
    }
}

void CierreMesBase::mostrarComoGuardada(const std::function<void()>& releer) {
    vt::db::Recordset& rs = lista_->Recordset();
    QVariant id;
    // Read before the cancel and the reread, which can change the current row. A new row leaves id
    // null, so no search follows.
    if (hayFilaActual(*lista_) && !rs.isNewRow()) id = rs.Fields(QStringLiteral("CieMesId"));
    rs.CancelUpdate();
    releer();
    if (id.isNull()) return;
    vt::db::Recordset& leida = lista_->Recordset();
    const int columna = leida.fieldIndex(QStringLiteral("CieMesId"));
    for (long fila = 0; fila < leida.RecordCount(); ++fila) {
        if (leida.value(int(fila), columna) == id) {
            // Positions count from 1 but fila from 0: a match at fila 2 is position 3.
            if (leida.AbsolutePosition() != fila + 1) leida.setAbsolutePosition(fila + 1);
            return;
        }
    }
}

}  // namespace vt::consoles
