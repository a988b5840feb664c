#include "consoles/Presupuesto.h"

#include <QDate>

#include "data/BudgetQuery.h"
#include "data/Values.h"
#include "output/dtrPresupuestoJefeArea.h"
#include "output/dtrPresupuestoSuperUsuario.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Format.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Screen.h"
#include "session/Session.h"

namespace vt::consoles {

namespace {

using vt::data::BudgetChoices;
using vt::forms::twips;

enum class Tipo { Marco, Opcion, Fecha, Casilla, Combo, Boton, Grilla, Etiqueta, Total, Nota };
enum class Quien { Ambos, Super, Jefe };

// The tab's layout, one row per control: name, kind, text, the frame it
// sits in (or the tab), its box in twips there, the control a label names,
// and the consoles that have it.
struct Fila {
    const char* name;
    Tipo tipo;
    const char* text;
    bool enMarco;
    int left, top, width, height;
    const char* buddy;
    Quien quien;
};

const Fila kFilas[] = {
    {"fraConsulta", Tipo::Marco, "Opciones:", false, 120, 60, 4500, 3000, nullptr, Quien::Ambos},
    {"optConsulta0", Tipo::Opcion, "Mes en curso", true, 180, 300, 2100, 300, nullptr,
     Quien::Ambos},
    {"optConsulta1", Tipo::Opcion, "Año en curso", true, 180, 640, 2100, 300, nullptr,
     Quien::Ambos},
    {"optConsulta2", Tipo::Opcion, "Seleccionar período", true, 180, 980, 2100, 300, nullptr,
     Quien::Ambos},
    {"lblDesde", Tipo::Etiqueta, "Desde:", true, 2400, 330, 700, 300, "dtpDesde", Quien::Ambos},
    {"dtpDesde", Tipo::Fecha, "", true, 3100, 290, 1300, 330, nullptr, Quien::Ambos},
    {"lblHasta", Tipo::Etiqueta, "Hasta:", true, 2400, 730, 700, 300, "dtpHasta", Quien::Ambos},
    {"dtpHasta", Tipo::Fecha, "", true, 3100, 690, 1300, 330, nullptr, Quien::Ambos},
    {"chkActividadesDocentes", Tipo::Casilla, "Solo actividades docentes", true, 180, 1420, 4200,
     300, nullptr, Quien::Ambos},
    {"chkActividadesNoDocentes", Tipo::Casilla, "Solo actividades NO docentes", true, 180, 1760,
     4200, 300, nullptr, Quien::Ambos},
    {"chkSeleccionarArea", Tipo::Casilla, "Solo horas realizadas en el área:", true, 180, 2160,
     4200, 300, nullptr, Quien::Super},
    {"dtcSeleccionarArea", Tipo::Combo, "", true, 480, 2500, 3900, 330, nullptr, Quien::Super},
    {"cmdComenzar", Tipo::Boton, "Comenzar", false, 4860, 180, 1500, 420, nullptr, Quien::Ambos},
    {"cmdImprimir", Tipo::Boton, "Imprimir", false, 4860, 720, 1500, 420, nullptr, Quien::Ambos},
    {"lblEtiquetaDolares", Tipo::Etiqueta, "Total dólares:", false, 6600, 240, 1300, 300,
     "lblTotalDolares", Quien::Ambos},
    {"lblTotalDolares", Tipo::Total, "0", false, 7900, 240, 1450, 300, nullptr, Quien::Ambos},
    {"lblEtiquetaPesos", Tipo::Etiqueta, "Total pesos:", false, 6600, 780, 1300, 300,
     "lblTotalPesos", Quien::Ambos},
    {"lblTotalPesos", Tipo::Total, "0", false, 7900, 780, 1450, 300, nullptr, Quien::Ambos},
    {"lblExplicacion", Tipo::Nota,
     "Por medio de esta consulta puede saber cuanto dinero ha pagado en horas de trabajo.", false,
     4860, 1500, 4400, 600, nullptr, Quien::Jefe},
    {"dtgPresupuesto", Tipo::Grilla, "RESULTADOS DE LA CONSULTA", false, 120, 3120, 9150, 2040,
     nullptr, Quien::Ambos},
};

// The value the pickers hold until the user picks a date.
const QDate kFechaDiseno(2001, 11, 8);

void colocar(QWidget* w, const Fila& f) {
    w->setGeometry(twips(f.left), twips(f.top), twips(f.width), twips(f.height));
}

}  // namespace

Presupuesto::Presupuesto(Rol rol, QWidget* parent) : QWidget(parent), rol_(rol) {
    setObjectName(QStringLiteral("Presupuesto"));
    adcPresupuesto = new vt::forms::DataControl(this, QStringLiteral("adcPresupuesto"));
    if (rol_ == Rol::SuperUsuario) {
        adcAreas = new vt::forms::DataControl(this, QStringLiteral("adcAreas"));
        adcAreas->setRecordSource(QStringLiteral("SELECT * FROM AREAS"));
    }
    build();
    connectHandlers();
}

void Presupuesto::build() {
    QHash<QString, QWidget*> creados;
    QHash<QLabel*, QString> etiquetas;
    for (const Fila& f : kFilas) {
        if ((f.quien == Quien::Super && rol_ != Rol::SuperUsuario) ||
            (f.quien == Quien::Jefe && rol_ != Rol::JefeArea))
            continue;
        QWidget* padre = f.enMarco ? static_cast<QWidget*>(fraConsulta) : this;
        const QString name = QLatin1String(f.name);
        const QString text = QString::fromUtf8(f.text);
        QWidget* w = nullptr;
        switch (f.tipo) {
            case Tipo::Marco:
                w = fraConsulta = new QGroupBox(text, padre);
                break;
            case Tipo::Opcion: {
                auto* o = new QRadioButton(text, padre);
                o->setAccessibleName(text);
                optConsulta[name.back().digitValue()] = o;
                w = o;
                break;
            }
            case Tipo::Fecha: {
                auto* d = new QDateEdit(kFechaDiseno, padre);
                d->setDisplayFormat(vt::data::DisplayFormat::Date);
                d->setCalendarPopup(true);
                (name == QLatin1String("dtpDesde") ? dtpDesde : dtpHasta) = d;
                w = d;
                break;
            }
            case Tipo::Casilla: {
                auto* c = new QCheckBox(text, padre);
                c->setAccessibleName(text);
                if (name == QLatin1String("chkActividadesDocentes")) chkActividadesDocentes = c;
                if (name == QLatin1String("chkActividadesNoDocentes")) chkActividadesNoDocentes = c;
                if (name == QLatin1String("chkSeleccionarArea")) chkSeleccionarArea = c;
                w = c;
                break;
            }
            case Tipo::Combo:
                w = dtcSeleccionarArea = new vt::forms::DataCombo(padre);
                dtcSeleccionarArea->setAccessibleName(chkSeleccionarArea->text());
                dtcSeleccionarArea->setRowSource(adcAreas);
                dtcSeleccionarArea->setListField(QStringLiteral("AreDescripcion"));
                dtcSeleccionarArea->setBoundColumn(QStringLiteral("AreId"));
                break;
            case Tipo::Boton: {
                auto* b = new QPushButton(text, padre);
                b->setAccessibleName(text);
                (name == QLatin1String("cmdComenzar") ? cmdComenzar : cmdImprimir) = b;
                w = b;
                break;
            }
            case Tipo::Grilla:
                w = dtgPresupuesto = new vt::forms::DataGrid(padre);
                dtgPresupuesto->setCaption(text);
                // Figures unformatted, each column bound by the name of a result column.
                dtgPresupuesto->setColumns({
                    {QStringLiteral("Expr1000"), QStringLiteral("Horas"), {}, true, 900},
                    {QStringLiteral("Expr1001"), QStringLiteral("Importe"), {}, true, 1300},
                    {QStringLiteral("HORMONEDA"), QStringLiteral("Moneda"), {}, true, 1600},
                    {QStringLiteral("TIPDESCRIPCION"), QStringLiteral("Tipo"), {}, true, 1600},
                    {QStringLiteral("DESDESCRIPCION"), QStringLiteral("Destino"), {}, true, 1600},
                    {QStringLiteral("ACTDESCRIPCION"), QStringLiteral("Actividad"), {}, true, 1700},
                });
                break;
            case Tipo::Etiqueta:
            case Tipo::Total:
            case Tipo::Nota: {
                auto* l = new QLabel(text, padre);
                if (f.tipo == Tipo::Total) {
                    QFont negrita = l->font();
                    negrita.setBold(true);
                    l->setFont(negrita);
                    (name == QLatin1String("lblTotalDolares") ? lblTotalDolares : lblTotalPesos) =
                        l;
                }
                if (f.tipo == Tipo::Nota) l->setWordWrap(true);
                if (f.buddy) etiquetas.insert(l, QLatin1String(f.buddy));
                w = l;
                break;
            }
        }
        w->setObjectName(name);
        colocar(w, f);
        creados.insert(name, w);
    }
    for (auto it = etiquetas.cbegin(); it != etiquetas.cend(); ++it) {
        QWidget* buddy = creados.value(it.value());
        it.key()->setBuddy(buddy);
        // A total is read out under the name of the label beside it.
        if (qobject_cast<QLabel*>(buddy)) buddy->setAccessibleName(it.key()->text());
    }

    optConsulta[0]->setChecked(true);
    dtpDesde->setEnabled(false);
    dtpHasta->setEnabled(false);
    if (dtcSeleccionarArea) dtcSeleccionarArea->setEnabled(false);
}

void Presupuesto::connectHandlers() {
    using vt::forms::connectGuarded;
    connectGuarded(cmdComenzar, &QPushButton::clicked, this, [this] { cmdComenzar_Click(); });
    connectGuarded(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connectGuarded(chkActividadesDocentes, &QCheckBox::clicked, this,
                   [this] { chkActividadesDocentes_Click(); });
    connectGuarded(chkActividadesNoDocentes, &QCheckBox::clicked, this,
                   [this] { chkActividadesNoDocentes_Click(); });
    if (chkSeleccionarArea)
        connectGuarded(chkSeleccionarArea, &QCheckBox::clicked, this,
                       [this] { chkSeleccionarArea_Click(); });
    for (QRadioButton* option : optConsulta)
        connectGuarded(option, &QRadioButton::clicked, this, [this] { optConsulta_Click(); });
}

void Presupuesto::Form_Load() {
    if (!adcAreas) return;
    adcAreas->Refresh();
    dtcSeleccionarArea->Refresh();
}

vt::data::BoundQuery Presupuesto::consulta() const {
    return {adcPresupuesto->RecordSource(), adcPresupuesto->parameters()};
}

void Presupuesto::chkActividadesDocentes_Click() {
    if (chkActividadesDocentes->isChecked()) chkActividadesNoDocentes->setChecked(false);
}

void Presupuesto::chkActividadesNoDocentes_Click() {
    if (chkActividadesNoDocentes->isChecked()) chkActividadesDocentes->setChecked(false);
}

void Presupuesto::chkSeleccionarArea_Click() {
    dtcSeleccionarArea->setEnabled(chkSeleccionarArea->isChecked());
}

void Presupuesto::optConsulta_Click() {
    const bool periodo = optConsulta[2]->isChecked();
    dtpDesde->setEnabled(periodo);
    dtpHasta->setEnabled(periodo);
}

bool Presupuesto::componerConsulta() {
    BudgetChoices choices;
    if (rol_ == Rol::SuperUsuario) {
        choices.order = BudgetChoices::Order::PeriodTeachingArea;
        if (chkSeleccionarArea->isChecked()) {
            if (dtcSeleccionarArea->BoundText().isEmpty()) {
                vt::forms::MsgBox(QStringLiteral("Debe seleccionar un área"));
                return false;
            }
            choices.area = dtcSeleccionarArea->BoundText();
        }
    } else {
        choices.order = BudgetChoices::Order::PeriodAreaTeaching;
        choices.area = vt::session::AreaActual;
    }
    if (chkActividadesDocentes->isChecked())
        choices.teaching = BudgetChoices::Teaching::TeachingOnly;
    else if (chkActividadesNoDocentes->isChecked())
        choices.teaching = BudgetChoices::Teaching::NonTeachingOnly;
    if (optConsulta[0]->isChecked()) {
        choices.period = BudgetChoices::Period::CurrentMonth;
    } else if (optConsulta[1]->isChecked()) {
        choices.period = BudgetChoices::Period::CurrentYear;
        choices.today = vt::data::databaseToday(*adcPresupuesto->connection());
    } else {
        choices.period = BudgetChoices::Period::Range;
        choices.from = dtpDesde->date();
        choices.to = dtpHasta->date();
    }
    const vt::data::BoundQuery query = vt::data::budgetQuery(choices);
    adcPresupuesto->setRecordSource(query.sql, query.params);
    return true;
}

bool Presupuesto::comenzar() {
    // A refused area choice runs the previous query again, if there is one.
    componerConsulta();
    if (adcPresupuesto->RecordSource().isEmpty()) return false;
    adcPresupuesto->Refresh();
    dtgPresupuesto->setDataSource(adcPresupuesto);
    dtgPresupuesto->Refresh();
    calcularTotales();
    return true;
}

void Presupuesto::calcularTotales() {
    vt::db::Recordset& rs = adcPresupuesto->Recordset();
    // An empty result leaves the totals as they were.
    if (rs.RecordCount() == 0) return;
    const int moneda = rs.fieldIndex(QStringLiteral("HorMoneda"));
    const int importe = rs.fieldIndex(QStringLiteral("Expr1001"));
    double dolares = 0;
    double pesos = 0;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        const QVariant monto = rs.value(row, importe);
        const double valor = monto.isNull() ? 0 : monto.toDouble();
        if (vt::data::isDollars(rs.value(row, moneda).toString()))
            dolares += valor;
        else
            pesos += valor;
    }
    rs.MoveFirst();
    lblTotalDolares->setText(vt::forms::formatValue(dolares, QString()));
    lblTotalPesos->setText(vt::forms::formatValue(pesos, QString()));
}

void Presupuesto::cmdComenzar_Click() {
    comenzar();
}

void Presupuesto::cmdImprimir_Click() {
    // Before any query has run there is nothing to print.
    if (!comenzar()) return;
    if (rol_ == Rol::SuperUsuario)
        vt::forms::DefaultInstance<vt::output::dtrPresupuestoSuperUsuario>::get().Show();
    else
        vt::forms::DefaultInstance<vt::output::dtrPresupuestoJefeArea>::get().Show();
}

}  // namespace vt::consoles
