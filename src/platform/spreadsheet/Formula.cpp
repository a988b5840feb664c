/*
 * Turns formula text into a tree, and from that tree writes the text back, computes a value or
 * moves the references after rows or columns change. Parser builds the nodes and stores each
 * coordinate as an absolute index or as an offset from the host cell, so write and Evaluator need
 * the host again to find the real cell. Evaluator carries sheet errors as values through the tree,
 * while a function it can't compute leaves by an exception that Formula::evaluate turns into
 * nullopt. Shifter works on a copy of the tree, so a parsed formula stays unchanged and can be
 * shared.
 */
#include "platform/spreadsheet/Formula.h"

#include <cmath>

#include "platform/spreadsheet/SheetError.h"

namespace vt::sheet {

// Indexes before `first` stay. With first 3 and count 2, an insertion takes 5 to 7, while a
// deletion takes 4 to 0 and 5 to 3. Since real indexes start at 1, 0 is free to mean that there is
// no such index any more.
int Shift::map(int index) const {
    const int limit = axis == Axis::Rows ? kMaxRows : kMaxColumns;
    if (index < first) return index;
    // An index pushed past the last row or column gives 0, the same answer as a deleted one.
    if (insert) return index + count <= limit ? index + count : 0;
    if (index < first + count) return 0;
    return index - count;
}

// Expects lo <= hi. Unlike map, a span survives the loss of one end as long as some of it remains;
// when the answer is false, lo and hi are left as they were.
bool Shift::mapSpan(int& lo, int& hi) const {
    if (insert) {
        const int newLo = map(lo);
        const int newHi = map(hi);
        // If the low end falls off the sheet the high end does too, so nothing is left of the
        // span.
        if (newLo == 0) return false;
        lo = newLo;
        // Only the high end was pushed off: the span is cut at the sheet's last row or column. A
        // span that already ends there therefore keeps its end.
        hi = newHi == 0 ? (axis == Axis::Rows ? kMaxRows : kMaxColumns) : newHi;
        return true;
    }
    const int last = first + count - 1;
    // A low end inside the deleted block lands on `first`, where the first surviving index after
    // the block arrives. Deleting 4 to 6 turns the span 5 to 9 into 4 to 6.
    const int newLo = lo < first ? lo : (lo > last ? lo - count : first);
    // A high end inside the block falls back to the index just before it: deleting 4 to 6 turns 2
    // to 5 into 2 to 3.
    const int newHi = hi > last ? hi - count : (hi >= first ? first - 1 : hi);
    // A span wholly inside the block comes out reversed: 4 to 6 gives low 4 and high 3.
    if (newLo > newHi) return false;
    lo = newLo;
    hi = newHi;
    return true;
}

namespace {

// One coordinate of a reference: an index (absolute) or an offset from the
// formula's cell (relative).
struct Coord {
    int value = 0;
    bool absolute = false;

    int resolve(int host) const { return absolute ? value : host + value; }
    // The inverse of resolve for the same host: row 8 seen from host row 12 is stored as -4 when
    // relative and as 8 when absolute.
    static Coord encode(int target, int host, bool absolute) {
        return {absolute ? target : target - host, absolute};
    }
};

struct Ref {
    Coord row;
    Coord col;

