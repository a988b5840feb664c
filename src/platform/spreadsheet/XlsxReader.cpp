/*
 * Turns an .xlsx archive into a Workbook by following relationships: the archive root leads to the
 * workbook part, that part leads to the shared strings and the sheets, and a chart sheet leads
 * through its drawing to its chart. Shared strings are loaded before the cells that index them.
 * Chart series wait in a list under the name of their source sheet and are attached at the end,
 * when names can become ids. XML that breaks off, or a listed sheet without a relationship, stops
 * the reading with a SheetError.
 */
#include "platform/spreadsheet/XlsxReader.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/ZipArchive.h"

namespace vt::sheet {

namespace {

struct Relationship {
    QString type;    // the last word of its type URI: "worksheet", "chart", ...
    QString target;  // part name inside the archive
};
using Relationships = QHash<QString, Relationship>;

// "xl/worksheets/sheet1.xml" seen from "xl/workbook.xml" as "worksheets/sheet1.xml".
QString resolve(const QString& fromPart, const QString& target) {
    // A leading slash means the name already counts from the archive root, where names are written
    // without it.
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QStringList parts = fromPart.split(QLatin1Char('/'));
    // Drops the file name and leaves its folder. From "xl/drawings/drawing1.xml", the target
    // "../charts/chart1.xml" starts at xl/drawings, loses drawings at ".." and ends as
    // "xl/charts/chart1.xml".
    parts.removeLast();
    for (const QString& step : target.split(QLatin1Char('/'))) {
        if (step == QLatin1String("..")) {
            // A ".." above the root is ignored, so the result still counts from the root.
            if (!parts.isEmpty()) parts.removeLast();
        } else if (step != QLatin1String(".") && !step.isEmpty()) {
            parts << step;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash, lastIndexOf returns -1,
// so the folder is empty and the whole name is kept.
QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// The r:id attribute, whatever the prefix or flavour of its namespace.
QString relationshipId(const QXmlStreamAttributes& attributes) {
    // An attribute without a prefix has no namespace in XML, so a plain id attribute is passed
    // over.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

// Holds the state of one reading. Strings and pending series pile up in the members, so an
// instance serves for a single read().
class Reader {
    struct PendingSeries {
        // The sheet that appendChartSheet returned. It must stay at this address until read()
        // attaches the series.
        ChartSheet* chart = nullptr;
        // One source sheet for the whole series, kept by name until read() looks up its id.
        QString sheet;
        ChartSeries series;
    };

  public:
    explicit Reader(const QString& path) : path_(path), zip_(path) {}

    std::unique_ptr<Workbook> read() {
        // An empty part name asks for the relationships of the archive itself.
        const Relationships root = relationships(QString());
        QString workbookPart;
        for (const Relationship& r : root)
            if (r.type == QLatin1String("officeDocument")) workbookPart = r.target;
        if (workbookPart.isEmpty() || !zip_.contains(workbookPart)) corrupt();
        const Relationships links = relationships(workbookPart);
        // Must come before the sheets: a cell of type "s" holds only an index into strings_.
        for (const Relationship& r : links)
            if (r.type == QLatin1String("sharedStrings")) readSharedStrings(r.target);

        auto book = std::make_unique<Workbook>(QFileInfo(path_).fileName());
        // The absolute path lets a later save reach the same file even if the current folder has
        // changed.
        book->setPath(QFileInfo(path_).absoluteFilePath());
        int activeTab = 0;
        struct Listed {
            QString name;
            QString id;
        };
        // Kept in document order, which is the order in which the sheets are appended to the book.
        std::vector<Listed> listed;
        {
            QXmlStreamReader xml(zip_.read(workbookPart));
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                if (xml.name() == QLatin1String("sheet"))
                    listed.push_back({xml.attributes().value(QLatin1String("name")).toString(),
                                      relationshipId(xml.attributes())});
                else if (xml.name() == QLatin1String("workbookView"))
                    activeTab = xml.attributes().value(QLatin1String("activeTab")).toInt();
            }
            checkXml(xml);
        }
        // A text document in the same family of formats also has an officeDocument part, so it
        // gets this far and is refused here for listing no sheets.
        if (listed.empty()) corrupt();
        for (const Listed& sheet : listed) {
            const auto link = links.constFind(sheet.id);
            if (link == links.constEnd()) corrupt();
            // Chart sheets are told apart by the type of their relationship, since the sheet
            // element looks the same for both. Other types are read as worksheets.
            if (link->type == QLatin1String("chartsheet"))
                readChartSheet(book->appendChartSheet(sheet.name), link->target);
            else
                readWorksheet(book->appendWorksheet(sheet.name), link->target);
        }
        // Charts name the sheets they read; every sheet exists by now.
        for (const PendingSeries& p : pendingSeries_) {
            const Sheet* source = book->find(p.sheet);
            // A series with no readable reference has an empty sheet name. It is dropped here,
            // like one that names an unknown sheet or a chart sheet, and the rest of the chart
            // stays.
            if (!source || source->kind() != Sheet::Kind::Worksheet) continue;
            ChartSeries series = p.series;
            series.sheetId = source->id();
            p.chart->series.push_back(series);
        }
        // The file counts tabs from 0 and the book from 1, so activeTab 2 activates sheet(3). A
        // missing attribute reads as 0, the first sheet; an index out of range activates nothing
        // here.
        if (activeTab >= 0 && activeTab < book->count()) book->activate(book->sheet(activeTab + 1));
        return book;
    }

  private:
    [[noreturn]] void corrupt() const {
        throw SheetError(SheetErrorNumber::Failed,
                         QStringLiteral("El archivo «%1» no es un libro de Excel (.xlsx) o está "
                                        "dañado.")
                             .arg(path_));
    }
    // The reading loops end at an XML error just as they do at the end of the document, so each
    // must be followed by this check to tell a broken part from a finished one.
    void checkXml(const QXmlStreamReader& xml) const {
        if (xml.hasError()) corrupt();
    }

    Relationships relationships(const QString& part) {
        Relationships links;
        const QString rels = part.isEmpty() ? QStringLiteral("_rels/.rels") : relsOf(part);
        // A part that links to nothing has no .rels part, so this is an empty result and not an
        // error.
        if (!zip_.contains(rels)) return links;
        QXmlStreamReader xml(zip_.read(rels));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("Relationship"))
                continue;
            const auto a = xml.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            // An external target is an address outside the archive, not the name of a part.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            // The type URI is cut to its last word, which stays the same when the start of the URI
            // differs. For the root, the stand-alone name "x" has no folder, so resolve() counts
            // targets from the archive root.
            links.insert(a.value(QLatin1String("Id")).toString(),
                         {type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                          resolve(part.isEmpty() ? QStringLiteral("x") : part,
                                  a.value(QLatin1String("Target")).toString())});
        }
        checkXml(xml);
        return links;
    }

    // Every <t> of an item, leaving out phonetic guides.
    QString itemText(QXmlStreamReader& xml) {
        QString text;
        // Copied because xml.name() changes with each token. The caller stands on the opening tag,
        // "si" or "is", and gets the reader back on the matching end tag.
        const QString end = xml.name().toString();
        int phonetic = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // While the count is above zero, a <t> belongs to a phonetic guide and is skipped.
                // Text split into formatted runs, "Ho" and "la", is joined as "Hola".
                if (xml.name() == QLatin1String("rPh")) ++phonetic;
                if (xml.name() == QLatin1String("t") && phonetic == 0)
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == QLatin1String("rPh")) --phonetic;
                if (xml.name() == end) break;
            }
        }
        return text;
    }

