/*
 * Shows prize reports from the current user's folder and deletes them. listReports reads the
 * folder into two parallel lists, the check items and ReportFiles, so a row number serves as the
 * index of its file. showReport is the one place that loads a file into the box, reached by
 * ticking, by the step buttons and after listing. Both delete commands ask first, count the files
 * that would not go, and end by telling that count.
 */
#include "output/frmyk.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "common/state.h"
#include "desktop/geometry.h"
#include "desktop/ui_service.h"
#include "output/print_text.h"
#include "output/prize_report.h"
#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {
const QString kDeleteTitle = QStringLiteral("删除清空");
}  // namespace

frmYk::frmYk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmYk"));
    setWindowTitle(QStringLiteral("盈亏报告"));
    setModal(false);
    setFixedSize(twipsRect(0, 0, 7425, 6255).size());
    buildControls();
    // Needs List1_ and RichTextBox1_, so it follows buildControls.
    Form_Load();
}

void frmYk::buildControls() {
    RichTextBox1_ = new QTextEdit(this);
    RichTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1_->setReadOnly(true);
    RichTextBox1_->setAcceptRichText(false);
    RichTextBox1_->setLineWrapMode(QTextEdit::NoWrap);
    RichTextBox1_->setGeometry(twipsRect(480, 240, 6480, 3375));
    auto* label = new QLabel(
        QStringLiteral("请在下面指定查询历史购买彩票的日期和时间(选择察看请在左边选项框内打勾)"),
        this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsRect(240, 3840, 6615, 255));
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setGeometry(twipsRect(480, 4200, 6495, 1110));
    // The signal comes for unticking as well as ticking; either shows the report of that row.
    connect(List1_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { List1_ItemCheck(List1_->row(item)); });

    struct ButtonDef {
        const char* name;
        const char* caption;
        int left;
        const char* tip;
        void (frmYk::*handler)();
    };
    const ButtonDef buttons[] = {
        {"Command1", "上一次(&P)", 480, "显示上次中奖查询产生的盈亏报告", &frmYk::Command1_Click},
        {"Command2", "下一次(&N)", 1560, "显示下次中奖查询产生的盈亏报告", &frmYk::Command2_Click},
        {"Command6", "指定删除(&D)", 2640, "关闭该窗口", &frmYk::Command6_Click},
        {"Command5", "全部删除(&R)", 3720, "关闭该窗口", &frmYk::Command5_Click},
        {"Command4", "打印(&P)", 4800, "通过打印机将该报告打印", &frmYk::Command4_Click},
        {"Command3", "关闭(&C)", 5880, "关闭该窗口", &frmYk::Command3_Click}};
    for (const ButtonDef& def : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(def.caption), this);
        button->setObjectName(QLatin1String(def.name));
        button->setToolTip(QString::fromUtf8(def.tip));
        button->setAutoDefault(false);
        button->setGeometry(twipsRect(def.left, 5520, 1095, 615));
        connect(button, &QPushButton::clicked, this, def.handler);
    }
}

void frmYk::Form_Load() { listReports(); }

void frmYk::listReports() {
    // Setting flags and check state on a listed item emits itemChanged, which would load a report
    // file for each row while the list is being filled.
    const QSignalBlocker quiet(List1_);
    List1_->clear();
    ReportFiles.clear();
    ReportCount = 0;
    ReportPos = 0;
    for (const ListedReport& report : listPrizeReports(prizeReportFolder(g.CurrentUser))) {
        // ReportCount is an int16_t: at 32767 one more increment would not fit, so further reports
        // are left unlisted.
        if (ReportCount == INT16_MAX) break;
        ReportFiles << report.path;
        auto* item = new QListWidgetItem(report.caption, List1_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        ++ReportCount;
    }
    if (ReportCount > 0) showReport(ReportCount - 1);
}

void frmYk::showReport(int index) {
    // Also catches the -1 that QListWidget::row gives for an item not in the list.
    if (index < 0 || index >= ReportFiles.size()) return;
    if (const std::optional<QStringList> lines = readGbkLines(ReportFiles[index]))
        RichTextBox1_->setPlainText(lines->join(QLatin1Char('\n')));
}

void frmYk::List1_ItemCheck(int Item) { showReport(Item); }

void frmYk::Command1_Click() {
    if (ReportPos < 1) return;
    --ReportPos;
    showReport(ReportPos);
}

void frmYk::Command2_Click() {
    // With three reports the position stops at 2; with none, 0 >= -1 holds and nothing is shown.
    if (ReportPos >= ReportCount - 1) return;
    ++ReportPos;
    showReport(ReportPos);
}

void frmYk::Command6_Click() {
    if (ui().message(
            QStringLiteral("阁下是否确定删除指定的(前面打勾的)历史盈亏纪录？删除后将永久性不可回"
                           "收的删除！"),
            kDeleteTitle, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    int kept = 0;
    // Row i still matches ReportFiles[i] here because the list is not touched until the loop is
    // over. Only ticked files are tried, by short-circuit, and a false result from removeFile
    // counts as kept.
    for (int i = 0; i < List1_->count(); ++i)
        if (List1_->item(i)->checkState() == Qt::Checked && !removeFile(ReportFiles[i])) ++kept;
    // Listed afresh from the folder before the message, so files that stayed are already back in
    // view, unticked.
    listReports();
    reportKept(kept);
}

// Reports that could not be deleted are said, never passed over.
void frmYk::reportKept(int kept) {
    if (kept > 0)
        ui().message(QStringLiteral("有 %1 个盈亏纪录无法删除，它们仍然保留。").arg(kept),
                     kDeleteTitle, MsgIcon::Warning);
}

void frmYk::Command5_Click() {
    if (ui().message(
            QStringLiteral("阁下是否确定删除以前所有的历史盈亏纪录？删除后将永久性不可回收的删除"
                           "！"),
            kDeleteTitle, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    RichTextBox1_->clear();
    // A setting that cannot be written is only reported; the deletion below goes ahead.
    if (!settings().set(g.CurrentUser, QStringLiteral("Money"), QStringLiteral("Default"),
                        QStringLiteral("0")))
        ui().message(QStringLiteral("设置文件无法写入，盈亏设置没有保存。"), kDeleteTitle,
                     MsgIcon::Warning);
    {
        const QSignalBlocker quiet(List1_);
        List1_->clear();
    }
    const int kept = deleteAllPrizeReports(prizeReportFolder(g.CurrentUser));
    // Whatever could not be deleted returns to the emptied list.
    if (kept > 0) listReports();
    reportKept(kept);
}

void frmYk::Command4_Click() { printTextBox(*RichTextBox1_); }

void frmYk::Command3_Click() { close(); }