    CellRef resolve(CellRef host) const { return {row.resolve(host.row), col.resolve(host.col)}; }
};

// Needed wherever a relative reference is resolved, because an offset can lead above row 1 or past
// the last column when the formula sits near an edge.
bool inSheet(CellRef c) {
    return c.row >= 1 && c.row <= kMaxRows && c.col >= 1 && c.col <= kMaxColumns;
}

}  // namespace

// One node of the parsed tree. Cell uses `a`, Range uses `a` and `b` as its corners in the order
// written. Negate and Paren have one child, Binary has two, and Call has one for each argument;
// write and Evaluator index the children relying on these counts.
struct Formula::Node {
    enum class Kind { Number, Text, Boolean, Error, Cell, Range, Negate, Binary, Call, Paren };
    Kind kind = Kind::Number;
    // The value of a Number; for a Boolean, 1 or 0.
    double number = 0;
    QString text;  // number as written, text, error code, operator, function name
    Ref a;
    Ref b;
    std::vector<Node> children;
};

using Node = Formula::Node;

namespace {

[[noreturn]] void badFormula(const QString& text) {
    throw SheetError(SheetErrorNumber::Failed,
                     QStringLiteral("La fórmula «%1» no es válida.").arg(text));
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Recursive descent with one method per level of precedence, loosest first: concat, additive,
// term, unary, primary. Each method starts at pos_ and leaves it just after what it read. The text
// is held by reference and must outlive the parser; the host matters only for A1 references.
class Parser {
  public:
    Parser(const QString& text, Formula::Notation notation, CellRef host)
        : text_(text), notation_(notation), host_(host) {}

    Node parse() {
        pos_ = 0;
        if (peek() == QLatin1Char('=')) ++pos_;
        Node node = concat();
        skipBlanks();
        // Text left over after a complete expression, as in "1 2", makes the whole formula
        // invalid.
        if (pos_ != text_.size()) fail();
        return node;
    }

  private:
    [[noreturn]] void fail() const { badFormula(text_); }

    void skipBlanks() {
        while (pos_ < text_.size() && text_.at(pos_).isSpace()) ++pos_;
    }
    // Skips blanks for good, so it moves pos_ even when the caller then takes nothing. At the end
    // of the text it gives a null QChar, which matches none of the operators.
    QChar peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_.at(pos_) : QChar();
    }
    // Takes the character only when it is the next one after blanks.
    bool accept(QChar c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    Node binary(const QString& op, Node lhs, Node rhs) {
        Node node;
        node.kind = Node::Kind::Binary;
        node.text = op;
        node.children.push_back(std::move(lhs));
        node.children.push_back(std::move(rhs));
        return node;
    }

    // "&" binds loosest, so "1+2&3" joins 3 and 3 into the text "33".
    Node concat() {
        Node lhs = additive();
        while (accept(QLatin1Char('&')))
            lhs = binary(QStringLiteral("&"), std::move(lhs), additive());
        return lhs;
    }
    // The loop folds to the left: "10-4-3" becomes (10-4)-3, which is 3. Recursing on the right
    // side would give 9.
    Node additive() {
        Node lhs = term();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('+') && c != QLatin1Char('-')) return lhs;
            ++pos_;
            lhs = binary(QString(c), std::move(lhs), term());
        }
    }
    Node term() {
        Node lhs = unary();
        for (;;) {
            const QChar c = peek();
            if (c != QLatin1Char('*') && c != QLatin1Char('/')) return lhs;
            ++pos_;
            lhs = binary(QString(c), std::move(lhs), unary());
        }
    }
    // The sign binds tighter than "*" and "/", and calls itself so that "--5" parses as two nested
    // negations.
    Node unary() {
        if (accept(QLatin1Char('-'))) {
            Node node;
            node.kind = Node::Kind::Negate;
            node.children.push_back(unary());
            return node;
        }
        // A leading plus leaves no node, so "=+A1" is written back without it.
        if (accept(QLatin1Char('+'))) return unary();
        return primary();
    }

