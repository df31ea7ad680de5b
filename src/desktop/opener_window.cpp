/*
 * Keeps an application-wide event filter that lists windows as they are activated, so that a
 * dialog can stand over the one the user works in. openerWindow() starts the filter on demand and
 * falls back on its list when Qt reports no visible active window. ShownOverOpener lends a dialog
 * to such a window and hands it back when destroyed, or earlier if the opener goes first.
 */
#include "desktop/opener_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// Remembers the windows in the order they were last activated.
class ActivationHistory final : public QObject {
  public:
    explicit ActivationHistory(QObject* parent) : QObject(parent) {}

    QWidget* lastShown() const {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (*it && (*it)->isVisible()) return *it;
        return nullptr;
    }

    void remember(QWidget* window) {
        // Drops deleted windows and this one's older entry, so a window is listed once: A, B, then
        // A again leaves B, A.
        std::erase_if(windows_, [window](const QPointer<QWidget>& w) { return !w || w == window; });
        windows_.emplace_back(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) remember(widget);
        }
        return false;
    }

  private:
    std::vector<QPointer<QWidget>> windows_;
};

QPointer<ActivationHistory>& history() {
    // Turns null when the application deletes the history, so the next call can install a new one.
    static QPointer<ActivationHistory> installed;
    return installed;
}

bool owns(const QWidget& owner, const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == &owner) return true;
    return false;
}

}  // namespace

void followActiveWindows() {
    if (history() || !qApp) return;
    history() = new ActivationHistory(qApp);  // goes with the application
    qApp->installEventFilter(history());
    if (QWidget* active = QApplication::activeWindow()) history()->remember(active);
}

QWidget* openerWindow() {
    followActiveWindows();
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) return active;
    return history() ? history()->lastShown() : nullptr;
}

ShownOverOpener::ShownOverOpener(QWidget& dialog, QWidget* opener)
    : dialog_(&dialog), owner_(dialog.parentWidget()) {
    // A shown dialog stays where it is; a window the dialog owns cannot become its parent.
    if (!opener || opener == owner_ || dialog.isVisible() || owns(dialog, opener)) return;
    opener_ = opener;
    // The flags are passed on because setParent() without them would turn the dialog into an
    // embedded widget.
    dialog.setParent(opener, dialog.windowFlags());
    // A window tells it is destroyed before it deletes its children.
    openerGoes_ =
        QObject::connect(opener, &QObject::destroyed, &dialog, [dialog = dialog_, owner = owner_] {
            if (dialog) dialog->setParent(owner, dialog->windowFlags());
        });
}

ShownOverOpener::~ShownOverOpener() {
    QObject::disconnect(openerGoes_);
    // A dialog already given back, or moved to another parent meanwhile, is left alone.
    if (!opener_ || !dialog_ || dialog_->parentWidget() != opener_) return;
    dialog_->setParent(owner_, dialog_->windowFlags());
}
