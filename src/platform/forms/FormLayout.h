#pragma once

#include <QColor>
#include <QFont>
#include <QLayout>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <typeinfo>
#include <vector>

namespace vt::forms {

class DataControl;

// A window's layout as a table: one row per control, read by buildLayout.
// Each row names the control (its object name, by which tests find it), its
// kind, caption, binding, length limit, place in twips and tab position, and
// the label beside it. Rows are written with designated initializers, in the
// order of the members below; what a row leaves out keeps its default (every
// member has one, so a partial row builds without warnings):
//
//   buildLayout(page, {
//       {.kind = Kind::TextBox, .name = "txtDescripcion", .rect = {1800, 600, 4000, 315},
//        .into = txtDescripcion, .bind = {adcAreas, "AreDescripcion"}, .maxLength = 50,
//        .label = {"&Descripción:", {240, 600, 1500, 315}}, .tab = 1},
//       {.kind = Kind::Button, .name = "cmdGuardar", .text = "Guardar",
//        .rect = {5040, 6120, 1800, 495}, .into = cmdGuardar, .tab = 2},
//   });

// What a row creates:
//   Label             QLabel showing text
//   Image             QLabel showing the picture, stretched to its rectangle, or
//                     the style's icon at 16 pixels
//   TextBox           BoundTextBox (bound when the row has a binding)
//   MultiLineTextBox  BoundMultiLineTextBox; Tab leaves it, as it leaves a text box
//   CheckBox          BoundCheckBox with the caption
//   OptionButton      QRadioButton (exclusive with the others in its frame)
//   Button            QPushButton with the caption
//   PictureButton     QToolButton with the picture and the caption beneath it
//   ComboBox          pick-only QComboBox holding items, nothing chosen
//   DataCombo         DataCombo over list, bound to bind when given
//   DataList          DataList over list, bound to bind when given
//   DataGrid          DataGrid over bind's data control, text as its caption
//   Frame             QGroupBox titled text; rows with .in = its name go inside
//   DatePicker        QDateEdit with a calendar, format as its display format
//   Calendar          QCalendarWidget showing today
//   Line              a sunken horizontal line that parts groups of rows; a
//                     plain one in color, when the row gives one
enum class Kind {
    Label,
    Image,
    TextBox,
    MultiLineTextBox,
    CheckBox,
    OptionButton,
    Button,
    PictureButton,
    ComboBox,
    DataCombo,
    DataList,
    DataGrid,
    Frame,
    DatePicker,
    Calendar,
    Line,
};

// A rectangle of the design, in twips (see twips() in Screen.h).
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A place in a Qt layout, for a window whose controls stretch with it rather
// than stand on twips: the next place of a box layout (with its share of the
// room left over), or a cell of a grid layout. The window makes its few
// layouts before the table (nest() below). The rows inside a frame that
// stands in a cell stack in the frame from top to bottom.
struct Cell {
    QLayout* layout = nullptr;
    int row = 0;      // grid layouts
    int column = 0;   // grid layouts
    int stretch = 0;  // box layouts
};

// A data control and one of its fields: where a bound control reads and
// writes (DataSource/DataField), or the rows a grid shows.
struct Binding {
    DataControl* source = nullptr;
    QString field{};
};

// The list half of a data combo or data list: RowSource, ListField, BoundColumn.
struct ListSource {
    DataControl* rows = nullptr;
    QString listField{};
    QString boundColumn{};
};

// A label beside a control. It becomes the control's buddy, so its access key
// ("&Login:") moves to the control and screen readers announce it. Beside a
// control in a box layout it takes the place just before the control, unless
// it names a cell of its own (in a grid layout it must).
struct Beside {
    QString text{};
    Twips rect{};
    const char* name = "";  // object name, when something refers to the label
    Cell cell{};
    bool wordWrap = false;
};

// The window's member that keeps a created control: any T*& whose type the
// row's kind creates (a QLineEdit*& takes a text box, a QWidget*& anything).
class Keep {
  public:
    Keep() = default;
    template <typename T>
    Keep(T*& member)  // NOLINT(google-explicit-constructor): rows read as tables
        : assign_([&member](QWidget* widget) { member = dynamic_cast<T*>(widget); }),
          check_([](QWidget* widget) { return dynamic_cast<T*>(widget) != nullptr; }),
          type_(&typeid(T)) {}

    bool wanted() const { return bool(assign_); }
    // Whether the member's type takes the widget that the row's kind created.
    bool takes(QWidget* widget) const { return check_(widget); }
    void operator()(QWidget* widget) const { assign_(widget); }
    const char* typeName() const { return type_->name(); }

  private:
    std::function<void(QWidget*)> assign_;
    std::function<bool(QWidget*)> check_;
    const std::type_info* type_ = nullptr;
};

struct Control {
    Kind kind = Kind::Label;
    const char* name = "";  // object name: the control's name in the design
    QString text{};         // caption of a label, button, check box, option button, frame, grid
    Twips rect{};           // place in the parent (or in the frame named by in)
    Cell cell{};            // instead of rect: the place in a Qt layout
    Keep into{};            // the member that keeps the control, if any
    Binding bind{};         // see Kind
    ListSource list{};      // data combos and lists
    int maxLength = 0;      // text boxes: most characters the user may type; 0 = no limit
    QString format{};       // display format of a bound text box or a date picker
    Beside label{};         // the label beside the control, if text is not empty
    int tab = 0;            // position in the tab order (1, 2, ...); 0 = creation order
    bool enabled = true;
    const char* in = nullptr;  // name of a Frame row above: the control goes inside it
    QStringList items{};       // entries of a pick-only combo box
    QString picture{};         // an image's or picture button's picture (a resource path)
    std::optional<QFont> font{};
    QColor color{};  // text colour (labels); invalid keeps the style's
    bool wordWrap = false;
    Qt::Alignment align = {};  // labels; empty keeps the default
    QString toolTip{};
    // A picture of the style: a button's icon, or an image's picture.
    std::optional<QStyle::StandardPixmap> icon{};
};

// Creates the controls of the table on parent, in the table's order, with
// their object names, places, bindings, limits, buddies and tab order, and
// hands each one to its row's member. A row whose member cannot hold the
// kind it creates, or whose frame is not above it, is a fault of the table
// and stops the program at once (every test of the window finds it).
void buildLayout(QWidget* parent, std::initializer_list<Control> rows);
// The same for a table put together from parts (rows that several windows
// share, followed by a window's own).
void buildLayout(QWidget* parent, const std::vector<Control>& rows);

// Places a widget on a rectangle given in twips.
void placeTwips(QWidget* widget, const Twips& rect);

// Puts a layout in a cell of another one.
void nestLayout(const Cell& cell, QLayout* layout);

// A new layout of the given type in a cell of another one, with the spacing
// between its items (-1 keeps the style's): the layouts that a table's cells
// name, made in one line each.
template <class Layout>
Layout* nest(const Cell& cell, int spacing = -1) {
    auto* layout = new Layout;
    if (spacing >= 0) layout->setSpacing(spacing);
    nestLayout(cell, layout);
    return layout;
}

}  // namespace vt::forms