    Node primary() {
        const QChar c = peek();
        if (c.isNull()) fail();
        if (c == QLatin1Char('(')) {
            ++pos_;
            Node node;
            // Parentheses get a node of their own, so that write can give them back as they stood
            // without working out where precedence needs them.
            node.kind = Node::Kind::Paren;
            node.children.push_back(concat());
            if (!accept(QLatin1Char(')'))) fail();
            return node;
        }
        if (c == QLatin1Char('"')) return textLiteral();
        if (c.isDigit() || c == QLatin1Char('.')) return numberLiteral();
        if (c == QLatin1Char('#')) return errorLiteral();

        // References are tried before names, because both start with letters. "SUM(" is no
        // reference in A1 notation as no digits follow the letters, so it comes through to the
        // name reading below.
        if (auto ref = reference()) {
            Node node;
            node.kind = Node::Kind::Cell;
            node.a = *ref;
            // accept skips blanks, so "D8 : D11" is a range as well. After the colon a second
            // reference is required.
            if (accept(QLatin1Char(':'))) {
                auto second = reference();
                if (!second) fail();
                node.kind = Node::Kind::Range;
                node.b = *second;
            }
            return node;
        }

        const qsizetype start = pos_;
        while (pos_ < text_.size() && isNameChar(text_.at(pos_))) ++pos_;
        if (pos_ == start) fail();
        // Names are kept in upper case, which lets "sum" match SUM in the evaluator and is also
        // how they are written back.
        const QString name = text_.mid(start, pos_ - start).toUpper();
        if (accept(QLatin1Char('('))) {
            Node node;
            node.kind = Node::Kind::Call;
            node.text = name;
            // An empty argument list is allowed and gives a call with no children; an empty
            // argument after a comma is not, since concat must find an operand.
            if (!accept(QLatin1Char(')'))) {
                do node.children.push_back(concat());
                while (accept(QLatin1Char(',')));
                if (!accept(QLatin1Char(')'))) fail();
            }
            return node;
        }
        // A name without "(" has to be one of the two boolean words; any other is an invalid
        // formula.
        if (name == QLatin1String("TRUE") || name == QLatin1String("FALSE")) {
            Node node;
            node.kind = Node::Kind::Boolean;
            node.number = name == QLatin1String("TRUE") ? 1 : 0;
            return node;
        }
        fail();
    }

    // Reads with text_.at rather than peek, so that blanks inside the quotes are kept.
    Node textLiteral() {
        ++pos_;  // opening quote
        QString value;
        for (;;) {
            if (pos_ >= text_.size()) fail();
            const QChar c = text_.at(pos_++);
            if (c == QLatin1Char('"')) {
                // Two quotes in a row stand for one quote in the text: "a""b" in the formula gives
                // a"b.
                if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('"')) {
                    value += c;
                    ++pos_;
                    continue;
                }
                break;
            }
            value += c;
        }
        Node node;
        node.kind = Node::Kind::Text;
        node.text = value;
        return node;
    }

