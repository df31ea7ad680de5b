/*
 * Builds the preview dialog in its constructor and then loads the current user's print file into
 * the text box, which the print, font and copy actions work on from there. The file is read only
 * in Form_Load, and the box stays editable, so what is copied can differ from the file; nothing
 * here writes it back. Right clicks reach the pop-up menu by way of an event filter on the box's
 * viewport.
 */
#include "output/frmprint.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

#include "common/state.h"
#include "desktop/geometry.h"
#include "desktop/ui_service.h"
#include "output/print_list.h"
#include "output/print_text.h"
#include "storage/gbk_text.h"

frmPrint::frmPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(
        QStringLiteral("打印预览（可以用鼠标反键复制并粘贴到Word等文字处理软件中排版）"));
    setFixedSize(twipsRect(0, 0, 11880, 8595).size());

    RichTextBox1_ = new QTextEdit(this);
    RichTextBox1_->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1_->setAcceptRichText(false);
    RichTextBox1_->setLineWrapMode(QTextEdit::NoWrap);
    RichTextBox1_->setToolTip(QStringLiteral("可以用鼠标反键复制并粘贴到Word等文字处理软件中排版"));
    RichTextBox1_->setGeometry(twipsRect(120, 120, 11655, 7815));
    applyFontToTextBox(*RichTextBox1_, QFont(QStringLiteral("宋体"), 9));
    // The box's own menu would hide ours; the right button's release pops up mnuContl.
    RichTextBox1_->setContextMenuPolicy(Qt::PreventContextMenu);
    // QTextEdit gets its mouse events through the viewport, so a filter on the box itself would
    // miss the release.
    RichTextBox1_->viewport()->installEventFilter(this);

    struct ButtonDef {
        const char* name;
        const char* caption;
        int left;
        void (frmPrint::*handler)();
    };
    for (const ButtonDef& def :
         {ButtonDef{"Command3", "字体(&F)", 5880, &frmPrint::Command3_Click},
          ButtonDef{"Command1", "打印(&P)", 8040, &frmPrint::Command1_Click},
          ButtonDef{"Command2", "返回(&R)", 10200, &frmPrint::Command2_Click}}) {
        auto* button = new QPushButton(QString::fromUtf8(def.caption), this);
        button->setObjectName(QLatin1String(def.name));
        // With automatic default on, Return in the dialog could press one of these buttons.
        button->setAutoDefault(false);
        button->setGeometry(twipsRect(def.left, 8040, 1455, 495));
        connect(button, &QPushButton::clicked, this, def.handler);
    }

    mnuContl_ = new QMenu(QStringLiteral("操作"), this);
    mnuContl_->setObjectName(QStringLiteral("mnuContl"));
    QAction* copy = mnuContl_->addAction(QStringLiteral("复制(&C)"));
    copy->setObjectName(QStringLiteral("mnuCopy"));
    connect(copy, &QAction::triggered, this, &frmPrint::mnuCopy_Click);

    // Last, because it writes into the box made above.
    Form_Load();
}

void frmPrint::Form_Load() {
    // A print file that cannot be read leaves the box empty.
    const std::optional<QStringList> lines = readGbkLines(printFilePath(g.CurrentUser));
    RichTextBox1_->setPlainText(lines ? lines->join(QLatin1Char('\n')) : QString());
}

void frmPrint::Command1_Click() { printTextBox(*RichTextBox1_); }

void frmPrint::Command2_Click() { reject(); }

void frmPrint::Command3_Click() {
    // An empty result leaves the box's font alone.
    if (const std::optional<QFont> font = ui().chooseFont(RichTextBox1_->font()))
        applyFontToTextBox(*RichTextBox1_, *font);
}

void frmPrint::mnuCopy_Click() {
    // The whole text, whatever is selected.
    QGuiApplication::clipboard()->setText(RichTextBox1_->toPlainText());
}

void frmPrint::RichTextBox1_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) ui().popup(*mnuContl_, globalPos);
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichTextBox1_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        RichTextBox1_MouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    // The release is looked at, not consumed: the base class lets it through, so the text box
    // still ends its own mouse selection.
    return QDialog::eventFilter(watched, event);
}

void applyFontToTextBox(QTextEdit& box, const QFont& font) {
    // Both fonts are set: the widget's is the one Command3_Click hands to the chooser next time,
    // the document's is the one unformatted text is laid out in.
    box.setFont(font);
    box.document()->setDefaultFont(font);
}
