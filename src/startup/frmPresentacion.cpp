#include "startup/frmPresentacion.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

#include "platform/forms/Application.h"
#include "platform/forms/FormLayout.h"
#include "platform/forms/Screen.h"

// The pictures live in the application library, which the linker would
// otherwise leave out of a program that names none of its symbols.
static void cargarRecursos() {
    Q_INIT_RESOURCE(resources);
}

namespace vt::startup {

namespace {

const QColor kNaranja(255, 128, 0);
const QColor kRojoOscuro(192, 0, 0);
const QColor kNaranjaClaro(255, 192, 128);

QFont fuente(const QString& familia, qreal puntos, bool negrita) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

}  // namespace

frmPresentacion::frmPresentacion() {
    cargarRecursos();
    setObjectName(QStringLiteral("frmPresentacion"));
    setWindowTitle(forms::Application::Title());
    // No border, no title bar, no task bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::black);
    setPalette(fondo);
    setClientSizeTwips(7380, 4245);
    setKeyPreview(true);

    using forms::Kind;
    const QFont arialChica = fuente(QStringLiteral("Arial"), 8.25, false);
    const QString advertencia = QStringLiteral(
        "Advertencia: este programa está protegido por las leyes de derecho de autor. Su copia o "
        "distribución sin autorización está prohibida.");
    // The texts stand transparent over the black window; the version's grows
    // to the left once Form_Load writes the numbers.
    // clang-format off
    forms::buildLayout(this, {
        {.kind = Kind::Image, .name = "imgNembrio", .rect = {0, 0, 3795, 1545}, .into = imgNembrio,
         .picture = ":/startup/nembrio.jpg"},
        {.kind = Kind::Image, .name = "imgLogo", .rect = {1320, 2040, 960, 855}, .into = imgLogo,
         .picture = ":/startup/veltrano.jpg"},
        {.kind = Kind::Label, .name = "lblPropaganda", .text = "Sus horas, en orden",
         .rect = {3240, 1680, 3975, 375}, .into = lblPropaganda,
         .font = fuente(QStringLiteral("Tahoma"), 12, true), .color = kNaranja, .wordWrap = true},
        {.kind = Kind::Label, .name = "lblProductName", .rect = {3480, 2160, 3330, 435},
         .into = lblProductName, .font = fuente(QStringLiteral("Tahoma"), 18, true),
         .color = kRojoOscuro, .wordWrap = true},
        {.kind = Kind::Label, .name = "lblVersion", .rect = {5880, 2700, 885, 285},
         .into = lblVersion, .font = fuente(QStringLiteral("Arial"), 12, true), .color = kNaranja,
         .align = Qt::AlignRight | Qt::AlignTop},
        {.kind = Kind::Label, .name = "lblCopyright", .rect = {4680, 3060, 2415, 255},
         .into = lblCopyright, .font = arialChica, .color = kNaranjaClaro},
        {.kind = Kind::Label, .name = "lblCompany", .rect = {4680, 3270, 2415, 255},
         .into = lblCompany, .font = arialChica, .color = kNaranjaClaro},
        {.kind = Kind::Label, .name = "lblWarning", .text = advertencia,
         .rect = {240, 3600, 6855, 435}, .into = lblWarning, .font = arialChica,
         .color = kNaranjaClaro, .wordWrap = true},
    });
    // clang-format on

    centerOnScreen();
}

void frmPresentacion::Form_Load() {
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(forms::Application::Major())
                            .arg(forms::Application::Minor())
                            .arg(forms::Application::Revision()));
    // The designed width holds the word alone; the right-aligned label
    // widens to the left for the numbers, keeping its right edge.
    const int ancho = qMax(lblVersion->width(), lblVersion->sizeHint().width());
    QRect version = lblVersion->geometry();
    version.setLeft(version.right() + 1 - ancho);
    lblVersion->setGeometry(version);
    lblProductName->setText(forms::Application::Title());
    lblCopyright->setText(forms::Application::LegalCopyright());
    lblCompany->setText(forms::Application::CompanyName());
}

void frmPresentacion::Form_KeyPress(int& keyAscii) {
    (void)keyAscii;
    Unload();
}

}  // namespace vt::startup
