/*
 * Gathers the rows still in as columns in memory and saves them as a workbook with libxlsxwriter.
 * Columns reach an ExportSheet through writeColumn, and saveWorkbook reads them back cell by cell.
 * exportSheet ties the table and the file together: it collects, saves, then commits, and puts the
 * earlier file back if the commit fails.
 */
#include "workbench/filters/export_xlsx.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/failure_reasons.h"
#include "storage/program_folder.h"
#include "workbench/combination_table.h"

namespace {

// The same rows in the same order for every column, so the columns line up row by row.
QSqlQuery rowsInByIdx(Database& db, const QString& table, const QString& columns) {
    return db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE [unslt] = 0 ORDER BY [idx]")
                       .arg(columns, combinationTableSql(table)));
}

// One value for the whole process, kept between exports until setWorkbookCreationTime changes it.
std::time_t& workbookCreationTime() {
    static std::time_t created = 0;
    return created;
}

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// Writes every cell; the workbook is closed (and its file written) by the caller.
lxw_error writeCells(lxw_worksheet* sheet, const ExportSheet& cells) {
    // ExportSheet counts from 1 and the library from 0, so cell (2, 1), the first value of the
    // first column, goes to row 1, column 0.
    for (int column = 1; column <= cells.columnCount(); ++column) {
        const QByteArray header = cells.cell(1, column).toString().toUtf8();
        if (lxw_error e = worksheet_write_string(sheet, 0, lxw_col_t(column - 1),
                                                 header.constData(), nullptr))
            return e;
        for (int row = 2; row <= cells.rowCount() + 1; ++row) {
            const QVariant value = cells.cell(row, column);
            // A column shorter than the longest one leaves its remaining cells blank instead of
            // showing 0.
            if (!value.isValid()) continue;
            if (lxw_error e = worksheet_write_number(sheet, lxw_row_t(row - 1),
                                                     lxw_col_t(column - 1), value.toInt(), nullptr))
                return e;
        }
    }
    return LXW_NO_ERROR;
}

}  // namespace

void ExportSheet::writeColumn(const QString& header, const std::vector<int>& values) {
    columns_.push_back({header, values});
}

// The longest column decides, so a sheet with headers but no values counts 0 rows, which
// exportSheet takes as nothing left.
int ExportSheet::rowCount() const {
    size_t rows = 0;
    for (const Column& column : columns_) rows = std::max(rows, column.values.size());
    return int(rows);
}

QVariant ExportSheet::cell(int row, int column) const {
    if (column < 1 || column > columnCount() || row < 1) return {};
    const Column& c = columns_[size_t(column - 1)];
    // Row 1 has to be answered before the subtraction below: row - 2 would be -1 and wrap to a
    // huge size_t. Row 2 is values[0].
    if (row == 1) return c.header;
    if (size_t(row - 2) >= c.values.size()) return {};
    return c.values[size_t(row - 2)];
}

void writeFixedColumns(Database& db, const QString& table, ExportSheet& sheet) {
    std::vector<int> numbers, digits[3];
    QSqlQuery rows = rowsInByIdx(db, table, QStringLiteral("[fig1], [fig2], [fig3]"));
    while (rows.next()) {
        // The size is read before the push, so the first row gets 1.
        numbers.push_back(int(numbers.size()) + 1);
        for (int p = 0; p < 3; ++p) digits[p].push_back(rows.value(p).toInt());
    }
    sheet.writeColumn(QStringLiteral("序号"), numbers);
    for (int p = 0; p < 3; ++p) sheet.writeColumn(QStringLiteral("第%1位").arg(p + 1), digits[p]);
}

std::vector<int> remainingParameters(Database& db, const QString& table) {
    std::vector<int> values;
    QSqlQuery rows = rowsInByIdx(db, table, QStringLiteral("[canshu]"));
    while (rows.next()) values.push_back(rows.value(0).toInt());
    return values;
}

QString exportWorkbookPath(const QString& workbookName) {
    // Drops any folder and only the last suffix: "a/Zuhe.v2.xls" becomes "Zuhe.v2.xlsx".
    const QString name = QFileInfo(workbookName).completeBaseName() + QStringLiteral(".xlsx");
    return programPath(name);
}

void setWorkbookCreationTime(std::time_t created) { workbookCreationTime() = created; }

bool saveWorkbook(const ExportSheet& sheet, const QString& path, QString* error) {
    // The callback must write to the name it is handed, not to path, so that path is replaced only
    // by a whole workbook. It reports success as an empty string and failure as the reason.
    const QString reason = saveWrittenFile(path, [&](const QString& file) {
        lxw_workbook* workbook = workbook_new(QFile::encodeName(file).constData());
        if (!workbook) return QStringLiteral("无法建立文件");
        lxw_doc_properties properties{};
        properties.created = workbookCreationTime();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, "Sheet1");
        lxw_error written = worksheet ? workbook_set_properties(workbook, &properties)
                                      : LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (written == LXW_NO_ERROR) written = writeCells(worksheet, sheet);
        // Cleared so that the errno reported below cannot be left over from a call before the
        // close.
        errno = 0;
        const lxw_error closed = workbook_close(workbook);  // writes the file, frees the workbook
        // The close runs even after a failed write because it also frees the workbook, but the
        // earlier error is the one reported.
        if (written != LXW_NO_ERROR) return workbookFailureReason(written, 0);
        return closed == LXW_NO_ERROR ? QString() : workbookFailureReason(closed, errno);
    });
    // On success error is left untouched, so callers must go by the return value and not by its
    // text.
    return reason.isEmpty() || fail(error, reason);
}

ExportOutcome exportSheet(Database& db, const QString& path, ExportSheet& sheet,
                          const std::function<void(ExportSheet&)>& collect, QString* error) {
    // Taken before anything can replace the workbook, so that restore has the earlier state to go
    // back to.
    const FileSnapshot earlier({path});
    bool saved = false;
    try {
        Database::Transaction transaction(db);
        collect(sheet);
        // This return and the NotSaved one leave without a commit, so whatever collect wrote into
        // the table is dropped.
        if (sheet.rowCount() == 0) return ExportOutcome::NothingLeft;
        saved = saveWorkbook(sheet, path, error);
        if (!saved) return ExportOutcome::NotSaved;
        transaction.commit();
    } catch (const DbError&) {
        // Once saved is true only the commit can still throw, and by then the new workbook is in
        // place. If collect threw, the file was never touched and needs no restoring.
        if (saved) earlier.restore();
        throw;
    }
    return ExportOutcome::Saved;
}
