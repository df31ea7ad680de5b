#include "desktop/value_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class SelectValueOnClick : public QObject {
  public:
    explicit SelectValueOnClick(QLineEdit& box) : QObject(&box), box_(box) {}

  protected:
    // The press that gives the box the keys puts the cursor where it was; the value is selected
    // once the button is released, after everything the press and a drag did.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            clicked_ = true;
        else if (event->type() == QEvent::FocusOut)
            clicked_ = false;
        else if (event->type() == QEvent::MouseButtonRelease && clicked_) {
            clicked_ = false;
            if (!box_.hasSelectedText()) box_.selectAll();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLineEdit& box_;
    bool clicked_ = false;
};

}  // namespace

void selectValueOnClick(QLineEdit& box) { box.installEventFilter(new SelectValueOnClick(box)); }
