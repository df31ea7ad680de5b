/*
 * Builds the radio buttons of the super filters and makes them act as commands on the mouse press.
 * The event filter receives the mouse events of the buttons, picks a handler by object name, and
 * the handler goes through press: mark the button, ask the questions, then either open the
 * template menu or run the filter. The dialogue leaves its answers in the window state, where both
 * the template menu and the executors find them. The order option is watched as well, but keeps
 * its normal behaviour; releasing the mouse on it offers to build the sorted key in advance.
 */
#include "workbench/filters/super_filter_panel.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <optional>

#include "desktop/busy_cursor.h"
#include "desktop/mouse_args.h"
#include "desktop/ui_service.h"
#include "storage/database.h"
#include "workbench/filters/super_filter_dialogs.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/filters/super_filter_keys.h"
#include "workbench/template_step_kind.h"
#include "workbench/workbench_window.h"

namespace {

// name becomes the object name and is also the key for the dispatch in eventFilter and the lookup
// in button(), so all three must agree.
struct FilterOption {
    const char* name;
    const char* caption;
    const char* tip;
};

// In screen order, two to a row.
const FilterOption kFilterOptions[] = {
    {"Option25(0)", "相克号过滤", ""},
    {"Option25(1)", "相生号过滤", ""},
    {"Option25(2)", "保留号过滤", ""},
    {"Option43", "组合模版同号滤", "与组号模板相同的组合将其过滤掉"},
    {"Option3", "相克号分组过滤", ""},
    {"Option4", "保留号分组过滤", ""},
    {"Option2", "历史奇偶检索滤",
     "检索指定期数内的历史号码的奇偶性，与之奇偶性相同的当前组合将被过滤掉"},
    {"Option8", "历史大小检索滤",
     "检索指定期数内的历史号码的大小性，与之大小性相同的当前组合将被过滤掉"},
    {"Option9", "历史同数检索滤",
     "检索指定期数内的历史号码，与之出现的号码相同的当前组合将被过滤掉"},
    {"Option6", "历史同 3号过滤", "在指定期数内检索历史号码的基本号，每组有3个号码与之相同则滤掉"},
    {"Option7", "历史同 2号过滤", "在指定期数内检索历史号码的基本号，每组有2个号码与之相同则滤掉"},
};

constexpr TwipsRect kFrame{11220, 2640, 4080, 3300};
// Slot 3 is column 1 of row 1: left 120 + 1960 = 2080, top 300 + 480 = 780. Eleven buttons need
// six rows, and the last ends at 300 + 5 x 480 + 360 = 3060, inside the frame.
constexpr int kLeft = 120, kTop = 300, kColumnPitch = 1960, kRowPitch = 480;
constexpr int kOptionWidth = 1900, kOptionHeight = 360;

// A button that has run shows it in blue for the life of the window.
void markBlue(QRadioButton& button) {
    QPalette palette = button.palette();
    // Both groups are set so that the text stays blue when the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, QColor(0, 0, 255));
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 255));
    }
    button.setPalette(palette);
}

}  // namespace

// The order option may not exist yet at this point; loadBeforeTable looks for it a second time.
SuperFilterPanel::SuperFilterPanel(GAgan& window, QWidget& place) : window_(window) {
    buildButtons(place);
    hookOrderOption();
}

void SuperFilterPanel::buildButtons(QWidget& place) {
    auto* frame = new QGroupBox(QStringLiteral("超级过滤"), &place);
    frame->setObjectName(QStringLiteral("SuperFilterFrame"));
    window_.placeControl(*frame, kFrame);
    // Counts the buttons created, not the table rows, so leaving out Option43 closes the gap and
    // the later buttons move up one place.
    int slot = 0;
    for (const FilterOption& design : kFilterOptions) {
        const QString name = QString::fromUtf8(design.name);
        // The template window has no template match.
        if (name == QLatin1String("Option43") && !window_.info().hasOption43) continue;
        // The frame owns the button and place owns the frame; buttons_ only points to them.
        auto* button = new QRadioButton(QString::fromUtf8(design.caption), frame);
        button->setObjectName(name);
        button->setToolTip(QString::fromUtf8(design.tip));
        setTwipsGeometry(*button, {kLeft + kColumnPitch * (slot % 2), kTop + kRowPitch * (slot / 2),
                                   kOptionWidth, kOptionHeight});
        button->installEventFilter(this);
        buttons_[name] = button;
        ++slot;
    }
}

