#include "consoles/Estadisticas.h"

#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "consoles/ConsoleBase.h"
#include "data/ChartQuery.h"
#include "data/Values.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Screen.h"

namespace vt::consoles {

using vt::forms::twips;

namespace {

enum class Tipo { Marco, Opcion, Fecha, Combo, Boton };
enum class En { Ambas, SuperUsuario, JefeArea };

// The tab's layout, in twips, one row per control: a control inside a frame
// is placed relative to it; a date picker's caption is its label, put to its
// left. Rows are created, and ordered for Tab, in this order.
struct Fila {
    const char* nombre;
    Tipo tipo;
    const char* caption;
    const char* marco;
    int left, top, width, height;
    En en = En::Ambas;
};

const Fila kFilas[] = {
    {"fraAgrupar", Tipo::Marco, "Como agrupar los datos dentro de la gráfica", nullptr, 240, 240,
     4080, 1680},
    {"optAgrupar0", Tipo::Opcion, "Actividad", "fraAgrupar", 240, 360, 3600, 255},
    {"optAgrupar1", Tipo::Opcion, "Área", "fraAgrupar", 240, 660, 3600, 255},
    {"optAgrupar2", Tipo::Opcion, "Destino", "fraAgrupar", 240, 960, 3600, 255},
    {"optAgrupar3", Tipo::Opcion, "Tipos de hora", "fraAgrupar", 240, 1260, 3600, 255,
     En::SuperUsuario},
    {"optAgrupar3", Tipo::Opcion, "Tipo de hora", "fraAgrupar", 240, 1260, 3600, 255, En::JefeArea},
    {"Frame1", Tipo::Marco, "Opciones:", nullptr, 4560, 240, 4560, 3420, En::SuperUsuario},
    {"Frame1", Tipo::Marco, "Opciones:", nullptr, 4560, 240, 4560, 2640, En::JefeArea},
    {"optEstadisticas0", Tipo::Opcion, "Solo actividades docentes", "Frame1", 240, 360, 4080, 255},
    {"optEstadisticas1", Tipo::Opcion, "Solo actividades NO docentes", "Frame1", 240, 660, 4080,
     255},
    {"optEstadisticas2", Tipo::Opcion, "Seleccionar un período", "Frame1", 240, 960, 4080, 255},
    {"dtpEstadisticasDesde", Tipo::Fecha, "Desde:", "Frame1", 900, 1260, 1320, 315},
    {"dtpEstadisticasHasta", Tipo::Fecha, "Hasta:", "Frame1", 3060, 1260, 1320, 315},
    {"optEstadisticas3", Tipo::Opcion, "Solo horas realizadas en el área:", "Frame1", 240, 1740,
     4080, 255, En::SuperUsuario},
    {"optEstadisticas3", Tipo::Opcion, "Solo horas del funcionario:", "Frame1", 240, 1740, 4080,
     255, En::JefeArea},
    {"dtcEstadisticasAreas", Tipo::Combo, "", "Frame1", 480, 2040, 3840, 315, En::SuperUsuario},
    {"dtcEstadisticasFuncionarios", Tipo::Combo, "", "Frame1", 480, 2040, 3840, 315, En::JefeArea},
    {"optEstadisticas4", Tipo::Opcion, "Solo horas del funcionario:", "Frame1", 240, 2520, 4080,
     255, En::SuperUsuario},
    {"dtcEstadisticasFuncionarios", Tipo::Combo, "", "Frame1", 480, 2820, 3840, 315,
     En::SuperUsuario},
    {"cmdGraficar", Tipo::Boton, "Crear la gráfica", nullptr, 240, 2160, 2160, 420},
};

// The value that the date pickers hold until the user picks another.
const QDate kFechaDiseno(2001, 11, 8);

// Category column of each optAgrupar option.
const QString* const kCampos[] = {&vt::data::kCampoActividad, &vt::data::kCampoArea,
                                  &vt::data::kCampoDestino, &vt::data::kCampoTipoHora};

// The super user's chart menu: entry key, category column.
const QPair<const char*, const QString*> kMenu[] = {
    {"actividades", &vt::data::kCampoActividad},
    {"areas", &vt::data::kCampoArea},
    {"destinos", &vt::data::kCampoDestino},
    {"tipos", &vt::data::kCampoTipoHora},
};

void ubicar(QWidget* widget, const Fila& f) {
    widget->setGeometry(twips(f.left), twips(f.top), twips(f.width), twips(f.height));
}

}  // namespace

Estadisticas::Estadisticas(Consola consola, ConsoleBase& console, vt::forms::DataControl* adcAreas,
                           QString& campoGrafico, vt::data::BoundQuery& consultaGrafico,
                           std::function<void()> mostrarVentana)
    : consola_(consola),
      campoGrafico_(campoGrafico),
      consultaGrafico_(consultaGrafico),
      mostrarVentana_(std::move(mostrarVentana)) {
    setObjectName(QStringLiteral("Estadisticas"));
    auto* tab = console.sstPrincipal->findChild<QWidget*>(QStringLiteral("tabEstadisticas"));
    Q_ASSERT(tab);
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(this);

    const En esta = esSuperUsuario() ? En::SuperUsuario : En::JefeArea;
    QHash<QString, QWidget*> creados;
    QWidget* anterior = nullptr;
    for (const Fila& f : kFilas) {
        if (f.en != En::Ambas && f.en != esta) continue;
        QWidget* padre = f.marco ? creados.value(QLatin1String(f.marco)) : this;
        const QString caption = QString::fromUtf8(f.caption);
        QWidget* control = nullptr;
        switch (f.tipo) {
            case Tipo::Marco:
                control = new QGroupBox(caption, padre);
                break;
            case Tipo::Opcion:
                control = new QRadioButton(caption, padre);
                control->setAccessibleName(caption);
                break;
            case Tipo::Boton:
                control = new QPushButton(caption, padre);
                control->setAccessibleName(caption);
                break;
            case Tipo::Fecha: {
                auto* picker = new QDateEdit(kFechaDiseno, padre);
                picker->setDisplayFormat(vt::data::DisplayFormat::Date);
                picker->setCalendarPopup(true);
                auto* label = new QLabel(caption, padre);
                label->setBuddy(picker);
                label->setGeometry(twips(f.left - 660), twips(f.top + 30), twips(600), twips(255));
                control = picker;
                break;
            }
            case Tipo::Combo:
                control = new vt::forms::DataCombo(padre);
                break;
        }
        control->setObjectName(QLatin1String(f.nombre));
        ubicar(control, f);
        creados.insert(QLatin1String(f.nombre), control);
        if (f.tipo != Tipo::Marco) {
            if (anterior) setTabOrder(anterior, control);
            anterior = control;
        }
    }

    fraAgrupar = static_cast<QGroupBox*>(creados.value(QStringLiteral("fraAgrupar")));
    Frame1 = static_cast<QGroupBox*>(creados.value(QStringLiteral("Frame1")));
    for (int i = 0; i < 4; ++i)
        optAgrupar[i] =
            static_cast<QRadioButton*>(creados.value(QStringLiteral("optAgrupar%1").arg(i)));
    for (int i = 0; i < 5; ++i)
        optEstadisticas[i] =
            static_cast<QRadioButton*>(creados.value(QStringLiteral("optEstadisticas%1").arg(i)));
    dtpEstadisticasDesde =
        static_cast<QDateEdit*>(creados.value(QStringLiteral("dtpEstadisticasDesde")));
    dtpEstadisticasHasta =
        static_cast<QDateEdit*>(creados.value(QStringLiteral("dtpEstadisticasHasta")));
    dtcEstadisticasAreas =
        static_cast<vt::forms::DataCombo*>(creados.value(QStringLiteral("dtcEstadisticasAreas")));
    dtcEstadisticasFuncionarios = static_cast<vt::forms::DataCombo*>(
        creados.value(QStringLiteral("dtcEstadisticasFuncionarios")));
    cmdGraficar = static_cast<QPushButton*>(creados.value(QStringLiteral("cmdGraficar")));

    optAgrupar[0]->setChecked(true);
    optEstadisticas[0]->setChecked(true);
    // As the first option leaves them.
    dtpEstadisticasDesde->setEnabled(false);
    dtpEstadisticasHasta->setEnabled(false);

    dtcEstadisticasFuncionarios->setRowSource(console.adcFuncionarios);
    dtcEstadisticasFuncionarios->setListField(QStringLiteral("FunApellidos"));
    dtcEstadisticasFuncionarios->setBoundColumn(QStringLiteral("FunCedula"));
    dtcEstadisticasFuncionarios->setEnabled(false);
    if (dtcEstadisticasAreas) {
        dtcEstadisticasAreas->setRowSource(adcAreas);
        dtcEstadisticasAreas->setListField(QStringLiteral("AreDescripcion"));
        dtcEstadisticasAreas->setBoundColumn(QStringLiteral("AreId"));
        dtcEstadisticasAreas->setEnabled(false);
    }

    for (int i = 0; i < 5; ++i)
        if (optEstadisticas[i])
            vt::forms::connectGuarded(optEstadisticas[i], &QRadioButton::clicked, this,
                                      [this, i] { optEstadisticas_Click(i); });
    vt::forms::connectGuarded(cmdGraficar, &QPushButton::clicked, this,
                              [this] { cmdGraficar_Click(); });
}

void Estadisticas::optEstadisticas_Click(int index) {
    dtpEstadisticasDesde->setEnabled(false);
    dtpEstadisticasHasta->setEnabled(false);
    dtcEstadisticasFuncionarios->setEnabled(false);
    if (dtcEstadisticasAreas) dtcEstadisticasAreas->setEnabled(false);
    if (!optEstadisticas[index] || !optEstadisticas[index]->isChecked()) return;
    switch (index) {
        case 2:
            dtpEstadisticasDesde->setEnabled(true);
            dtpEstadisticasHasta->setEnabled(true);
            break;
        case 3:
            (esSuperUsuario() ? dtcEstadisticasAreas : dtcEstadisticasFuncionarios)
                ->setEnabled(true);
            break;
        case 4:
            dtcEstadisticasFuncionarios->setEnabled(true);
            break;
        default:
            break;
    }
}

void Estadisticas::cmdGraficar_Click() {
    // The options in index order; one of them is always selected.
    vt::data::BoundQuery consulta;
    if (optEstadisticas[0]->isChecked())
        consulta = vt::data::chartQueryTeaching(true);
    else if (optEstadisticas[1]->isChecked())
        consulta = vt::data::chartQueryTeaching(false);
    else if (optEstadisticas[2]->isChecked())
        consulta =
            vt::data::chartQueryPeriod(dtpEstadisticasDesde->date(), dtpEstadisticasHasta->date());
    else if (optEstadisticas[3]->isChecked())
        consulta = esSuperUsuario()
                       ? vt::data::chartQueryArea(dtcEstadisticasAreas->BoundText())
                       : vt::data::chartQueryStaffMember(dtcEstadisticasFuncionarios->BoundText());
    else if (optEstadisticas[4] && optEstadisticas[4]->isChecked())
        consulta = vt::data::chartQueryStaffMember(dtcEstadisticasFuncionarios->BoundText());
    consultaGrafico_ = consulta;

    for (int i = 0; i < 4; ++i) {
        if (optAgrupar[i]->isChecked()) {
            campoGrafico_ = *kCampos[i];
            break;
        }
    }
    mostrarVentana_();
}

void Estadisticas::menuEstadisticas(const QString& key) {
    for (const auto& [entrada, campo] : kMenu) {
        if (key == QLatin1String(entrada)) {
            campoGrafico_ = *campo;
            consultaGrafico_ = vt::data::chartQuery();
            mostrarVentana_();
            return;
        }
    }
}

}  // namespace vt::consoles
