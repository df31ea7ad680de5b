#include "workbench/templates/template_panel.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "desktop/designed_controls.h"
#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/templates/step_kind_table.h"
#include "workbench/templates/template_replay.h"
#include "workbench/templates/template_step_viewer.h"
#include "workbench/templates/template_steps.h"
#include "workbench/workbench_window.h"

namespace {

// The frame's captions and buttons are laid out for the designed type size.
constexpr double kTemplateFontPoints = 9;

// A frame whose caption breaks into lines when it is wider than the frame, with the border
// below the caption: the tip in the viewer frame's caption is longer than the column is wide.
class CaptionFrame : public QGroupBox, public PaintsOwnCaption {
  public:
    using QGroupBox::QGroupBox;
    CaptionLayout captionLayout() const override {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // Where the style puts a one-line caption; the wrapped caption starts there.
        const QRect line =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        return {title(), font(),
                QRect(line.left(), line.top(), width() - 2 * line.left(), height()), kCaptionFlags};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const CaptionLayout caption = captionLayout();
        const QRect drawn = fontMetrics().boundingRect(caption.area, caption.flags, caption.text);
        // The style lays the border out for one line: it moves down by the further lines.
        const int oneLine =
            fontMetrics().boundingRect(caption.area, caption.flags, title().left(1)).height();
        const int further = std::max(0, drawn.height() - oneLine);
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
        option.rect.setHeight(option.rect.height() - further);
        painter.save();
        painter.translate(0, further);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        painter.restore();
        painter.drawItemText(caption.area, caption.flags, palette(), isEnabled(), caption.text,
                             QPalette::WindowText);
    }

  private:
    static constexpr int kCaptionFlags =
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
};

// The buttons' captions are longer than a third of the column: they wrap onto two lines.
QPushButton* makeButton(GAgan& window, QWidget& place, const char* name, const QString& caption,
                        const TwipsRect& rect) {
    auto* button = new WrapButton(caption, &place);
    button->setObjectName(QString::fromLatin1(name));
    window.placeControl(*button, rect);
    return button;
}

QGroupBox* makeFrame(GAgan& window, QWidget& place, const char* name, const QString& caption,
                     const TwipsRect& rect) {
    auto* frame = new CaptionFrame(caption, &place);
    frame->setObjectName(QString::fromLatin1(name));
    window.placeControl(*frame, rect);
    return frame;
}

}  // namespace

TemplatePanel::TemplatePanel(GAgan& window, QWidget& place) : window_(window) {
    QFont font = place.font();
    font.setPointSizeF(kTemplateFontPoints);
    place.setFont(font);
    Frame7_ = makeFrame(window, place, "Frame7", QStringLiteral("过滤模板浏览"),
                        {11280, 6780, 3960, 600});
    HScroll1_ = new QScrollBar(Qt::Horizontal, Frame7_);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    window.placeControl(*HScroll1_, {11400, 7050, 3720, 255});
    HScroll1_->setRange(1, 1);
    HScroll1_->setValue(1);
    HScroll1_->setSingleStep(1);
    HScroll1_->setPageStep(1);

    Frame8_ =
        makeFrame(window, place, "Frame8",
                  QStringLiteral("模板过滤浏览（绿色按钮和超级过滤选项都可以右键添加入模板）"),
                  {11280, 7410, 3960, 1200});
    Label3_ = new QLabel(Frame8_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setWordWrap(true);
    Label3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Right below the two-line caption, as wide as the frame allows: the longest descriptions
    // (a group step of ten digits) take three full lines.
    window.placeControl(*Label3_, {11340, 7860, 3840, 690});

    Command4_ = makeButton(window, place, "Command4", QStringLiteral("过滤模板清空(&R)"),
                           {11280, 8655, 1290, 540});
    Command5_ = makeButton(window, place, "Command5", QStringLiteral("过滤模板末次删除(&D)"),
                           {12615, 8655, 1290, 540});
    Command9_ = makeButton(window, place, "Command9", QStringLiteral("过滤模板调用过滤(&B)"),
                           {13950, 8655, 1290, 540});

    connect(HScroll1_, &QScrollBar::valueChanged, this, &TemplatePanel::HScroll1_Change);
    connect(Command4_, &QPushButton::clicked, this, &TemplatePanel::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &TemplatePanel::Command5_Click);
    connect(Command9_, &QPushButton::clicked, this, &TemplatePanel::Command9_Click);
    QAction& item = window.mnuAdf();
    item.setEnabled(true);
    connect(&item, &QAction::triggered, this, &TemplatePanel::mnuAdf_Click);
}

void TemplatePanel::loadBeforeTable() {
    // The range follows the table at every opening: another window may have changed it.
    try {
        setStepRange(templateStepCount(window_.db()));
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
}

void TemplatePanel::setStepRange(int steps) {
    HScroll1_->setMaximum(std::clamp(steps, 1, int(INT16_MAX)));
}

void TemplatePanel::mnuAdf_Click() {
    try {
        setStepRange(recordTemplateStep(window_));
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
}

void TemplatePanel::deleteLastStep() {
    try {
        setStepRange(deleteLastTemplateStep(window_.db()));
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
    }
}

void TemplatePanel::Command4_Click() { deleteLastStep(); }
void TemplatePanel::Command5_Click() { deleteLastStep(); }

void TemplatePanel::Command9_Click() {
    const QString note = skippedStepsNote(replayTemplate(window_));
    if (!note.isEmpty())
        ui().message(note, QStringLiteral("过滤模板调用过滤"), MsgIcon::Information);
}

void TemplatePanel::HScroll1_Change() {
    std::optional<QSqlRecord> row;
    try {
        row = templateStepRow(window_.db(), HScroll1_->value());
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
        return;
    }
    if (!row) return;
    if (const auto description = viewTemplateStep(window_, *row)) Label3_->setText(*description);
}

void registerFilterTemplate() {
    registerWorkbenchPanel(WorkbenchPlace::TemplateFrame, [](GAgan& window, QWidget& place) {
        return std::make_unique<TemplatePanel>(window, place);
    });
}
