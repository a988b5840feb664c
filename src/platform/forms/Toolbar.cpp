/*
 * Gives windows a toolbar addressed by string keys and a status bar addressed by panel number.
 * Toolbar registers each button and menu entry in a hash as it is added, and its setters, getters
 * and simulated clicks look them up there, throwing RuntimeError for an unknown key. Clicks by the
 * user and by code leave through the same two signals, which carry keys instead of widgets.
 * PanelStatusBar keeps labels, widths and styles in three parallel vectors and lays the labels out
 * by hand in an inner strip, while one timer refreshes the date and time panels.
 */
#include "platform/forms/Toolbar.h"

#include <QDate>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTime>
#include <algorithm>

#include "platform/db/RuntimeError.h"
#include "platform/forms/Screen.h"

namespace vt::forms {

namespace {
// The error numbers the toolbar and status bar controls of the original
// runtime raised for a key or index they do not hold.
constexpr long kIndexOutOfBounds = 35600;
constexpr long kElementNotFound = 35601;

// Marked noreturn because callers dereference the pointer they tested right after this call.
[[noreturn]] void noSuchButton(const QString& key) {
    throw db::RuntimeError(kElementNotFound,
                           QStringLiteral("No se encontró el elemento: \"%1\".").arg(key));
}
}  // namespace

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QToolButton* Toolbar::addButton(const QString& key, const QString& caption, const QString& toolTip,
                                const QString& iconResource) {
    auto* button = new QToolButton(this);
    button->setObjectName(key);
    button->setText(caption);
    button->setAccessibleName(caption);
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    if (!iconResource.isEmpty()) button->setIcon(QIcon(iconResource));
    addWidget(button);
    // A key added twice leaves both buttons on the bar, but lookups then reach only the later one.
    buttons_.insert(key, button);
    // The lambda keeps its own copy of the key, since the caller's string may be gone by the time
    // of a click.
    connect(button, &QToolButton::clicked, this, [this, key] { emit ButtonClick(key); });
    return button;
}

QToolButton* Toolbar::addDropDown(const QString& key, const QString& caption,
                                  const QString& toolTip, const QString& iconResource) {
    QToolButton* button = addButton(key, caption, toolTip, iconResource);
    auto* menu = new QMenu(button);
    menu->setObjectName(key + QStringLiteral("_menu"));
    button->setMenu(menu);
    // This mode splits the button: the arrow opens the menu, while the face still emits clicked
    // and so ButtonClick.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

void Toolbar::addMenuItem(const QString& buttonKey, const QString& itemKey, const QString& text) {
    QToolButton* parentButton = button(buttonKey);
    if (!parentButton) noSuchButton(buttonKey);
    QMenu* menu = parentButton->menu();
    // A button made by addButton has no menu yet; its first entry turns it into a drop-down here.
    if (!menu) {
        menu = new QMenu(parentButton);
        menu->setObjectName(buttonKey + QStringLiteral("_menu"));
        parentButton->setMenu(menu);
        parentButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* action = menu->addAction(text);
    action->setObjectName(itemKey);
    // Entries of all menus share one hash, so the button's key is part of theirs: item "b" of
    // button "a" is stored as "a/b". Two menus can thus use the same item key.
    items_.insert(buttonKey + QLatin1Char('/') + itemKey, action);
    connect(action, &QAction::triggered, this,
            [this, buttonKey, itemKey] { emit ButtonMenuClick(buttonKey, itemKey); });
}

void Toolbar::addSeparator_() {
    addSeparator();
}

QToolButton* Toolbar::button(const QString& key) const {
    // Gives nullptr for an unknown key; the methods that need the button turn that into an error.
    return buttons_.value(key);
}

QAction* Toolbar::menuItem(const QString& buttonKey, const QString& itemKey) const {
    return items_.value(buttonKey + QLatin1Char('/') + itemKey);
}

void Toolbar::setButtonEnabled(const QString& key, bool enabled) {
    QToolButton* b = button(key);
    if (!b) noSuchButton(key);
    b->setEnabled(enabled);
}

bool Toolbar::buttonEnabled(const QString& key) const {
    QToolButton* b = button(key);
    if (!b) noSuchButton(key);
    return b->isEnabled();
}

void Toolbar::setButtonCaption(const QString& key, const QString& caption) {
    QToolButton* b = button(key);
    if (!b) noSuchButton(key);
    b->setText(caption);
    // The accessible name follows the caption, as in addButton, so that screen readers do not
    // announce the old one.
    b->setAccessibleName(caption);
}

QString Toolbar::buttonCaption(const QString& key) const {
    QToolButton* b = button(key);
    if (!b) noSuchButton(key);
    return b->text();
}

void Toolbar::clickButton(const QString& key) {
    QToolButton* b = button(key);
    if (!b) noSuchButton(key);
    b->click();  // does nothing while the button is disabled
}

void Toolbar::clickMenuItem(const QString& buttonKey, const QString& itemKey) {
    QToolButton* b = button(buttonKey);
    QAction* action = menuItem(buttonKey, itemKey);
    if (!b || !action) noSuchButton(buttonKey + QLatin1Char('/') + itemKey);
    // The entry does not know that its button is disabled, and a user could not open the menu
    // then, so both are tested.
    if (b->isEnabled() && action->isEnabled()) action->trigger();
}

// The panels stand side by side from the left edge, each as wide as
// designed; those that do not fit in a narrow window are cut at its edge
// instead of widening it.
class PanelStatusBar::Strip : public QWidget {
  public:
    explicit Strip(QWidget* parent) : QWidget(parent) {
        // With the horizontal policy Ignored, the layout gives the strip whatever width there is,
        // regardless of its panels.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        int height = 0;
        for (const QWidget* panel : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            height = std::max(height, panel->sizeHint().height());
        // The width is reported as 0 and the height is that of the tallest label, so panels can
        // make the bar taller but never wider.
        return {0, height};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    void place(const QVector<QLabel*>& panels, const QVector<int>& widths) {
        int x = 0;
        for (int i = 0; i < panels.size(); ++i) {
            // A width of 0 takes what the label's present text needs.
            const int w = widths[i] > 0 ? widths[i] : panels[i]->sizeHint().width();
            panels[i]->setGeometry(x, 0, w, height());
            // Leaves a gap of 2 pixels: panels 100 and 60 wide start at 0 and 102, and a third
            // would start at 164.
            x += w + 2;
        }
    }
};

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent), strip_(new Strip(this)) {
    setSizeGripEnabled(false);
    addWidget(strip_, 1);
    // The labels are in no layout, so the strip's resize events are what tells the bar to place
    // them again at the new height.
    strip_->installEventFilter(this);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PanelStatusBar::tick);
}

bool PanelStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strip_ && event->type() == QEvent::Resize) strip_->place(panels_, widths_);
    // The event is passed on, not consumed, so the strip still gets its own resize handling.
    return QStatusBar::eventFilter(watched, event);
}

// Returns the new panel's number, counted from 1, which is what setPanelText and panelText expect.
int PanelStatusBar::addPanel(PanelStyle style, int widthTwips) {
    auto* label = new QLabel(strip_);
    label->setObjectName(QStringLiteral("panel%1").arg(panels_.size() + 1));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    panels_.append(label);
    // The three vectors must grow together, as place and tick read them by the same index. 1500
    // twips become 100 pixels; fewer than 15 divide to 0, which means as wide as the text.
    widths_.append(widthTwips > 0 ? twips(widthTwips) : 0);
    styles_.append(style);
    // A new label can raise the strip's height hint, so the layout has to ask for it again.
    strip_->updateGeometry();
    strip_->place(panels_, widths_);
    if (style != PanelStyle::Text) {
        // Fills the panel at once instead of leaving it blank until the first timeout. The timer
        // starts with the first date or time panel, so a bar with text panels only never runs it.
        tick();
        if (!timer_.isActive()) timer_.start();
    }
    return int(panels_.size());
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
    if (index < 1 || index > panels_.size())
        throw db::RuntimeError(kIndexOutOfBounds, QStringLiteral("Índice fuera de los límites."));
    // Panel 1 is element 0. Text set on a date or time panel lasts only until the next tick.
    panels_[index - 1]->setText(text);
}

QString PanelStatusBar::panelText(int index) const {
    if (index < 1 || index > panels_.size())
        throw db::RuntimeError(kIndexOutOfBounds, QStringLiteral("Índice fuera de los límites."));
    return panels_[index - 1]->text();
}

// Runs every second although only minutes are shown, so a new minute appears about a second late
// at most. Text panels are left alone.
void PanelStatusBar::tick() {
    const QLocale locale;
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    for (int i = 0; i < panels_.size(); ++i) {
        if (styles_[i] == PanelStyle::Date)
            panels_[i]->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
        else if (styles_[i] == PanelStyle::Time)
            panels_[i]->setText(locale.toString(now, QStringLiteral("H:mm")));
    }
}

}  // namespace vt::forms
