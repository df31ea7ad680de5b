#include "desktop/value_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class SelectValueOnClick : public QObject {
  public:
    explicit SelectValueOnClick(QLineEdit& box) : QObject(&box), box_(box) {}

  protected:
    // The press puts the cursor where it was; the value is selected once the button is
    // released, after everything the press and a drag did.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusOut:
                // A pop-up menu gives the keys back as it closes: nothing else happened.
                if (reasonOf(event) != Qt::PopupFocusReason) untouched_ = true;
                break;
            case QEvent::FocusIn:
                // Tab and a shortcut select the value themselves: the player chose the box.
                if (reasonOf(event) == Qt::TabFocusReason ||
                    reasonOf(event) == Qt::BacktabFocusReason ||
                    reasonOf(event) == Qt::ShortcutFocusReason)
                    untouched_ = false;
                break;
            case QEvent::KeyPress:
                untouched_ = false;
                break;
            case QEvent::MouseButtonRelease:
                if (untouched_ && !box_.hasSelectedText()) box_.selectAll();
                untouched_ = false;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static Qt::FocusReason reasonOf(QEvent* event) {
        return static_cast<QFocusEvent*>(event)->reason();
    }

    QLineEdit& box_;
    // Whether the player has neither clicked nor typed in the box since it last lost the keys:
    // its window coming back, a dialog closing or the program itself may have given them back
    // meanwhile, and the next click still selects.
    bool untouched_ = true;
};

}  // namespace

void selectValueOnClick(QLineEdit& box) { box.installEventFilter(new SelectValueOnClick(box)); }
