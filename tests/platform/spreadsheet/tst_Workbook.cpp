// The workbook model of the spreadsheet stand-in: addresses, typed input and
// formulas, rows and columns moving under formulas, sorting, the current
// region, pivot summaries, chart series and sheets.

#include <QTest>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "support/SheetSupport.h"
#include "support/TestSupport.h"

using namespace vt::sheet;
using vt::test::sheet::errorNumberOf;
using vt::test::sheet::rowsOf;
using vt::test::sheet::shown;

namespace {

// Fills cells from rows of texts: a number where the text reads as one, a
// formula where it begins with "=", "" left empty.
void fill(Worksheet& sheet, const QString& topLeft, const QList<QStringList>& rows) {
    // Row and column numbers start at 1, as the A0 refusal and the {1, 1} cells below show, while
    // r and c start at 0, so they are added to the corner as plain offsets: with "B2" as the
    // corner, r = 1 and c = 2 land on D3.
    const CellRef origin = parseCell(topLeft);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            bool isNumber = false;
            const double n = text.toDouble(&isNumber);
            // Formulas are entered in R1C1 notation, so one text such as "=RC[-1]*2" can be
            // repeated down several rows and read the neighbour of whichever cell it lands in.
            sheet.enter({origin.row + r, origin.col + c}, isNumber ? QVariant(n) : QVariant(text));
        }
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot such as sorting() once per row that
// sorting_data() adds. Tests that need a workbook build it as a local, so they share no state and
// can run alone or in any order. Cell contents are compared as text: shown() puts texts in double
// quotes and leaves numbers bare, which tells "1111111" from 1111111, and rowsOf() gives one
// string per row with the cells separated by "|".
class tst_Workbook : public QObject {
    Q_OBJECT

  private slots:
    void addresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("range");  // as written back; empty: refused

        QTest::newRow("cell") << "A4"
                              << "A4";
        QTest::newRow("lower case, blanks, dollars") << " $d$12 "
                                                     << "D12";
        QTest::newRow("rectangle") << "A4:D20"
                                   << "A4:D20";
        QTest::newRow("corners reversed") << "D20:A4"
                                          << "A4:D20";
        // A column without rows stands for the full height of the sheet, so it is written back
        // with both corners spelled out; the short form does not survive the round trip.
        QTest::newRow("whole column") << "D:D"
                                      << "D1:D1048576";
        QTest::newRow("whole rows") << "3:5"
                                    << "A3:XFD5";
        QTest::newRow("last cell") << "XFD1048576"
                                   << "XFD1048576";
        // XFD is column 16384, so XFE would be 16385. The address is refused rather than cut back
        // to the last column.
        QTest::newRow("beyond the last column") << "XFE1"
                                                << "";
        QTest::newRow("beyond the last row") << "A1048577"
                                             << "";
        QTest::newRow("row zero") << "A0"
                                  << "";
        // A lone column letter is refused even though "D:D" is accepted: the colon is what makes a
        // column or row without its other half a valid address.
        QTest::newRow("no row") << "A"
                                << "";
        QTest::newRow("three corners") << "A1:B2:C3"
                                       << "";
        QTest::newRow("R1C1 is not A1") << "R1C1"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void addresses() {
        QFETCH(QString, text);
        QFETCH(QString, range);
        if (range.isEmpty()) {
            // A refused address raises an error that carries a number; it does not come back as an
            // empty range that a caller could go on to use by mistake.
            QCOMPARE(errorNumberOf([&] { parseRange(text); }), SheetErrorNumber::Failed);
        } else {
            // Parsing and writing back puts an address in its normal form: capitals, no dollars or
            // blanks, top left corner first. A range of one cell is written as the cell alone,
            // "A4" and not "A4:A4".
            QCOMPARE(rangeName(parseRange(text)), range);
        }
    }

    void columnNames() {
        // Column letters count in base 26 without a zero, so the pairs sit where a letter is added
        // or carried: 26 is Z and 27 is AA, 702 = 26*26 + 26 is ZZ and 703 is AAA. The last one is
        // 24*676 + 6*26 + 4 = 16384, XFD.
        const QList<QPair<int, QString>> names = {{1, "A"},     {26, "Z"},     {27, "AA"},
                                                  {52, "AZ"},   {53, "BA"},    {702, "ZZ"},
                                                  {703, "AAA"}, {16384, "XFD"}};
        for (const auto& [col, name] : names) {
            QCOMPARE(columnName(col), name);
            QCOMPARE(parseColumn(name), col);
        }
    }