void SuperFilterPanel::loadBeforeTable() { hookOrderOption(); }

void SuperFilterPanel::hookOrderOption() {
    // Once found, the option is not searched for again, so calling this repeatedly is harmless.
    if (orderOption_) return;
    orderOption_ = window_.findChild<QRadioButton*>(QStringLiteral("Option1(3)"));
    if (orderOption_) orderOption_->installEventFilter(this);
}

QRadioButton* SuperFilterPanel::button(const QString& name) const {
    const auto found = buttons_.find(name);
    // Null for a button that was left out, such as Option43 in a window without the template
    // match.
    return found == buttons_.end() ? nullptr : found->second;
}

void SuperFilterPanel::press(const QString& name, int16_t Button, int16_t kind,
                             const std::function<bool()>& ask, const std::function<void()>& run) {
    // Marked before the questions, so a button whose dialogue is cancelled is blue too.
    if (QRadioButton* pressed = button(name)) markBlue(*pressed);
    // A false answer stops both ways on: no template menu and no run.
    if (ask && !ask()) return;
    // Button 2 takes the same questions but opens the template menu for this step kind instead of
    // filtering. The other buttons run the filter.
    if (Button == 2) {
        window_.popUpTemplateMenu(kind);
        return;
    }
    run();
}

void SuperFilterPanel::pressHistory(const QString& name, int16_t Button, int16_t kind,
                                    bool offerCancel, const std::function<void()>& run) {
    // Capturing by reference is fine here because press calls the question before it returns.
    press(
        name, Button, kind, [&] { return askHistoryCount(window_.state(), offerCancel); }, run);
}

void SuperFilterPanel::Option25_MouseDown(int16_t Index, int16_t Button, int16_t, float, float) {
    press(
        QStringLiteral("Option25(%1)").arg(Index), Button, int16_t(StepRestrainNumbers + Index),
        [&] { return askNumberFilter(window_.state()); }, [&] { window_.Option25up(Index); });
}

void SuperFilterPanel::Option3_MouseDown(int16_t Button, int16_t, float, float) {
    press(
        QStringLiteral("Option3"), Button, StepRestrainGroups,
        [&] { return askGroupFilter(window_.state(), false); }, [&] { window_.Option3up(); });
}

void SuperFilterPanel::Option4_MouseDown(int16_t Button, int16_t, float, float) {
    press(
        QStringLiteral("Option4"), Button, StepKeepGroups,
        [&] { return askGroupFilter(window_.state(), true); }, [&] { window_.Option4up(); });
}

void SuperFilterPanel::Option43_MouseDown(int16_t Button, int16_t, float, float) {
    // No question and no blue mark.
    if (Button == 2) {
        // The step is offered to the template without any dialogue, since the template match takes
        // no count or entries.
        window_.popUpTemplateMenu(StepTemplateSame);
        return;
    }
    window_.Option43up();
}

void SuperFilterPanel::Option2_MouseDown(int16_t Button, int16_t, float, float) {
    pressHistory(QStringLiteral("Option2"), Button, StepHistoryOddEven, false,
                 [&] { window_.Option2up(); });
}

void SuperFilterPanel::Option8_MouseDown(int16_t Button, int16_t, float, float) {
    pressHistory(QStringLiteral("Option8"), Button, StepHistoryBigSmall, false,
                 [&] { window_.Option8up(); });
}

void SuperFilterPanel::Option9_MouseDown(int16_t Button, int16_t, float, float) {
    // This filter has no method on the window, so the free function is called; it reports its own
    // failure like the others.
    pressHistory(QStringLiteral("Option9"), Button, StepHistorySameDigits, false,
                 [&] { HistorySameDigitsFilter(window_); });
}