    Node numberLiteral() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() &&
               (text_.at(pos_).isDigit() || text_.at(pos_) == QLatin1Char('.')))
            ++pos_;
        if (pos_ < text_.size() && text_.at(pos_).toUpper() == QLatin1Char('E')) {
            qsizetype p = pos_ + 1;
            if (p < text_.size() &&
                (text_.at(p) == QLatin1Char('+') || text_.at(p) == QLatin1Char('-')))
                ++p;
            // The E is taken only when a digit follows, with or without a sign between them. In
            // "2E+" the number ends at 2.
            if (p < text_.size() && text_.at(p).isDigit()) {
                pos_ = p;
                while (pos_ < text_.size() && text_.at(pos_).isDigit()) ++pos_;
            }
        }
        Node node;
        node.kind = Node::Kind::Number;
        // The written form is kept beside the value, so that "1.50" is written back as "1.50" and
        // not as 1.5.
        node.text = text_.mid(start, pos_ - start);
        bool ok = false;
        node.number = node.text.toDouble(&ok);
        if (!ok) fail();
        return node;
    }

    Node errorLiteral() {
        static const QString codes[] = {kRefError,
                                        kValueError,
                                        kDivError,
                                        kNameError,
                                        QStringLiteral("#N/A"),
                                        QStringLiteral("#NUM!"),
                                        QStringLiteral("#NULL!")};
        for (const QString& code : codes) {
            // Any letter case is accepted, but the node stores the spelling from the list.
            if (QStringView(text_).mid(pos_).startsWith(code, Qt::CaseInsensitive)) {
                pos_ += code.size();
                Node node;
                node.kind = Node::Kind::Error;
                node.text = code;
                return node;
            }
        }
        fail();
    }

    // A reference at the current position, or nothing (position unchanged).
    std::optional<Ref> reference() {
        skipBlanks();
        const qsizetype start = pos_;
        std::optional<Ref> ref = notation_ == Formula::Notation::R1C1 ? r1c1() : a1();
        // A reference is a whole word: "RC2X" or "LOG10(" are names.
        if (ref && pos_ < text_.size() &&
            (isNameChar(text_.at(pos_)) || text_.at(pos_) == QLatin1Char('(')))
            ref.reset();
        // r1c1 and a1 may have moved pos_ before giving up; going back lets primary read the same
        // characters again as a name.
        if (!ref) pos_ = start;
        return ref;
    }

    // "R", "R5" or "R[-1]" (and the same for C).
    bool r1c1Part(QChar letter, Coord& coord) {
        if (pos_ >= text_.size() || text_.at(pos_).toUpper() != letter) return false;
        ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('[')) {
            const qsizetype close = text_.indexOf(QLatin1Char(']'), pos_);
            // Returning false midway leaves pos_ and `coord` half done, which is harmless because
            // reference restores the position and r1c1 drops its Ref.
            if (close < 0) return false;
            bool ok = false;
            const int offset = QStringView(text_).mid(pos_ + 1, close - pos_ - 1).toInt(&ok);
            if (!ok) return false;
            coord = {offset, false};
            pos_ = close + 1;
            return true;
        }
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_.at(pos_).isDigit()) ++pos_;
        // A bare letter means the host's own row or column, the same as an offset of 0.
        if (pos_ == start) {
            coord = {0, false};
            return true;
        }
        bool ok = false;
        const int index = QStringView(text_).mid(start, pos_ - start).toInt(&ok);
        // Absolute indexes start at 1. The upper limit is not checked here; a reference beyond the
        // sheet gives the reference error when it is evaluated or written as A1.
        if (!ok || index < 1) return false;
        coord = {index, true};
        return true;
    }

    std::optional<Ref> r1c1() {
        Ref ref;
        if (!r1c1Part(QLatin1Char('R'), ref.row)) return std::nullopt;
        if (!r1c1Part(QLatin1Char('C'), ref.col)) return std::nullopt;
        return ref;
    }

    // Needs letters and then digits, each with an optional "$". A column or row alone, such as
    // "D:D", is not read as a reference here.
    std::optional<Ref> a1() {
        const bool colAbs = pos_ < text_.size() && text_.at(pos_) == QLatin1Char('$');
        if (colAbs) ++pos_;
        int col = 0;
        int letters = 0;
        // The fourth letter is read only to find out that there are too many, which also keeps
        // `col` small. Letters outside ASCII stop the loop, as the arithmetic below holds for A to
        // Z only.
        while (pos_ < text_.size() && letters < 4 && text_.at(pos_).isLetter() &&
               text_.at(pos_).unicode() < 128) {
            // Base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28.
            col = col * 26 + (text_.at(pos_).toUpper().unicode() - u'A' + 1);
            ++pos_;
            ++letters;
        }
        if (letters == 0 || letters > 3) return std::nullopt;
        const bool rowAbs = pos_ < text_.size() && text_.at(pos_) == QLatin1Char('$');
        if (rowAbs) ++pos_;
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_.at(pos_).isDigit()) ++pos_;
        if (pos_ == start) return std::nullopt;
        bool ok = false;
        const int row = QStringView(text_).mid(start, pos_ - start).toInt(&ok);
        const CellRef target{row, col};
        if (!ok || !inSheet(target)) return std::nullopt;
        // Turns the cell that was written into a form relative to the host: "D8" read for host D12
        // is stored as row offset -4 and column offset 0.
        return Ref{Coord::encode(row, host_.row, rowAbs), Coord::encode(col, host_.col, colAbs)};
    }

    const QString& text_;
    Formula::Notation notation_;
    CellRef host_;
    qsizetype pos_ = 0;
};

// Writing a formula back.

QString r1c1Part(QChar letter, const Coord& coord) {
    // Mirrors what the parser reads: 5 absolute gives "R5", offset -1 gives "R[-1]" and offset 0
    // just "R", so "R[0]" comes back as "R".
    if (coord.absolute) return letter + QString::number(coord.value);
    if (coord.value == 0) return QString(letter);
    return letter + QStringLiteral("[%1]").arg(coord.value);
}

