#pragma once
// The parameter export of the combinations still in: a sheet of columns (a running number,
// the three digits, then one column per exported condition, each with its header) that is
// saved as the sheet "Sheet1" of a new workbook.
#include <QString>
#include <QVariant>
#include <ctime>
#include <functional>
#include <vector>

#include "workbench/conditions/page_rule.h"

class Database;

class ExportSheet : public ColumnSink {
  public:
    // Adds the next column: the header in row 1, the values below it.
    void writeColumn(const QString& header, const std::vector<int>& values) override;

    int columnCount() const { return int(columns_.size()); }
    // Rows below the header row.
    int rowCount() const;
    // A cell, row and column counted from 1: a text in row 1, a whole number below it;
    // invalid where the column holds nothing.
    QVariant cell(int row, int column) const;

  private:
    struct Column {
        QString header;
        std::vector<int> values;
    };
    std::vector<Column> columns_;
};

// "序号" with the running numbers 1..n, and "第1位".."第3位" with the digits, of the rows still
// in, by idx. Throws DbError.
void writeFixedColumns(Database& db, const QString& table, ExportSheet& sheet);

// canshu of the rows still in, by idx: the column the window's WriteCell adds. Throws DbError.
std::vector<int> remainingParameters(Database& db, const QString& table);

// Where a window's export goes: its workbook name ("Zuhe.xls") as an .xlsx in the program
// folder, one file for every user.
QString exportWorkbookPath(const QString& workbookName);

// The creation time written into workbooks; 0, the default, for the time of the export.
// Tests fix it so that the same rows always give the same bytes.
void setWorkbookCreationTime(std::time_t created);

// Writes the sheet as "Sheet1" of a new workbook at path. The file is replaced only once the
// whole workbook has been written; false, with the reason, when it could not be.
bool saveWorkbook(const ExportSheet& sheet, const QString& path, QString* error);

// How an export whose columns are computed into the table ended.
enum class ExportOutcome { Saved, NothingLeft, NotSaved };

// The export as one change of the table and the workbook: `collect` fills the sheet (its
// parameter columns are written into the table) in one transaction, which commits only once
// the workbook at path is whole; a failed commit puts the earlier workbook back. Without rows
// left nothing is written and an earlier workbook stays. NotSaved comes with the reason in
// `error`. Throws DbError with the table and the workbook as they were.
ExportOutcome exportSheet(Database& db, const QString& path, ExportSheet& sheet,
                          const std::function<void(ExportSheet&)>& collect, QString* error);