void SuperFilterPanel::Option6_MouseDown(int16_t Button, int16_t, float, float) {
    // true adds Cancel to the refusal messages, so the user can leave without returning to the
    // input box. Option7 does the same, while Option2, Option8 and Option9 pass false.
    pressHistory(QStringLiteral("Option6"), Button, StepHistorySame3, true,
                 [&] { window_.Option6up(); });
}

void SuperFilterPanel::Option7_MouseDown(int16_t Button, int16_t, float, float) {
    pressHistory(QStringLiteral("Option7"), Button, StepHistorySame2, true,
                 [&] { window_.Option7up(); });
}

void SuperFilterPanel::Option1_MouseUp(int16_t Index, int16_t, int16_t, float, float) {
    // "保留"/"排除" keep ParamFilterMode through the condition area; "是" does nothing here.
    WorkbenchRoleState& state = window_.state();
    // With the key already built there is nothing to wait for, so no question is asked.
    if (Index != 3 || state.SortedDigitsReady) return;
    const QString question = QStringLiteral(
        "选择该选项后，相生相克过滤所选择的号码将不根据先后顺序对应组合结果，而是组合结果任意位出现"
        "满足相应生克或者过滤号码条件的都将被滤掉。该过程需要排序检索，可能需要比较长的时间，请继续"
        "？");
    // Declining skips only the building. The option is not reset here, and the next run in any
    // order builds the key itself.
    if (ui().message(question, QStringLiteral("是否选定"), MsgIcon::None, MsgButtons::OkCancel) !=
        MsgResult::Ok)
        return;
    // Kept until the block ends so that the message is shown under the normal cursor.
    std::optional<DbError> failure;
    {
        BusyCursor busy;
        try {
            buildSortedDigits(window_.db(), window_.tableName());
            // Follows the build, so a failed statement cannot leave the flag set for a key that
            // was not written.
            state.SortedDigitsReady = true;
        } catch (const DbError& error) {
            failure = error;  // the key stays unbuilt; the first order-free run builds it
        }
    }
    if (failure) GAgan::reportFailure(*failure);
}

bool SuperFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Other events, such as painting and hovering, go on to the button unchanged.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int16_t Button = buttonNumber(mouse->button());
    const int16_t Shift = shiftNumber(mouse->modifiers());
    const auto X = float(mouse->position().x()), Y = float(mouse->position().y());
    // Tested before the general case because the order option is a radio button too. Its events
    // are passed on so that it still switches as usual.
    if (watched == orderOption_) {
        if (type == QEvent::MouseButtonRelease) Option1_MouseUp(3, Button, Shift, X, Y);
        return QObject::eventFilter(watched, event);
    }
    auto* pressed = qobject_cast<QRadioButton*>(watched);
    // A mouse button without a number of its own, reported as 0, triggers nothing and is left to
    // Qt.
    if (!pressed || Button == 0) return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonRelease) return true;  // the press did the work
    // The buttons act as commands on the press; the dialogues that follow take the mouse,
    // so the button never sees a press it would wait to complete.
    pressed->setChecked(true);
    const QString name = pressed->objectName();
    // "Option25(" is nine characters long, so position 9 holds the index: "Option25(1)" gives 1.
    // Reading a single character is enough for indexes 0 to 2.
    if (name.startsWith(QLatin1String("Option25(")))
        Option25_MouseDown(int16_t(name.mid(9, 1).toInt()), Button, Shift, X, Y);
    else if (name == QLatin1String("Option3"))
        Option3_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option4"))
        Option4_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option43"))
        Option43_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option2"))
        Option2_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option8"))
        Option8_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option9"))
        Option9_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option6"))
        Option6_MouseDown(Button, Shift, X, Y);
    else if (name == QLatin1String("Option7"))
        Option7_MouseDown(Button, Shift, X, Y);
    // The press is consumed, which is why the code above has to check the button itself.
    return true;
}

// Both registrations are needed: the first creates the panel for a window, the second fills the
// method slots that its handlers call, such as Option25up and Option3up.
void registerSuperFilters() {
    registerWorkbenchPanel(WorkbenchPlace::SuperFilters, [](GAgan& window, QWidget& place) {
        return std::make_unique<SuperFilterPanel>(window, place);
    });
    registerSuperFilterMethods();
}