QString a1Ref(const Ref& ref, CellRef host) {
    const CellRef target = ref.resolve(host);
    // Seen from this host the offset can lead off the sheet: row offset -4 from row 3 would be row
    // -1, which has no A1 name.
    if (!inSheet(target)) return kRefError;
    return (ref.col.absolute ? QStringLiteral("$") : QString()) + columnName(target.col) +
           (ref.row.absolute ? QStringLiteral("$") : QString()) + QString::number(target.row);
}

// Appends the node to `out`, in A1 notation when a host is given and in R1C1 without one. Blanks
// between the parts of the original text are not kept.
void write(const Node& node, QString& out, const std::optional<CellRef>& a1Host) {
    auto ref = [&](const Ref& r) {
        out += a1Host ? a1Ref(r, *a1Host)
                      : r1c1Part(QLatin1Char('R'), r.row) + r1c1Part(QLatin1Char('C'), r.col);
    };
    switch (node.kind) {
        case Node::Kind::Number:
            out += node.text;
            break;
        case Node::Kind::Text:
            out += QLatin1Char('"') +
                   QString(node.text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
            break;
        case Node::Kind::Boolean:
            out += node.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Node::Kind::Error:
            out += node.text;
            break;
        case Node::Kind::Cell:
            ref(node.a);
            break;
        case Node::Kind::Range:
            ref(node.a);
            out += QLatin1Char(':');
            ref(node.b);
            break;
        case Node::Kind::Negate:
            out += QLatin1Char('-');
            write(node.children[0], out, a1Host);
            break;
        // No parentheses are added around the operands: where grouping differs from precedence, a
        // Paren node among the children writes them.
        case Node::Kind::Binary:
            write(node.children[0], out, a1Host);
            out += node.text;
            write(node.children[1], out, a1Host);
            break;
        case Node::Kind::Call:
            out += node.text + QLatin1Char('(');
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (i) out += QLatin1Char(',');
                write(node.children[i], out, a1Host);
            }
            out += QLatin1Char(')');
            break;
        case Node::Kind::Paren:
            out += QLatin1Char('(');
            write(node.children[0], out, a1Host);
            out += QLatin1Char(')');
            break;
    }
}

// Evaluation.

struct UnknownFunction {};

// How operators read a value as a number: an empty cell is 0, a boolean 1 or 0, and text counts
// when all of it, apart from surrounding blanks, is a number. Anything else gives nullopt.
std::optional<double> toNumber(const Value& v) {
    switch (v.type) {
        case Value::Type::Empty:
            return 0.0;
        case Value::Type::Number:
        case Value::Type::Boolean:
            return v.number;
        case Value::Type::Text: {
            bool ok = false;
            const double n = v.text.trimmed().toDouble(&ok);
            if (ok) return n;
            return std::nullopt;
        }
        case Value::Type::Error:
            break;
    }
    return std::nullopt;
}

// Walks the tree for one host cell. It keeps a reference to the cell source, so it must not
// outlive it.
class Evaluator {
  public:
    Evaluator(CellRef host, const CellSource& cells) : host_(host), cells_(cells) {}

    Value eval(const Node& node) const {
        switch (node.kind) {
            case Node::Kind::Number:
                return Value::ofNumber(node.number);
            case Node::Kind::Text:
                return Value::ofText(node.text);
            case Node::Kind::Boolean:
                return Value::ofBoolean(node.number != 0);
            case Node::Kind::Error:
                return Value::ofError(node.text);
            case Node::Kind::Cell: {
                const CellRef target = node.a.resolve(host_);
                if (!inSheet(target)) return Value::ofError(kRefError);
                return cells_.valueAt(target);
            }
            case Node::Kind::Range:
                // A range outside a function call has no single value.
                return Value::ofError(kValueError);
            case Node::Kind::Paren:
                return eval(node.children[0]);
            case Node::Kind::Negate: {
                const Value v = eval(node.children[0]);
                // An error operand is passed on as it is, rather than becoming a value error
                // through toNumber.
                if (v.isError()) return v;
                const auto n = toNumber(v);
                return n ? Value::ofNumber(-*n) : Value::ofError(kValueError);
            }
            case Node::Kind::Binary:
                return binary(node);
            case Node::Kind::Call:
                return call(node);
        }
        return {};
    }