    // What SetCell's input becomes: the kind of the value decides, and only a
    // text beginning with "=" is read as a formula.
    void typedInput_data() {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("formula");

        QTest::newRow("double") << QVariant(7.5) << "7.5"
                                << "7.5";
        QTest::newRow("integer") << QVariant(12) << "12"
                                 << "12";
        QTest::newRow("64-bit integer") << QVariant(qlonglong(1111111)) << "1111111"
                                        << "1111111";
        // The type of the input decides, not its looks: digits sent as a QString stay a text,
        // where the same digits sent as an integer in the row above become a number. The formula
        // column gives the content without the quotes that shown() adds.
        QTest::newRow("text of digits stays text")
            << QVariant(QStringLiteral("1111111")) << "\"1111111\""
            << "1111111";
        QTest::newRow("date text stays text")
            << QVariant(QStringLiteral("08/11/2001")) << "\"08/11/2001\""
            << "08/11/2001";
        QTest::newRow("accents") << QVariant(QStringLiteral("Gómez, Iñaki")) << "\"Gómez, Iñaki\""
                                 << "Gómez, Iñaki";
        QTest::newRow("truth value") << QVariant(true) << "TRUE"
                                     << "TRUE";
        QTest::newRow("formula") << QVariant(QStringLiteral("=R1C1*2")) << "6"
                                 << "=R1C1*2";
        // Formulas come back in their normal spelling, with function names and references in
        // capitals, and not as they were typed. The value is 3 + 4 = 7 from the two cells the test
        // fills first.
        QTest::newRow("formula in lower case") << QVariant(QStringLiteral("=sum(r1c1:r1c2)")) << "7"
                                               << "=SUM(R1C1:R1C2)";
        QTest::newRow("empty text clears") << QVariant(QString()) << ""
                                           << "";
        QTest::newRow("null clears") << QVariant() << ""
                                     << "";
    }
    void typedInput() {
        QFETCH(QVariant, input);
        QFETCH(QString, value);
        QFETCH(QString, formula);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        // A1 = 3 and B1 = 4 feed the formula rows: "=R1C1*2" gives 6.
        sheet.enter({1, 1}, 3);
        sheet.enter({1, 2}, 4);
        // E5 holds a text before the input under test arrives, so the two clearing rows show that
        // an empty text or a null removes old content. In a fresh cell they would pass even if the
        // input were simply ignored.
        sheet.enter({5, 5}, QStringLiteral("antes"));
        sheet.enter({5, 5}, input);
        QCOMPARE(shown(sheet.value({5, 5})), value);
        QCOMPARE(sheet.formulaR1C1({5, 5}), formula);
    }

    void inputThatNoCellTakes() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        QCOMPARE(errorNumberOf([&] {
                     // A date value has no cell type here and is refused as a type mismatch, a
                     // different error number from that of a bad formula or an overlong text.
                     // Dates reach a cell as texts, as in the typed input rows above.
                     sheet.enter({1, 1}, QDate(2001, 11, 8));
                 }),
                 SheetErrorNumber::TypeMismatch);
        QCOMPARE(errorNumberOf([&] {
                     sheet.enter({1, 1}, QStringLiteral("=SUM("));
                 }),
                 SheetErrorNumber::Failed);
        QCOMPARE(errorNumberOf([&] {
                     // A text of 32768 characters is refused with an error and not silently
                     // shortened.
                     sheet.enter({1, 1}, QString(32768, QLatin1Char('x')));
                 }),
                 SheetErrorNumber::Failed);
        // All three attempts aim at A1, so one check covers them: input that is refused must not
        // leave a cell behind, not even an empty one.
        QVERIFY(!sheet.cell({1, 1}));
    }

    // R1C1 formulas written in one cell: their A1 spelling in that cell and
    // the value they give over a small block of numbers (D8:D11 = 1, 2, 3,
    // 4; B2 = "x").
    void formulas_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("r1c1");
        QTest::addColumn<QString>("a1");
        QTest::addColumn<QString>("value");

