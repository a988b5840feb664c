#pragma once

#include <QHash>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace vt::forms {

// A toolbar whose buttons and drop-down menu entries are told apart by keys,
// compared exactly. A drop-down button's face does nothing by itself (it
// still reports ButtonClick with its key, which handlers ignore).
class Toolbar : public QToolBar {
    Q_OBJECT
  public:
    explicit Toolbar(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& key, const QString& caption, const QString& toolTip = {},
                           const QString& iconResource = {});
    QToolButton* addDropDown(const QString& key, const QString& caption,
                             const QString& toolTip = {}, const QString& iconResource = {});
    void addMenuItem(const QString& buttonKey, const QString& itemKey, const QString& text);
    void addSeparator_();

    QToolButton* button(const QString& key) const;
    QAction* menuItem(const QString& buttonKey, const QString& itemKey) const;
    void setButtonEnabled(const QString& key, bool enabled);
    bool buttonEnabled(const QString& key) const;
    void setButtonCaption(const QString& key, const QString& caption);
    QString buttonCaption(const QString& key) const;

    // As the user would: press a button / choose a menu entry.
    void clickButton(const QString& key);
    void clickMenuItem(const QString& buttonKey, const QString& itemKey);

  signals:
    void ButtonClick(const QString& key);
    void ButtonMenuClick(const QString& buttonKey, const QString& itemKey);

  private:
    QHash<QString, QToolButton*> buttons_;
    QHash<QString, QAction*> items_;  // "button/item"
};

// Status bar with numbered panels (1-based, as the windows count them), set
// side by side from the left edge at their designed widths; date and time
// panels keep themselves current.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    enum class PanelStyle { Text, Date, Time };
    explicit PanelStatusBar(QWidget* parent = nullptr);

    int addPanel(PanelStyle style = PanelStyle::Text, int widthTwips = 0);
    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    int panelCount() const { return panels_.size(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Strip;
    void tick();
    Strip* strip_;
    QVector<QLabel*> panels_;
    QVector<int> widths_;  // pixels; 0: as wide as its text
    QVector<PanelStyle> styles_;
    QTimer timer_;
};

}  // namespace vt::forms