    void readSharedStrings(const QString& part) {
        // A workbook without text cells may have no such part. If a cell does index a string,
        // readCell finds the list too short and refuses the file.
        if (!zip_.contains(part)) return;
        QXmlStreamReader xml(zip_.read(part));
        while (!xml.atEnd()) {
            // Each item adds one entry, even an empty one, because cells refer to strings by
            // position.
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("si"))
                strings_ << itemText(xml);
        }
        checkXml(xml);
    }

    void readWorksheet(Worksheet& sheet, const QString& part) {
        QXmlStreamReader xml(zip_.read(part));
        // Shared formula indexes belong to one sheet, so the table starts empty for each
        // worksheet.
        QHash<QString, std::shared_ptr<const Formula>> shared;
        int row = 0;
        int col = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto name = xml.name();
            if (name == QLatin1String("row")) {
                const int r = xml.attributes().value(QLatin1String("r")).toInt();
                // Rows and cells may leave out their position and then follow the previous one.
                // After row 5, a row without "r" is 6, and its first two cells without "r" are A6
                // and B6.
                row = r > 0 ? r : row + 1;
                col = 0;
            } else if (name == QLatin1String("c")) {
                const QString ref = xml.attributes().value(QLatin1String("r")).toString();
                CellRef at{row, col + 1};
                if (!ref.isEmpty()) at = parseCell(ref);
                // Taken from the cell so that the next one without a reference continues from
                // here.
                row = at.row;
                col = at.col;
                readCell(xml, sheet, at, shared);
            } else if (name == QLatin1String("autoFilter")) {
                const QString ref = xml.attributes().value(QLatin1String("ref")).toString();
                if (!ref.isEmpty()) sheet.setAutoFilter(parseRange(ref));
            } else if (name == QLatin1String("selection")) {
                const QString sqref = xml.attributes().value(QLatin1String("sqref")).toString();
                const QString active =
                    xml.attributes().value(QLatin1String("activeCell")).toString();
                // sqref can list several ranges separated by spaces; the first is kept, so "A1:B2
                // D4" selects A1:B2.
                if (!sqref.isEmpty())
                    sheet.select(parseRange(sqref.section(QLatin1Char(' '), 0, 0)));
                if (!active.isEmpty()) sheet.activate(parseCell(active));
            }
        }
        checkXml(xml);
    }

    // Consumes the cell up to its end tag, collecting the pieces first. Their meaning depends on
    // the type attribute, so the value is built only after the loop.
    void readCell(QXmlStreamReader& xml, Worksheet& sheet, CellRef at,
                  QHash<QString, std::shared_ptr<const Formula>>& shared) {
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString value;
        QString inlineText;
        QString formulaText;
        QString sharedIndex;
        bool hasFormula = false;
        // An XML error also ends this loop; the check at the end of readWorksheet then refuses the
        // file.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) break;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = itemText(xml);
            } else if (xml.name() == QLatin1String("f")) {
                hasFormula = true;
                if (xml.attributes().value(QLatin1String("t")) == QLatin1String("shared"))
                    sharedIndex = xml.attributes().value(QLatin1String("si")).toString();
                // Can be empty: the later cells of a shared formula carry only its index.
                formulaText = xml.readElementText();
            }
        }

        // Stays as constructed when the cell has neither a type handled below nor a value, as with
        // a cell that carries only a style.
        Value v;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // With three strings loaded, the valid indexes are 0 to 2.
            if (!ok || index < 0 || index >= strings_.size()) corrupt();
            v = Value::ofText(strings_.at(index));
        } else if (type == QLatin1String("inlineStr")) {
            v = Value::ofText(inlineText);
        } else if (type == QLatin1String("str") || type == QLatin1String("d")) {
            // A date of type "d" is written as text in the file and stays text here.
            v = Value::ofText(value);
        } else if (type == QLatin1String("b")) {
            v = Value::ofBoolean(value.trimmed() == QLatin1String("1"));
        } else if (type == QLatin1String("e")) {
            v = Value::ofError(value);
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double n = value.toDouble(&ok);
            if (!ok) corrupt();
            v = Value::ofNumber(n);
        }

        if (hasFormula) {
            std::shared_ptr<const Formula> formula;
            if (!formulaText.isEmpty()) {
                try {
                    formula = Formula::parse(formulaText, Formula::Notation::A1, at);
                } catch (const SheetError&) {
                    // A formula this sheet cannot read keeps its result.
                }
                // Stored even when parsing failed. The cells that share it then find a null
                // formula and, like this one, keep their stored results as plain values.
                if (!sharedIndex.isEmpty()) shared.insert(sharedIndex, formula);
            } else if (!sharedIndex.isEmpty()) {
                // Kept in R1C1 form, the first cell's formula reads the same
                // neighbours from every cell that shares it.
                formula = shared.value(sharedIndex);
            }
            if (formula) return sheet.setFormula(at, formula, v);
        }
        sheet.setValue(at, v);
    }

    // Follows two links, from the sheet to its drawing and from the drawing to its chart. Each id
    // is looked up in the relationships of the part that holds it, because ids are unique only
    // within one part.
    void readChartSheet(ChartSheet& sheet, const QString& part) {
        QString drawingId;
        {
            QXmlStreamReader xml(zip_.read(part));
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("drawing"))
                    drawingId = relationshipId(xml.attributes());
            checkXml(xml);
        }
        const auto drawing = relationships(part).value(drawingId);
        // An unknown id gives an empty target. The chart sheet then stays in the book without
        // series instead of making the whole file unreadable.
        if (drawing.target.isEmpty() || !zip_.contains(drawing.target)) return;
        QString chartId;
        {
            QXmlStreamReader xml(zip_.read(drawing.target));
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("chart") && chartId.isEmpty())
                    chartId = relationshipId(xml.attributes());
            checkXml(xml);
        }
        const auto chart = relationships(drawing.target).value(chartId);
        if (chart.target.isEmpty() || !zip_.contains(chart.target)) return;
        readChart(sheet, chart.target);
    }

    void readChart(ChartSheet& sheet, const QString& part) {
        // Folds the variants of each kind into one; a kind not listed leaves sheet.type as it was.
        static const QHash<QString, ChartType> types = {
            {QStringLiteral("pieChart"), ChartType::Pie},
            {QStringLiteral("pie3DChart"), ChartType::Pie},
            {QStringLiteral("ofPieChart"), ChartType::Pie},
            {QStringLiteral("doughnutChart"), ChartType::Doughnut},
            {QStringLiteral("barChart"), ChartType::Column},
            {QStringLiteral("bar3DChart"), ChartType::Column},
            {QStringLiteral("lineChart"), ChartType::Line},
            {QStringLiteral("line3DChart"), ChartType::Line},
            {QStringLiteral("areaChart"), ChartType::Area},
            {QStringLiteral("area3DChart"), ChartType::Area},
        };
        QXmlStreamReader xml(zip_.read(part));
        // The first listed kind decides: a lineChart followed by an areaChart is read as Line.
        bool typeFound = false;
        bool titleDeleted = false;
        bool hasTitle = false;
        QString where;  // "tx", "cat" or "val" of the series being read
        PendingSeries series;
        series.chart = &sheet;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            const QString name = xml.name().toString();
            if (token == QXmlStreamReader::EndElement) {
                // The series is complete only at its end tag, once its name, categories and values
                // have been met.
                if (name == QLatin1String("ser")) pendingSeries_.push_back(series);
                if (name == where) where.clear();
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            if (!typeFound && types.contains(name)) {
                sheet.type = types.value(name);
                typeFound = true;
            } else if (name == QLatin1String("barDir") &&
                       xml.attributes().value(QLatin1String("val")) == QLatin1String("bar")) {
                // Bars and columns share the barChart element, which was mapped to Column above;
                // its barDir child corrects that.
                sheet.type = ChartType::Bar;
            } else if (name == QLatin1String("autoTitleDeleted")) {
                titleDeleted = xml.attributes().value(QLatin1String("val")) == QLatin1String("1");
            } else if (name == QLatin1String("title") && where.isEmpty()) {
                hasTitle = true;
            } else if (name == QLatin1String("ser")) {
                // Starts clean so that a series without categories or a name does not inherit
                // those of the one before.
                series = PendingSeries{};
                series.chart = &sheet;
            } else if (name == QLatin1String("tx") || name == QLatin1String("cat") ||
                       name == QLatin1String("val")) {
                where = name;
            } else if (name == QLatin1String("f") && !where.isEmpty()) {
                readReference(xml.readElementText(), where, series);
            }
        }
        checkXml(xml);
        sheet.hasTitle = hasTitle && !titleDeleted;
    }

    // "Sheet1!$D$4:$D$6" or "'Mis horas'!$A$4".
    static void readReference(const QString& formula, const QString& where, PendingSeries& series) {
        // The last "!" is the separator, since a quoted sheet name may contain one itself. At
        // position 0, or with none, there is no sheet name to use.
        const qsizetype bang = formula.lastIndexOf(QLatin1Char('!'));
        if (bang <= 0) return;
        QString sheet = formula.left(bang);
        // Takes off the outer quotes and halves the doubled ones inside: "'It''s'" becomes "It's".
        if (sheet.startsWith(QLatin1Char('\'')) && sheet.endsWith(QLatin1Char('\'')))
            sheet =
                sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        RangeRef range;
        // The range is parsed before the series is touched, so an unreadable one leaves it
        // unchanged.
        try {
            range = parseRange(formula.mid(bang + 1));
        } catch (const SheetError&) {
            return;
        }
        series.sheet = sheet;
        if (where == QLatin1String("tx"))
            series.series.name = range.topLeft();
        else if (where == QLatin1String("cat"))
            series.series.categories = range;
        else
            series.series.values = range;
    }

    QString path_;
    ZipArchive zip_;
    QStringList strings_;
    // Filled by readChart in document order, which is also the order each chart receives its
    // series in.
    std::vector<PendingSeries> pendingSeries_;
};

}  // namespace

std::unique_ptr<Workbook> readXlsx(const QString& path) {
    return Reader(path).read();
}

}  // namespace vt::sheet
