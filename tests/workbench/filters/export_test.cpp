// The parameter export: the sheet's columns, the workbook written in the program folder under
// the window's name and read back, the ticks that add no column, no combination left, and a
// workbook that cannot be written.
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "support/read_only_path.h"
#include "workbench/filters/export_xlsx.h"
#include "workbench/filters/integrated_window_fixture.h"

namespace {

// Exports the remaining combinations with their parameter columns and checks the workbook by
// unpacking it and reading its XML. A test narrows the table, opens the window, ticks boxes and
// triggers Option42; the result is a file in the program folder, a URL handed to the recorded ui,
// or a message there. The cells read back are compared with values worked out from the digits. The
// first test fills an ExportSheet directly, without a window or file.
QString columnName(int column) {
    QString name;
    // Letters have no zero, hence the minus 1 in both places. 28 gives 27 % 26 = 1, a B, then 27 /
    // 26 = 1, an A in front: AB. 26 gives Z and stops.
    for (; column > 0; column = (column - 1) / 26) name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

// With -p unzip writes the member to standard output, so nothing is unpacked to disk. If the
// program or the member is missing the result is empty, and the readers then find no cells.
QByteArray unzipped(const QString& path, const QString& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", path, member});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// The cells of the workbook's first sheet by reference ("A1"), texts resolved.
std::map<QString, QString> readWorkbook(const QString& path) {
    // A cell of type s holds an index into this list, not its text. The index fits as long as a
    // shared string consists of a single t element.
    QStringList shared;
    QXmlStreamReader strings(unzipped(path, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared << strings.readElementText();
    std::map<QString, QString> cells;
    QXmlStreamReader sheet(unzipped(path, "xl/worksheets/sheet1.xml"));
    // Kept across loop rounds: the v element with the value follows the start of its c element,
    // which carries the reference and the type.
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement) continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value("r").toString();
            type = sheet.attributes().value("t").toString();
        } else if (sheet.name() == u"v") {
            const QString v = sheet.readElementText();
            // An index beyond the list gives an empty text.
            cells[ref] = type == "s" ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

bool haveUnzip() { return !QStandardPaths::findExecutable("unzip").isEmpty(); }
constexpr const char* kUnzipMissing =
    "unzip is not installed, so the workbook cannot be read back: install the Debian package "
    "unzip (scripts/install-deps does)";

class Export : public IntegratedWindowTest {
  protected:
    // Adds ticks and clears none, so boxes already ticked stay ticked.
    void tick(std::initializer_list<int> ticks) {
        for (int i : ticks) area->Check1(i).setChecked(true);
    }

    // The remaining rows' digits, by idx.
    std::vector<std::array<int, 3>> remaining() {
        // rowsIn returns a sorted set, so the digits come in ascending idx, the order the sheet's
        // rows are expected in.
        std::vector<std::array<int, 3>> rows;
        for (int idx : rowsIn("zuhe")) rows.push_back(digits[idx]);
        return rows;
    }

    QString workbook() const { return programPath("Zuhe.xlsx"); }
};

TEST_F(Export, SheetNumbersTheRowsStillInAndLinesUpTheirColumns) {
    filterOut("zuhe", range(1, 995), "x");
    // Putting three scattered rows back leaves gaps in idx, so a sheet that used idx as its row
    // number would be caught.
    db().exec("UPDATE [zuhe] SET [unslt] = 0 WHERE [idx] IN (3, 7, 12)");
    ExportSheet sheet;
    writeFixedColumns(db(), "zuhe", sheet);
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptDs"), PageInputs{}, sheet));
    ASSERT_EQ(sheet.columnCount(), 5);
    // The header is not counted here, although it takes up row 1 of the sheet; data row r is
    // therefore found at r + 2.
    ASSERT_EQ(sheet.rowCount(), 8);  // 3, 7, 12 and 996 to 1000
    const QStringList headers = {"序号", "第1位", "第2位", "第3位", "大数个数"};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(sheet.cell(1, c).toString(), headers[c - 1]);
    const std::set<int> rows = rowsIn("zuhe");
    const std::vector<int> in(rows.begin(), rows.end());
    for (int r = 0; r < 8; ++r) {
        const auto& d = digits[in[size_t(r)]];
        // The first column is a running number from 1 to 8, not the idx of the combination.
        EXPECT_EQ(sheet.cell(r + 2, 1).toInt(), r + 1);
        for (int p = 0; p < 3; ++p) EXPECT_EQ(sheet.cell(r + 2, p + 2).toInt(), d[size_t(p)]);
        EXPECT_EQ(sheet.cell(r + 2, 5).toInt(), (d[0] > 4) + (d[1] > 4) + (d[2] > 4));
    }
    // One header and eight data rows end at row 9.
    EXPECT_FALSE(sheet.cell(10, 1).isValid());
}

TEST_F(Export, WritesTheWorkbookInTheProgramFolderWithTheTickedColumnsAndOpensIt) {
    filterOut("zuhe", range(11, 1000));
    open();
    area->ChkBt(3).setChecked(false);  // the columns count over positions 1 and 2
    // Five ticks but four parameter columns: with the four fixed ones they fill A to H, which is
    // why I1 must be missing.
    tick({20, 6, 2, 18, 1});           // the position tick adds no column
    panel->Option42().click();
    ASSERT_TRUE(QFile::exists(workbook()));
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(workbook()));
    EXPECT_TRUE(ui.messages.empty());
    // The export works out its columns in canshu but must leave the ten rows in.
    EXPECT_EQ(countIn(), 10);  // no filter state changes
    const auto rows = remaining();
    // canshu keeps the last column's values: remainder 2 by 3 over positions 1 and 2.
    EXPECT_EQ(row(10).canshu, (digits[10][0] % 3 == 2) + (digits[10][1] % 3 == 2));
    // Stands after the checks that manage without unzip, so those still run on a machine that
    // lacks it.
    ASSERT_TRUE(haveUnzip()) << kUnzipMissing;

    EXPECT_TRUE(unzipped(workbook(), "xl/workbook.xml").contains("name=\"Sheet1\""));
    const auto cells = readWorkbook(workbook());
    const QStringList headers = {"序号",     "第1位",    "第2位",  "第3位",
                                 "大数个数", "奇数个数", "除3余0", "除3余2"};
    for (int c = 1; c <= headers.size(); ++c)
        EXPECT_EQ(cells.at(columnName(c) + "1"), headers[c - 1]);
    EXPECT_FALSE(cells.count("I1"));
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& d = rows[r];
        const QString n = QString::number(r + 2);
        // A missing cell makes at() throw, so it cannot pass as a 0.
        auto at = [&](const char* column) { return cells.at(column + n).toInt(); };
        EXPECT_EQ(at("A"), int(r) + 1);
        // Folds the three digits into one number, so one comparison covers columns B to D. They
        // hold all three positions although the third is unticked.
        EXPECT_EQ(at("B") * 100 + at("C") * 10 + at("D"), d[0] * 100 + d[1] * 10 + d[2]);
        EXPECT_EQ(at("E"), (d[0] > 4) + (d[1] > 4));
        EXPECT_EQ(at("F"), d[0] % 2 + d[1] % 2);
        EXPECT_EQ(at("G"), (d[0] % 3 == 0) + (d[1] % 3 == 0));
        EXPECT_EQ(at("H"), (d[0] % 3 == 2) + (d[1] % 3 == 2));
    }
    // Ten combinations fill rows 2 to 11.
    EXPECT_FALSE(cells.count("A12"));
}

TEST_F(Export, WithoutExportableTicksOnlyTheFixedColumnsAndCanshuIsUntouched) {
    // This role works on its own table, [zuheRead], and its workbook is named after it.
    open(WorkbenchRole::GAganRead);
    db().exec("DELETE FROM [zuheRead]");
    db().exec("INSERT INTO [zuheRead]([idx],[fig1],[fig2],[fig3],[canshu]) VALUES(1,1,2,3,77)");
    // One round without ticks and one with position ticks, which add no column; both must give the
    // same sheet.
    for (const std::vector<int>& ticks : {std::vector<int>{}, std::vector<int>{6, 7, 8}}) {
        for (int i : check1Indexes()) area->Check1(i).setChecked(false);
        for (int i : ticks) area->Check1(i).setChecked(true);
        panel->Option42_Click();
        const QString path = programPath("zuheRead.xlsx");
        ASSERT_TRUE(QFile::exists(path));
        // 77 is a marker: a page that computed a column would have overwritten it.
        EXPECT_EQ(db().scalar("SELECT [canshu] FROM [zuheRead]").toInt(), 77);
        ASSERT_TRUE(haveUnzip()) << kUnzipMissing;
        const auto cells = readWorkbook(path);
        EXPECT_EQ(cells.size(), 8u);  // A1..D1 and the one row
        EXPECT_EQ(cells.at("D2"), "3");
    }
}

TEST_F(Export, WithNoPositionTickedTheCountsAreZero) {
    // Leaves three combinations, so the data rows are 2 to 4, and the first and last are checked
    // below.
    filterOut("zuhe", range(4, 1000));
    open();
    for (int k = 1; k <= 3; ++k) area->ChkBt(k).setChecked(false);
    tick({1, 19});
    panel->Option42_Click();
    ASSERT_TRUE(haveUnzip()) << kUnzipMissing;
    const auto cells = readWorkbook(workbook());
    // The cells must hold a written 0; an empty one would have no entry and make at() throw.
    for (const char* ref : {"E2", "E4", "F2", "F4"}) EXPECT_EQ(cells.at(ref), "0") << ref;
}

// With no combination left there is nothing to export: the user is told, and the workbook of
// the last export stays as it was.
TEST_F(Export, NoCombinationLeftWritesNothingAndKeepsTheLastWorkbook) {
    open();
    tick({2});
    panel->Option42_Click();
    ASSERT_TRUE(QFile::exists(workbook()));
    // Keeps the bytes of the first export, so the later comparison notices a rewrite as well as a
    // deletion.
    const QByteArray earlier = [&] {
        QFile file(workbook());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    filterOut("zuhe", range(1, 1000));
    // Marks all rows, so that the last check can tell whether the refused export computed anything
    // before it gave up.
    db().exec("UPDATE [zuhe] SET [canshu] = 77");
    panel->Option42_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "没有剩余的号码组合，多参数列表无法导出");
    EXPECT_EQ(ui.messages[0].title, "列表显示错误");
    // The one URL comes from the first export; the refused one opens nothing.
    EXPECT_EQ(ui.openedUrls.size(), 1u);
    QFile file(workbook());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [canshu] <> 77").toInt(), 0);
}

TEST_F(Export, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
    open();
    QDir().mkpath(workbook());  // a folder stands where the file goes
    panel->Option42_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "列表显示错误");
    EXPECT_EQ(ui.messages[0].text,
              "多参数列表无法保存到文件：" + workbook() + "\n一个同名的文件夹占用了这个文件名。");
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_TRUE(QFileInfo(workbook()).isDir());
    // Looks for partly written files, named after the workbook with a further suffix.
    QDirIterator files(programDir(), {"Zuhe.xlsx.*"}, QDir::Files);
    // The text after << is evaluated only on failure, so next() is not called when the iterator
    // has no entry.
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

TEST_F(Export, AReadOnlyProgramFolderIsNamedAsTheReason) {
    open();
    const ReadOnlyPath readOnly(programDir());
    // If the folder could not be made read-only the export would simply succeed, so the test stops
    // here and says why.
    ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();
    panel->Option42_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "多参数列表无法保存到文件：" + workbook() +
                                       "\n文件或它所在的文件夹是只读的，无法写入。");
    EXPECT_FALSE(QFile::exists(workbook()));
}

TEST_F(Export, ASavedWorkbookThatNoProgramOpensIsReportedWithItsPlace) {
    open();
    // Makes the ui report that the URL could not be opened. The file is already written by then
    // and has to stay, since the message tells the user where it is.
    ui.openUrlAnswers = {false};
    panel->Option42_Click();
    EXPECT_TRUE(QFile::exists(workbook()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "列表显示错误");
    EXPECT_EQ(ui.messages[0].text,
              "您的电脑没有安装Microsoft Excel表格软件，多参数列表无法显示\n列表已保存在：" +
                  QDir::toNativeSeparators(workbook()));
}

TEST_F(Export, WriteCellOutsideAnExportDoesNothingAndItsColumnIsTheRemainingCanshu) {
    open();
    window->WriteCell("x");  // no export: nothing to write to, nothing fails
    // Values tied to idx show which rows were read: with rows 1 and 2 left the result is 2 and 4.
    db().exec("UPDATE [zuhe] SET [canshu] = [idx] * 2");
    filterOut("zuhe", range(3, 1000));
    EXPECT_EQ(remainingParameters(db(), "zuhe"), (std::vector<int>{2, 4}));
}

}  // namespace
