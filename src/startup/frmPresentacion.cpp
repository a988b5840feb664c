#include "startup/frmPresentacion.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "platform/forms/Application.h"
#include "platform/forms/Screen.h"

// The pictures live in the application library, which the linker would
// otherwise leave out of a program that names none of its symbols.
static void cargarRecursos() {
    Q_INIT_RESOURCE(resources);
}

namespace vt::startup {

namespace {

using forms::twips;

const QColor kNaranja(255, 128, 0);
const QColor kRojoOscuro(192, 0, 0);
const QColor kNaranjaClaro(255, 192, 128);

QFont fuente(const QString& familia, qreal puntos, bool negrita) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QLabel* imagen(QWidget* parent, const char* nombre, const QString& recurso, int left, int top,
               int width, int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(nombre));
    label->setPixmap(QPixmap(recurso));
    label->setScaledContents(true);
    label->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return label;
}

QLabel* texto(QWidget* parent, const char* nombre, const QString& contenido, int left, int top,
              int width, int height, const QFont& font, const QColor& color) {
    auto* label = new QLabel(contenido, parent);
    label->setObjectName(QLatin1String(nombre));
    label->setGeometry(twips(left), twips(top), twips(width), twips(height));
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAutoFillBackground(false);  // transparent over the black window
    return label;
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

    imgNembrio =
        imagen(this, "imgNembrio", QStringLiteral(":/startup/nembrio.jpg"), 0, 0, 3795, 1545);
    imgLogo =
        imagen(this, "imgLogo", QStringLiteral(":/startup/veltrano.jpg"), 1320, 2040, 960, 855);

    const QFont arialChica = fuente(QStringLiteral("Arial"), 8.25, false);
    lblPropaganda = texto(this, "lblPropaganda", QStringLiteral("Sus horas, en orden"), 3240, 1680,
                          3975, 375, fuente(QStringLiteral("Tahoma"), 12, true), kNaranja);
    lblProductName = texto(this, "lblProductName", QString(), 3480, 2160, 3330, 435,
                           fuente(QStringLiteral("Tahoma"), 18, true), kRojoOscuro);
    lblVersion = texto(this, "lblVersion", QString(), 5880, 2700, 885, 285,
                       fuente(QStringLiteral("Arial"), 12, true), kNaranja);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion->setWordWrap(false);
    lblCopyright =
        texto(this, "lblCopyright", QString(), 4680, 3060, 2415, 255, arialChica, kNaranjaClaro);
    lblCompany =
        texto(this, "lblCompany", QString(), 4680, 3270, 2415, 255, arialChica, kNaranjaClaro);
    lblCopyright->setWordWrap(false);
    lblCompany->setWordWrap(false);
    lblWarning = texto(this, "lblWarning",
                       QStringLiteral("Advertencia: este programa está protegido por las leyes de "
                                      "derecho de autor. Su copia o distribución sin autorización "
                                      "está prohibida."),
                       240, 3600, 6855, 435, arialChica, kNaranjaClaro);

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
