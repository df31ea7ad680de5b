/*
 * Reads the statistics of the draws from the history database, turns single values into display
 * text and writes the list to a workbook. One column order ties it together: the SELECT list, the
 * headers, the cells of ParameterRow and the special column numbers all use the same index from 0.
 * A column added or moved in one of them must be changed in the others too.
 */
#include "analysis/parameter_list.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QSqlQuery>
#include <cerrno>

#include "common/numbers.h"
#include "common/state.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/failure_reasons.h"

namespace {
// The position of a name here is its column index: fig0 is 0, Sumjonum 18, and the tail continues
// with Equlnum at 21.
const QString kHead = QStringLiteral(
    "SELECT fig0,fig1,fig2,fig3,Div30,Div31,Div32,znumj,znumo,znumd,znumx,znumy,Jnum,Onum,"
    "Smlnum,Bignum,Sumnum,Sumgwnum,Sumjonum,Casenum,Thsnum,");
const QString kTail = QStringLiteral(
    "Equlnum,HiEqulnum,Seqnum,Hisequnum,Arrnum,Hiarrnum,Farrnum,Hifarrnum,Cpxnum,Thsnum,intzfnum,"
    "ylzfnum,cnumdx,cnumjo,cnumsj,Lcz1,Lcz2,Lcz3 FROM [fig] ORDER BY ");
// Index of Sumjonum, whose stored value is a yes or no and not a quantity.
constexpr int kParityColumn = 18;
// Index of Lcz1; from here to the last column the values are fractions.
constexpr int kFirstDeviationColumn = 36;
}  // namespace

// A missing or out-of-range column falls back to issue order.
QString parameterListSql(std::optional<int> sortColumn) {
    if (!sortColumn || *sortColumn < 0 || *sortColumn >= kParameterColumns)
        return kHead + kTail + QStringLiteral("fig0");
    // SQL counts result columns from 1, so column 16 gives "ORDER BY 17,1", where the 1 is fig0
    // and settles ties. Sorting by number also avoids naming Thsnum, which is selected twice.
    return kHead + kTail + QString::number(*sortColumn + 1) + QStringLiteral(",1");
}

const QStringList& parameterListHeaders() {
    static const QStringList headers = {
        "开奖期号",   "第1位",      "第2位",      "第3位",      "除3余0数",   "除3余1数",
        "除3余2数",   "奇数和",     "偶数和",     "大数和",     "小数和",     "遗漏和",
        "奇数个数",   "偶数个数",   "小数个数",   "大数个数",   "各码之和",   "码和个位",
        "码和奇偶",   "数字个数",   "同号个数",   "重上期个数", "重上期高阶", "连同数个数",
        "连同数高阶", "连顺数个数", "连顺数高阶", "反顺数个数", "反顺数高阶", "复杂度(AC)",
        "同号个数",   "振幅极差",   "遗漏振幅",   "大小重上期", "奇偶重上期", "升降重上期",
        "1位标准差",  "2位标准差",  "3位标准差"};
    return headers;
}

std::vector<ParameterRow> readParameterList(Database& history, std::optional<int> sortColumn) {
    std::vector<ParameterRow> rows;
    // This only sets memory aside; it does not limit how many rows are read.
    rows.reserve(kMaxDraws);
    // Read once, row by row: no cached copy of every row.
    Statement query = history.prepare(parameterListSql(sortColumn));
    while (query.next()) {
        ParameterRow& row = rows.emplace_back();
        for (int c = 0; c < kParameterColumns; ++c) row[c] = query.value(c);
    }
    return rows;
}

// The empty test comes first, because a null would otherwise convert to 0 and show as "奇" or "0".
QString parameterText(const QVariant& value, int column) {
    if (value.isNull() || !value.isValid()) return {};
    if (column == kParityColumn)
        return value.toInt() != 0 ? QStringLiteral("偶") : QStringLiteral("奇");
    if (column >= kFirstDeviationColumn) return shortestDecimal(value.toDouble());
    return QString::number(value.toLongLong());
}

QString parameterWorkbookName() { return QStringLiteral("Print.xlsx"); }

namespace {
// The cell as the grid shows it: numbers as numbers, the parity as its text.
lxw_error writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& value) {
    // An empty value leaves its cell unwritten and counts as success, so the export goes on.
    if (value.isNull() || !value.isValid()) return LXW_NO_ERROR;
    if (column == kParityColumn)
        return worksheet_write_string(sheet, row, column,
                                      parameterText(value, column).toUtf8().constData(), nullptr);
    return worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
}
}  // namespace

// The inner function writes to the path it is given, not to `path`, and reports through its text:
// an empty one means the file is complete.
QString writeParameterWorkbook(const QString& path, const std::vector<ParameterRow>& rows) {
    // The earlier list stays whole until the new one is: a full disk keeps it.
    return saveWrittenFile(path, [&](const QString& written) {
        lxw_workbook* book = workbook_new(QFile::encodeName(written).constData());
        if (!book) return QStringLiteral("无法创建文件");
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        // error is carried through both loops below, so the first failure stops further writing.
        lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
        const QStringList& headers = parameterListHeaders();
        for (int c = 0; c < kParameterColumns && !error; ++c)
            error = worksheet_write_string(sheet, 0, c, headers[c].toUtf8().constData(), nullptr);
        // Data rows are shifted down by one because the headers take row 0.
        for (size_t r = 0; r < rows.size() && !error; ++r)
            for (int c = 0; c < kParameterColumns && !error; ++c)
                error = writeCell(sheet, static_cast<int>(r) + 1, c, rows[r][c]);
        // Cleared so that a value found after closing comes from the close and not from some
        // earlier call.
        errno = 0;
        // Closing is needed even after a failed write, since it also frees the workbook. The write
        // error is then reported ahead of any error from closing.
        const lxw_error closed = workbook_close(book);
        if (error) return workbookFailureReason(error, 0);
        return closed ? workbookFailureReason(closed, errno) : QString();
    });
}
