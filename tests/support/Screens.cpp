/*
 * Saves pictures of windows and measures their grids in pixels, reporting through QtTest. A failed
 * QVERIFY2 records the failure and returns from the helper but not from the test function that
 * called it, so the caller carries on. The window must already be shown at the size under test,
 * since grids that are not visible are passed over.
 */
#include "support/Screens.h"

#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "platform/forms/DataGrid.h"
#include "support/TestSupport.h"

namespace vt::test::screens {

// The backend is part of the name so that runs on SQLite and PostgreSQL into one folder keep
// separate pictures: "login" gives login-sqlite.png or login-postgres.png. A folder that could not
// be created shows up as a failed save.
void save(QWidget* window, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(
        QStringLiteral("%1-%2.png")
            .arg(name, TestDatabase::isPostgres() ? QStringLiteral("postgres")
                                                  : QStringLiteral("sqlite")));
    QVERIFY2(window->grab().save(file), qPrintable(file));
}

// Stops at the first grid or column that fails. A widget with no visible grid passes without any
// check.
void verifyGrids(QWidget* widget, int rows, bool fillWidth) {
    for (auto* grid : widget->findChildren<vt::forms::DataGrid*>()) {
        if (!grid->isVisible()) continue;
        QTableView* view = grid->view();
        const int rowHeight = view->verticalHeader()->defaultSectionSize();
        // The viewport leaves out the header, so this is room for data rows alone: 10 rows of 24
        // px need 240 px. It measures space, so the grid may be empty.
        QVERIFY2(view->viewport()->height() >= rows * rowHeight,
                 qPrintable(QStringLiteral("%1 shows %2 px for rows of %3 px")
                                .arg(grid->objectName())
                                .arg(view->viewport()->height())
                                .arg(rowHeight)));
        QHeaderView* header = view->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (view->isColumnHidden(c)) continue;
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            // As the style may draw it: bold, with its margins.
            QFont bold = header->font();
            bold.setBold(true);
            // The larger of two estimates, as the size hint may be based on the normal font. A
            // bold caption of 60 px with 4 px margins needs at least 68 px.
            const int needed = std::max(
                header->sectionSizeHint(c),
                QFontMetrics(bold).horizontalAdvance(caption) +
                    2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
            QVERIFY2(header->sectionSize(c) >= needed,
                     qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                    .arg(grid->objectName(), caption)
                                    .arg(needed)
                                    .arg(header->sectionSize(c))));
        }
        if (!fillWidth) continue;
        // The columns fill the grid's width: no blank half.
        int used = 0;
        for (int c = 0; c < header->count(); ++c)
            if (!view->isColumnHidden(c)) used += header->sectionSize(c);
        // Allows 2 px of slack: in a 400 px viewport, columns adding up to 398 pass and 397 fail.
        // Columns wider than the viewport pass too.
        QVERIFY2(used >= view->viewport()->width() - 2,
                 qPrintable(QStringLiteral("%1 uses %2 of %3 px")
                                .arg(grid->objectName())
                                .arg(used)
                                .arg(view->viewport()->width())));
    }
}

}  // namespace vt::test::screens