  private:
    Value binary(const Node& node) const {
        const Value lhs = eval(node.children[0]);
        // The left error wins and the right side is then not evaluated at all.
        if (lhs.isError()) return lhs;
        const Value rhs = eval(node.children[1]);
        if (rhs.isError()) return rhs;
        const QChar op = node.text.at(0);
        // Handled before the conversion to numbers, since "&" joins any values as text.
        if (op == QLatin1Char('&')) return Value::ofText(valueText(lhs) + valueText(rhs));
        const auto a = toNumber(lhs);
        const auto b = toNumber(rhs);
        if (!a || !b) return Value::ofError(kValueError);
        switch (op.unicode()) {
            case u'+':
                return Value::ofNumber(*a + *b);
            case u'-':
                return Value::ofNumber(*a - *b);
            case u'*':
                return Value::ofNumber(*a * *b);
            // The parser makes Binary nodes for & + - * / only, so what remains here is the
            // division.
            default:
                // An empty cell counts as 0, so dividing by one ends here too.
                if (*b == 0) return Value::ofError(kDivError);
                return Value::ofNumber(*a / *b);
        }
    }

    Value call(const Node& node) const {
        // The arguments have not been looked at yet, so even an error among them does not hide
        // that the function is unknown.
        if (node.text != QLatin1String("SUM")) throw UnknownFunction{};
        double sum = 0;
        // The visitor has no way to stop forEachIn, so the first error is remembered, later cells
        // are ignored and the result is checked after the walk.
        std::optional<Value> error;
        // Cells read through a reference add only their numbers; values
        // written in the call itself count when they read as numbers.
        auto addCell = [&](const Value& v) {
            if (error) return;
            if (v.isError())
                error = v;
            else if (v.isNumber())
                sum += v.number;
        };
        for (const Node& arg : node.children) {
            // A single cell goes through the same walk as a range, so that a text "5" in A1 adds
            // nothing to SUM(A1), while SUM("5") takes the other branch and gives 5.
            if (arg.kind == Node::Kind::Range || arg.kind == Node::Kind::Cell) {
                const CellRef a = arg.a.resolve(host_);
                const CellRef b = arg.kind == Node::Kind::Range ? arg.b.resolve(host_) : a;
                if (!inSheet(a) || !inSheet(b)) return Value::ofError(kRefError);
                // The corners may be written in any order, and relative ones can swap when the
                // formula moves: "D20:A4" is walked as A4:D20.
                const RangeRef range{std::min(a.row, b.row), std::min(a.col, b.col),
                                     std::max(a.row, b.row), std::max(a.col, b.col)};
                cells_.forEachIn(range, addCell);
            } else {
                const Value v = eval(arg);
                if (v.isError()) return v;
                const auto n = toNumber(v);
                if (!n) return Value::ofError(kValueError);
                sum += *n;
            }
            if (error) return *error;
        }
        return Value::ofNumber(sum);
    }

    CellRef host_;
    const CellSource& cells_;
};

// Shifting references.

struct Shifter {
    CellRef oldHost;
    CellRef newHost;
    const Shift& shift;
    // Set when a stored coordinate differs or a reference is lost; shifted uses it to tell whether
    // a new formula is needed.
    bool changed = false;

    bool isRows() const { return shift.axis == Shift::Axis::Rows; }

    // Moves one coordinate; false when its cell was deleted.
    bool moveCoord(Coord& coord, int oldHostIndex, int newHostIndex, bool onAxis) {
        const int target = coord.resolve(oldHostIndex);
        // Only the shifted axis goes through map; on the other one the target keeps its index.
        const int moved = onAxis ? shift.map(target) : target;
        if (moved == 0) return false;
        const Coord next = Coord::encode(moved, newHostIndex, coord.absolute);
        // Compares stored values, not targets. With host row 12 reading row 8, two rows inserted
        // at 5 move both and the offset stays -4; inserted at 10 they move the host alone and the
        // offset becomes -6.
        if (next.value != coord.value) changed = true;
        coord = next;
        return true;
    }

