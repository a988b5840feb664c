#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/forms/BoundControls.h"
#include "platform/forms/DataControl.h"

namespace vt::admin {

// A link table (an area's activities, a budget line's subjects, a teaching
// activity's pairs) reached through a data control of its own. A link is
// looked up before it is inserted and deleted only when exactly one row is
// found; the table's key refuses a second row for the same link, so that two
// windows adding it at once do not write it twice.
class TablaDeEnlaces {
  public:
    TablaDeEnlaces(vt::forms::DataControl* control, QString tabla, QStringList claves);

    // The rows whose key columns hold these values, in the order of the key.
    long buscar(const QVariantList& valores);
    // Writes the link of the last look-up, which found none.
    void agregar(const QVariantList& valores);
    // Deletes the one link the last look-up found.
    void quitar();

  private:
    void releer();

    vt::forms::DataControl* control_;
    QString tabla_;
    QStringList claves_;
};

// Runs a list's data control again on a new query (or the one it holds) and
// reads the list again.
void reconsultar(vt::forms::DataControl* control, vt::forms::ListControl* lista);
void reconsultar(vt::forms::DataControl* control, vt::forms::ListControl* lista,
                 const QString& consulta, const QVariantList& parametros);

// A column of a data control's current row; null when there is none.
QVariant campoActual(vt::forms::DataControl* control, const QString& campo);

}  // namespace vt::admin