        // Offsets count from the host cell. From D12, R[-4]C is row 8 of the same column and
        // R[-1]C is row 11, so the sum reads D8:D11 = 1 + 2 + 3 + 4 = 10.
        QTest::newRow("sum of the four cells above") << "D12"
                                                     << "=SUM(R[-4]C:R[-1]C)"
                                                     << "=SUM(D8:D11)"
                                                     << "10";
        QTest::newRow("same sum from another column") << "E12"
                                                      << "=SUM(R[-4]C[-1]:R[-1]C[-1])"
                                                      << "=SUM(D8:D11)"
                                                      << "10";
        QTest::newRow("absolute") << "A1"
                                  << "=SUM(R8C4:R11C4)"
                                  << "=SUM($D$8:$D$11)"
                                  << "10";
        // Plain numbers are absolute and bracketed ones relative, separately for row and column.
        // From F9, R8C[-2] is D$8 = 1 and R[1]C4 is $D10 = 3, which add up to 4.
        QTest::newRow("mixed") << "F9"
                               << "=R8C[-2]+R[1]C4"
                               << "=D$8+$D10"
                               << "4";
        QTest::newRow("same row") << "E8"
                                  << "=RC[-1]*10"
                                  << "=D8*10"
                                  << "10";
        // Checks precedence and grouping together: (1 + 2) * 3 - 4 / 2 = 9 - 2 = 7.
        QTest::newRow("arithmetic and parentheses") << "A1"
                                                    << "=(R8C4+R9C4)*R10C4-R11C4/2"
                                                    << "=($D$8+$D$9)*$D$10-$D$11/2"
                                                    << "7";
        QTest::newRow("unary minus") << "A1"
                                     << "=-R8C4"
                                     << "=-$D$8"
                                     << "-1";
        // A doubled quote inside a text literal stands for one quote, and "&" turns the number 1
        // into text. The result is a"bx1; shown() adds the outer quotes without doubling the inner
        // one.
        QTest::newRow("texts joined") << "A1"
                                      << "=\"a\"\"b\"&R2C2&1"
                                      << "=\"a\"\"b\"&$B$2&1"
                                      << "\"a\"bx1\"";
        // SUM passes over the text "x" that it reads through a reference and still gives 1, while
        // the "+" in the next row turns the same text into #VALUE!.
        QTest::newRow("sum skips texts it reads") << "A1"
                                                  << "=SUM(R2C2,R8C4)"
                                                  << "=SUM($B$2,$D$8)"
                                                  << "1";
        QTest::newRow("text in arithmetic") << "A1"
                                            << "=R2C2+1"
                                            << "=$B$2+1"
                                            << "#VALUE!";
        // D20 is empty and counts as zero in arithmetic, so the division fails with an error value
        // in the cell; entering the formula does not fail.
        QTest::newRow("division by zero") << "A1"
                                          << "=1/R20C4"
                                          << "=1/$D$20"
                                          << "#DIV/0!";
        QTest::newRow("errors pass through sums") << "A1"
                                                  << "=SUM(R8C4,1/0)"
                                                  << "=SUM($D$8,1/0)"
                                                  << "#DIV/0!";
        // A function the model does not know is still parsed and written back unchanged. The
        // failure shows only in the value, as #NAME?, unlike a syntax error, which is refused on
        // entry.
        QTest::newRow("unknown function") << "A1"
                                          << "=AVERAGE(R8C4:R11C4)"
                                          << "=AVERAGE($D$8:$D$11)"
                                          << "#NAME?";
        // One row above A1 does not exist, so the A1 spelling can only be #REF!. The R1C1 text
        // keeps its offset, which is why the test can still expect the input back in that
        // notation.
        QTest::newRow("reference above the sheet") << "A1"
                                                   << "=R[-1]C"
                                                   << "=#REF!"
                                                   << "#REF!";
        // A formula that reads its own cell must end and not recurse without limit: the inner read
        // counts as zero, giving 0 + 1 = 1.
        QTest::newRow("circular") << "C3"
                                  << "=RC+1"
                                  << "=C3+1"
                                  << "1";
    }
    void formulas() {
        QFETCH(QString, host);
        QFETCH(QString, r1c1);
        QFETCH(QString, a1);
        QFETCH(QString, value);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        fill(sheet, QStringLiteral("D8"), {{"1"}, {"2"}, {"3"}, {"4"}});
        sheet.enter({2, 2}, QStringLiteral("x"));
        const CellRef at = parseCell(host);
        sheet.enter(at, r1c1);
        QCOMPARE(sheet.formulaR1C1(at), r1c1);
        // toA1 needs the host cell because relative references are offsets: the same formula
        // spells differently in another cell. Once a reference has become #REF! its offset is lost
        // from the A1 text, so those rows skip the parse back to R1C1 below.
        QCOMPARE(sheet.cell(at)->formula->toA1(at), a1);
        QCOMPARE(shown(sheet.value(at)), value);
        // The same formula read in A1 form is the same formula.
        if (!a1.contains(kRefError))
            QCOMPARE(Formula::parse(a1, Formula::Notation::A1, at)->toR1C1(), r1c1);
    }

    // A formula follows the values it reads.
    void formulasCalculateAfresh() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        // A3 = A1 + A2 = 3 and A4 = A3 * 2 = 6, a chain of two formulas. When A1 becomes 10, A4
        // must give (10 + 2) * 2 = 24, so the change has to pass through A3 and not stop there.
        fill(sheet, QStringLiteral("A1"), {{"1"}, {"2"}, {"=R[-2]C+R[-1]C"}, {"=R[-1]C*2"}});
        QCOMPARE(shown(sheet.value({4, 1})), QStringLiteral("6"));
        sheet.enter({1, 1}, 10);
        QCOMPARE(shown(sheet.value({4, 1})), QStringLiteral("24"));
        sheet.recalculate();
        // value() has just given the new result; this line reads the value member stored in the
        // cell itself, which is why recalculate() is called first.
        QCOMPARE(shown(sheet.cell({4, 1})->value), QStringLiteral("24"));
    }

    // Whole rows and columns inserted or deleted at the selected cell: the
    // cells move, and formulas keep reading the cells they read (a range
    // grows or shrinks; a deleted cell becomes #REF!). The block: A1:A4 =
    // 1..4, B1 = SUM(A1:A4), B2 = A4, C1 = $A$3.
    void rowsAndColumns_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("formulas");  // of the moved B1, B2, C1 in A1 form

        // The new row 3 lies within A1:A4, so the range grows to A1:A5, and the total stays 10
        // because the new cell is empty. The absolute $A$3 moves too: dollars fix a reference when
        // a formula is copied, not when its target moves.
        QTest::newRow("insert a row inside the sum")
            << "insertRows" << 3 << 1 << "A1:C5"
            << QStringList{"1|10|3", "2|4|", "||", "3||", "4||"}
            << QStringList{"=SUM(A1:A5)", "=A5", "=$A$4"};
        QTest::newRow("insert two rows above everything")
            << "insertRows" << 1 << 2 << "A1:C3" << QStringList{"||", "||", "1|10|3"}
            << QStringList{"=SUM(A3:A6)", "=A6", "=$A$5"};
        // Row 9 lies below all the filled cells, so neither cells nor formulas change.
        QTest::newRow("insert a row below everything")
            << "insertRows" << 9 << 1 << "A1:C2" << QStringList{"1|10|3", "2|4|"}
            << QStringList{"=SUM(A1:A4)", "=A4", "=$A$3"};
        // Losing a row shrinks the range to A1:A3, and the total falls to 1 + 2 + 4 = 7. C1 read
        // exactly the deleted cell and becomes #REF!, while the reference to A4 follows its cell
        // up to A3.
        QTest::newRow("delete a row of the sum")
            << "deleteRows" << 3 << 1 << "A1:C3" << QStringList{"1|7|#REF!", "2|4|", "4||"}
            << QStringList{"=SUM(A1:A3)", "=A3", "=#REF!"};
        QTest::newRow("delete the last rows of the sum")
            << "deleteRows" << 3 << 2 << "A1:C3" << QStringList{"1|3|#REF!", "2|#REF!|", "||"}
            << QStringList{"=SUM(A1:A2)", "=#REF!", "=#REF!"};
        QTest::newRow("insert a column before the numbers")
            << "insertColumns" << 1 << 1 << "A1:D2" << QStringList{"|1|10|3", "|2|4|"}
            << QStringList{"=SUM(B1:B4)", "=B4", "=$B$3"};
        QTest::newRow("insert a column between")
            << "insertColumns" << 2 << 1 << "A1:D2" << QStringList{"1||10|3", "2||4|"}
            << QStringList{"=SUM(A1:A4)", "=A4", "=$A$3"};
        // When the whole range is deleted nothing is left to shrink to, so the range itself
        // becomes #REF! inside SUM and the error becomes the value. The formulas have moved one
        // column left, to A1, B1 and A2.
        QTest::newRow("delete the numbers' column")
            << "deleteColumns" << 1 << 1 << "A1:B2" << QStringList{"#REF!|#REF!", "#REF!|"}
            << QStringList{"=SUM(#REF!)", "=#REF!", "=#REF!"};
    }
    void rowsAndColumns() {
        QFETCH(QString, operation);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(QString, range);
        QFETCH(QStringList, values);
        QFETCH(QStringList, formulas);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        // The three formulas cover the three cases to adjust: a relative range (B1 reads A1:A4), a
        // single relative cell (B2 reads A4) and an absolute cell (C1 reads $A$3).
        fill(sheet, QStringLiteral("A1"),
             {{"1", "=SUM(R[0]C[-1]:R[3]C[-1])", "=R3C1"}, {"2", "=R[2]C[-1]"}, {"3"}, {"4"}});
        if (operation == QLatin1String("insertRows")) sheet.insertRows(at, count);
        if (operation == QLatin1String("deleteRows")) sheet.deleteRows(at, count);
        if (operation == QLatin1String("insertColumns")) sheet.insertColumns(at, count);
        if (operation == QLatin1String("deleteColumns")) sheet.deleteColumns(at, count);
        QCOMPARE(rowsOf(sheet, range), values);

        // Find the three formulas where they moved, in their first-written order.
        QStringList found;
        // Each formula is written out from the cell it now stands in, since relative references
        // would spell wrongly from the old one. If the scan finds more or fewer than three, the
        // list is left in scan order and the comparison fails with the full list to look at.
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (int c = 1; c <= static_cast<int>(sheet.rowCells(r).size()); ++c)
                if (const Cell* cell = sheet.cell({r, c}); cell && cell->formula)
                    found << cell->formula->toA1({r, c});
        // Row order gives B1, C1, B2: put C1 last.
        if (found.size() == 3) found.move(1, 2);
        QCOMPARE(found, formulas);
    }

    void insertionThatPushesCellsOffTheSheet() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        // The filled cell stands in the last row, so inserting even one row above would push it
        // off the sheet. The insertion is refused, and the text is then read again to show that
        // nothing was moved or lost.
        sheet.enter({kMaxRows, 1}, QStringLiteral("último"));
        QCOMPARE(errorNumberOf([&] { sheet.insertRows(1, 1); }), SheetErrorNumber::Failed);
        QCOMPARE(shown(sheet.value({kMaxRows, 1})), QStringLiteral("\"último\""));
        sheet.enter({1, kMaxColumns}, 1);
        // The same rule holds for columns: the insertion is at column 5, far from the filled cell,
        // but everything to the right of it would shift.
        QCOMPARE(errorNumberOf([&] { sheet.insertColumns(5, 1); }), SheetErrorNumber::Failed);
    }

    // Sorting rows by two keys: numbers before texts, texts without regard
    // to case, empty keys last, ties in their first order; a guessed header
    // stays on top; the rest of each row moves with its keys.
    void sorting_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("header");  // SortHeader
        QTest::addColumn<int>("order2");  // SortOrder of the second key
        QTest::addColumn<QStringList>("sorted");

        // The sample holds one of each hard case: "10" becomes a number through fill() and sorts
        // before the texts, "gómez" and "Gómez" tie on the first key, and one row has no name and
        // goes last. The third column is not a key; it shows that whole rows travel together.
        const QList<QStringList> people = {{"pérez", "3", "a"}, {"Gómez", "1", "b"},
                                           {"", "9", "c"},      {"Abreu", "2", "d"},
                                           {"gómez", "0", "e"}, {"10", "5", "f"}};
        QTest::newRow("two keys ascending")
            << people << int(SortHeader::No) << int(SortOrder::Ascending)
            << QStringList{"10|5|\"f\"",        "\"Abreu\"|2|\"d\"", "\"gómez\"|0|\"e\"",
                           "\"Gómez\"|1|\"b\"", "\"pérez\"|3|\"a\"", "|9|\"c\""};
        // Only the tie is affected by the second key: the two Gómez rows change places, 1 before
        // 0, and all other rows keep the order of the first key.
        QTest::newRow("second key descending")
            << people << int(SortHeader::No) << int(SortOrder::Descending)
            << QStringList{"10|5|\"f\"",        "\"Abreu\"|2|\"d\"", "\"Gómez\"|1|\"b\"",
                           "\"gómez\"|0|\"e\"", "\"pérez\"|3|\"a\"", "|9|\"c\""};
        // The second column has a text over numbers, which marks the first row as a header. It
        // stays in place while the two rows under it are sorted.
        QTest::newRow("header guessed from texts over numbers")
            << QList<QStringList>{{"NOMBRE", "HORAS", "X"}, {"b", "2", "x"}, {"a", "1", "y"}}
            << int(SortHeader::Guess) << int(SortOrder::Ascending)
            << QStringList{"\"NOMBRE\"|\"HORAS\"|\"X\"", "\"a\"|1|\"y\"", "\"b\"|2|\"x\""};
        // The first row holds the same kinds as the rows below it, text, text and number, so the
        // guess finds no header and the row is sorted with the rest.
        QTest::newRow("no header guessed among texts only")
            << QList<QStringList>{{"c", "z", "1"}, {"b", "y", "2"}, {"a", "x", "3"}}
            << int(SortHeader::Guess) << int(SortOrder::Ascending)
            << QStringList{"\"a\"|\"x\"|3", "\"b\"|\"y\"|2", "\"c\"|\"z\"|1"};
    }
    void sorting() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, header);
        QFETCH(int, order2);
        QFETCH(QStringList, sorted);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        fill(sheet, QStringLiteral("B2"), rows);
        // A text directly above the range, in a key column, must stay where it is: sort() works on
        // the range it is given and does not widen it to neighbouring cells.
        sheet.enter({1, 2}, QStringLiteral("fuera"));
        // The order is top, left, bottom, right, all inclusive: six rows starting at B2 give
        // B2:D7.
        const RangeRef range{2, 2, 1 + static_cast<int>(rows.size()), 4};
        // Keys are column numbers of the sheet, not positions within the range: 2 and 3 are
        // columns B and C, the first two of a range that starts at B.
        sheet.sort(range, {{2, SortOrder::Ascending}, {3, static_cast<SortOrder>(order2)}},
                   static_cast<SortHeader>(header));
        QCOMPARE(rowsOf(sheet, rangeName(range)), sorted);
        QCOMPARE(shown(sheet.value({1, 2})), QStringLiteral("\"fuera\""));
    }

    void sortingMovesFormulasWithTheirRows() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        // Each row's C doubles its own B.
        fill(sheet, QStringLiteral("A1"), {{"b", "2", "=RC[-1]*2"}, {"a", "5", "=RC[-1]*2"}});
        // The rows change places and each formula goes along. As RC[-1] is relative, it reads the
        // B of its new row, so the row with 5 still shows 10.
        sheet.sort({1, 1, 2, 3}, {{1, SortOrder::Ascending}}, SortHeader::No);
        QCOMPARE(rowsOf(sheet, QStringLiteral("A1:C2")), (QStringList{"\"a\"|5|10", "\"b\"|2|4"}));
        // Whole columns sort their filled rows.
        sheet.sort(parseRange("A:C"), {{2, SortOrder::Ascending}}, SortHeader::No);
        QCOMPARE(rowsOf(sheet, QStringLiteral("A1:C3")),
                 (QStringList{"\"b\"|2|4", "\"a\"|5|10", "||"}));
        // Column 3 lies outside A1:B2, so the key is refused instead of sorting by cells that
        // would not move with the rows.
        QCOMPARE(errorNumberOf([&] {
                     sheet.sort({1, 1, 2, 2}, {{3, SortOrder::Ascending}}, SortHeader::No);
                 }),
                 SheetErrorNumber::Failed);
    }

    void currentRegion_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("region");
        // Title in A1, an empty row 2, a table A3:C5 with a hole in B4,
        // a diagonal neighbour at D6, and an island at F1.
        QTest::newRow("inside the table") << "B4"
                                          << "A3:D6";
        QTest::newRow("header corner") << "A3"
                                       << "A3:D6";
        QTest::newRow("title apart from the table") << "A1"
                                                    << "A1";
        // A2 is empty but touches the title above and the table below, so the region grown from it
        // joins both. Started from A1 or A3, the empty row 2 keeps them apart.
        QTest::newRow("empty cell touching the table") << "A2"
                                                       << "A1:D6";
        QTest::newRow("island") << "F1"
                                << "F1";
        QTest::newRow("empty cell far away") << "J20"
                                             << "J20";
    }
    void currentRegion() {
        QFETCH(QString, cell);
        QFETCH(QString, region);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        fill(sheet, QStringLiteral("A1"), {{"Título", "", "", "", "", "isla"}});
        fill(sheet, QStringLiteral("A3"), {{"a", "b", "c"}, {"1", "", "3"}, {"4", "5", "6"}});
        // D6 touches the table only at the corner of C5. That is enough to belong to it, which is
        // why the regions above reach D6 and not C5.
        sheet.enter({6, 4}, 7);
        QCOMPARE(rangeName(sheet.currentRegion(parseCell(cell))), region);
    }

    // The pivot summary of the export's columns: names down, identity cards
    // and dates across with a subtotal per card, sums of the hours where
    // they meet, and grand totals.
    void pivotSummary() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& data = book.addWorksheet();
        // The cards become numbers through fill() and the dates stay texts. Two rows share name,
        // card and date, so their hours must be added in a single cell of the summary.
        fill(data, QStringLiteral("A1"),
             {{"CEDULA", "NOMBRE", "FECHA", "HORAS"},
              {"222", "Pérez, Ana", "02/11/2001", "2"},
              {"111", "Gómez, Luis", "01/11/2001", "3"},
              {"222", "Pérez, Ana", "02/11/2001", "1,5"},
              {"111", "Gómez, Luis", "03/11/2001", "4"},
              {"222", "Pérez, Ana", "03/11/2001", "1"}});
        // Hours as numbers, as the export writes them; "1,5" above is text.
        data.enter({4, 4}, 1.5);
        Worksheet& summary = book.addWorksheet();
        PivotTable& pivot =
            summary.addPivotTable(QStringLiteral("Tabla dinámica1"), data, parseRange("A1:D6"));
        // Fields are named by the headings in the first row of the source range. The first list
        // goes down the side and the second across the top, where the order matters: dates are
        // nested under cards, and each card gets its own total column.
        pivot.addFields({QStringLiteral("NOMBRE")},
                        {QStringLiteral("CEDULA"), QStringLiteral("FECHA")});
        pivot.setDataField(QStringLiteral("HORAS"));
        // Pivot tables are found by name without regard to case, and the lookup gives the same
        // object, not a copy.
        QCOMPARE(summary.pivotTable(QStringLiteral("tabla dinámica1")), &pivot);
        QCOMPARE(rangeName(pivot.area()), QStringLiteral("A3:H8"));
        // The repeated row gives 2 + 1.5 = 3.5 and the totals 7 + 4.5 = 11.5. Cards and names come
        // out in sorted order, not source order, and a name without hours on a date leaves its
        // cell empty instead of showing zero.
        QCOMPARE(rowsOf(summary, QStringLiteral("A3:H8")),
                 (QStringList{
                     "\"Suma de HORAS\"|\"CEDULA\"|\"FECHA\"|||||",
                     "|111||\"111 Total\"|222||\"222 Total\"|\"Total general\"",
                     "\"NOMBRE\"|\"01/11/2001\"|\"03/11/2001\"||\"02/11/2001\"|\"03/11/2001\"||",
                     "\"Gómez, Luis\"|3|4|7||||7",
                     "\"Pérez, Ana\"||||3.5|1|4.5|4.5",
                     "\"Total general\"|3|4|7|3.5|1|4.5|11.5",
                 }));
        // Not a field of the source: refused, the summary unchanged.
        QCOMPARE(errorNumberOf([&] { pivot.setDataField(QStringLiteral("VALOR")); }),
                 SheetErrorNumber::Failed);
        // H8 is the corner where both grand totals meet, so it would show any change made before
        // the unknown field was refused.
        QCOMPARE(shown(summary.value({8, 8})), QStringLiteral("11.5"));
    }

    void pivotWithoutColumnFields() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& data = book.addWorksheet();
        fill(data, QStringLiteral("A1"), {{"NOMBRE", "HORAS"}, {"b", "2"}, {"a", "1"}, {"b", "4"}});
        Worksheet& summary = book.addWorksheet();
        PivotTable& pivot =
            summary.addPivotTable(QStringLiteral("Tabla dinámica1"), data, parseRange("A1:B4"));
        pivot.addFields({QStringLiteral("NOMBRE")}, {});
        pivot.setDataField(QStringLiteral("HORAS"));
        // With nothing across the top, one column headed "Total" takes the sums: b is 2 + 4 = 6.
        // There are two heading rows here, against three with the two nested column fields above.
        QCOMPARE(rowsOf(summary, QStringLiteral("A3:B7")),
                 (QStringList{"\"Suma de HORAS\"|", "\"NOMBRE\"|\"Total\"", "\"a\"|1", "\"b\"|6",
                              "\"Total general\"|7"}));
    }

    // The series a chart takes from a range plotted by columns.
    void chartSeries_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QStringList>("series");  // name|categories|values

        // A3:D3 headings, A4:D6 the export's first columns: card, name,
        // date as texts, hours as numbers.
        QTest::newRow("export's data rows") << "A4:D6" << QStringList{"|C4:C6|D4:D6"};
        // A heading above a number column becomes the name of its series, kept as a reference to
        // the cell. The categories still start in row 4, below the headings.
        QTest::newRow("with the headings") << "A3:D6" << QStringList{"D3|C4:C6|D4:D6"};
        QTest::newRow("numbers only") << "D4:E6" << QStringList{"||D4:D6", "||E4:E6"};
    }
    void chartSeries() {
        QFETCH(QString, range);
        QFETCH(QStringList, series);
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        fill(sheet, QStringLiteral("A3"),
             {{"CEDULA", "NOMBRE", "FECHA", "HORAS", "VALOR"},
              {"111", "Gómez", "01/11/2001", "3", "100"},
              {"222", "Pérez", "02/11/2001", "2", "120"},
              {"111", "Gómez", "03/11/2001", "4", "100"}});
        // fill() has turned the cards into numbers. They are entered again as texts, as the export
        // has them, so that the hours are the only numbers in A4:D6.
        sheet.enter({4, 1}, QStringLiteral("111"));  // texts, not numbers
        sheet.enter({5, 1}, QStringLiteral("222"));
        sheet.enter({6, 1}, QStringLiteral("111"));
        ChartSheet& chart = book.addChartSheet();
        chart.setSourceData(sheet, parseRange(range), PlotBy::Columns);
        QStringList got;
        // A series may lack a name or categories; both are optional and print as an empty part, so
        // "||D4:D6" is a series with values alone.
        for (const ChartSeries& s : chart.series)
            got << QStringLiteral("%1|%2|%3")
                       .arg(s.name ? cellName(*s.name) : QString(),
                            s.categories ? rangeName(*s.categories) : QString(),
                            rangeName(s.values));
        QCOMPARE(got, series);
        // A4:C6 holds nothing but texts, so there is no column to take values from, and the call
        // is refused.
        QCOMPARE(errorNumberOf(
                     [&] { chart.setSourceData(sheet, parseRange("A4:C6"), PlotBy::Columns); }),
                 SheetErrorNumber::Failed);
    }

    // Chart series follow rows inserted above them on their sheet.
    void chartFollowsItsRows() {
        Workbook book(QStringLiteral("Book1"));
        Worksheet& sheet = book.addWorksheet();
        fill(sheet, QStringLiteral("A1"), {{"a", "1"}, {"b", "2"}});
        ChartSheet& chart = book.addChartSheet();
        chart.setSourceData(sheet, parseRange("A1:B2"), PlotBy::Columns);
        // Three rows inserted at the top move the data from A1:B2 to A4:B5. The chart is on a
        // sheet of its own, so the change has to reach series outside the worksheet being edited.
        sheet.insertRows(1, 3);
        QCOMPARE(rangeName(chart.series.at(0).values), QStringLiteral("B4:B5"));
        QCOMPARE(rangeName(*chart.series.at(0).categories), QStringLiteral("A4:A5"));
    }

    // New sheets go before the active one and take the next free number;
    // names are checked as the format requires; the last worksheet stays.
    void sheets() {
        Workbook book(QStringLiteral("Book1"));
        // The references first and second are used until the end of the test, so the workbook must
        // keep its sheets at fixed addresses while others are added or removed.
        Worksheet& first = book.addWorksheet();
        QCOMPARE(first.name(), QStringLiteral("Sheet1"));
        Worksheet& second = book.addWorksheet();
        QCOMPARE(second.name(), QStringLiteral("Sheet2"));
        // Positions start at 1, and a new sheet becomes the active one, so Sheet2 now stands
        // before Sheet1.
        QCOMPARE(book.indexOf(second), 1);
        QCOMPARE(&book.activeSheet(), &second);
        // Taking the name Sheet3 by hand makes the next worksheet skip to Sheet4. Charts count on
        // their own, so the first is Chart1.
        book.rename(first, QStringLiteral("Sheet3"));
        QCOMPARE(book.addWorksheet().name(), QStringLiteral("Sheet4"));
        ChartSheet& chart = book.addChartSheet();
        QCOMPARE(chart.name(), QStringLiteral("Chart1"));
        // The chart is active at this point, and asking for the active worksheet fails instead of
        // falling back to a nearby one.
        QCOMPARE(errorNumberOf([&] { book.activeWorksheet(); }), SheetErrorNumber::Failed);

        // These are an empty name, one of 32 characters, one for each forbidden character, a
        // leading apostrophe, and "sheet4", which is taken because names are compared without
        // regard to case.
        const QStringList refused = {
            "",      QString(32, QLatin1Char('x')), "a:b", "a/b", "a\\b", "a?b", "a*b", "[a]", "'a",
            "sheet4"};
        for (const QString& name : refused)
            QVERIFY2(errorNumberOf([&] { book.rename(first, name); }) == SheetErrorNumber::Failed,
                     qPrintable(name));
        book.rename(first, QStringLiteral("Horas del área"));
        QCOMPARE(&book.sheet(QStringLiteral("HORAS DEL ÁREA")), &first);
        QCOMPARE(errorNumberOf([&] { book.sheet(QStringLiteral("Nada")); }),
                 SheetErrorNumber::SubscriptOutOfRange);
        QCOMPARE(errorNumberOf([&] { book.sheet(9); }), SheetErrorNumber::SubscriptOutOfRange);

        // Chart1, Sheet4, Sheet2, Horas del área: removing Sheet4 activates
        // the sheet after it.
        book.remove({&book.sheet(QStringLiteral("Sheet4"))});
        // Chart1 was the active sheet, yet Sheet2 is active now: the choice follows the place of
        // the removed sheet, not what was active before.
        QCOMPARE(book.activeSheet().name(), QStringLiteral("Sheet2"));
        book.remove({&book.sheet(QStringLiteral("Sheet2"))});
        // A chart remains, but it does not count as a worksheet, so the last worksheet cannot go.
        // The count of 2 below is that chart and the worksheet that stayed.
        QCOMPARE(errorNumberOf([&] { book.remove({&first}); }), SheetErrorNumber::Failed);
        QCOMPARE(book.count(), 2);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end,
// after the full declaration; without it the meta-object code that lists the test slots would be
// missing.
VT_TEST_MAIN(tst_Workbook)
#include "tst_Workbook.moc"