    bool moveRef(Ref& ref) {
        // May stop after the row has been changed, which is why apply passes a copy and stores it
        // only on success.
        return moveCoord(ref.row, oldHost.row, newHost.row, isRows()) &&
               moveCoord(ref.col, oldHost.col, newHost.col, !isRows());
    }

    bool moveSpan(Coord& lo, Coord& hi, int oldHostIndex, int newHostIndex, bool onAxis) {
        int a = lo.resolve(oldHostIndex);
        int b = hi.resolve(oldHostIndex);
        // mapSpan needs the lower index first. Swapping back afterwards keeps each corner in its
        // place, with its own absolute or relative form.
        const bool swapped = a > b;
        if (swapped) std::swap(a, b);
        if (onAxis && !shift.mapSpan(a, b)) return false;
        if (swapped) std::swap(a, b);
        const Coord nextLo = Coord::encode(a, newHostIndex, lo.absolute);
        const Coord nextHi = Coord::encode(b, newHostIndex, hi.absolute);
        if (nextLo.value != lo.value || nextHi.value != hi.value) changed = true;
        lo = nextLo;
        hi = nextHi;
        return true;
    }

    void apply(Node& node) {
        if (node.kind == Node::Kind::Cell) {
            Ref ref = node.a;
            if (moveRef(ref)) {
                node.a = ref;
            } else {
                node = refError();
            }
        } else if (node.kind == Node::Kind::Range) {
            Ref a = node.a;
            Ref b = node.b;
            // Rows and columns are handled as separate spans, so a range loses cells only along
            // the shifted axis and becomes an error only when nothing of it remains.
            if (moveSpan(a.row, b.row, oldHost.row, newHost.row, isRows()) &&
                moveSpan(a.col, b.col, oldHost.col, newHost.col, !isRows())) {
                node.a = a;
                node.b = b;
            } else {
                node = refError();
            }
        }
        for (Node& child : node.children) apply(child);
    }

    Node refError() {
        changed = true;
        Node node;
        node.kind = Node::Kind::Error;
        node.text = kRefError;
        return node;
    }
};

}  // namespace

Formula::Formula() = default;
// Defined here because destroying root_ needs the complete Node, which the header only declares.
Formula::~Formula() = default;

std::shared_ptr<const Formula> Formula::parse(const QString& text, Notation notation,
                                              CellRef host) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Formula> formula(new Formula);
    // When the parser throws, the half-made formula is freed and the caller gets the SheetError.
    formula->root_ = std::make_unique<Node>(Parser(text, notation, host).parse());
    return formula;
}

QString Formula::toR1C1() const {
    QString out = QStringLiteral("=");
    write(*root_, out, std::nullopt);
    return out;
}

QString Formula::toA1(CellRef host) const {
    QString out = QStringLiteral("=");
    write(*root_, out, host);
    return out;
}

// Errors in the sheet come back as an error Value; nullopt is kept for an unknown function
// anywhere the evaluation reaches, so that the caller can choose what to show.
std::optional<Value> Formula::evaluate(CellRef host, const CellSource& cells) const {
    try {
        return Evaluator(host, cells).eval(*root_);
    } catch (const UnknownFunction&) {
        return std::nullopt;
    }
}

std::shared_ptr<const Formula> Formula::shifted(CellRef oldHost, CellRef newHost,
                                                const Shift& shift) const {
    // The tree is copied in full because the formula may be shared by others through pointers to
    // const.
    Node copy = *root_;
    Shifter shifter{oldHost, newHost, shift};
    shifter.apply(copy);
    if (!shifter.changed) return nullptr;
    std::shared_ptr<Formula> formula(new Formula);
    formula->root_ = std::make_unique<Node>(std::move(copy));
    return formula;
}

}  // namespace vt::sheet
