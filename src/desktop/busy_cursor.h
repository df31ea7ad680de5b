#pragma once
// The hourglass while a long action runs; the default pointer again when it ends,
// however it ends.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

// Over the whole program.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Over one window, as its own pointer.
class WindowBusyCursor {
  public:
    explicit WindowBusyCursor(QWidget* window) : window_(window) {
        window_->setCursor(Qt::WaitCursor);
    }
    ~WindowBusyCursor() {
        if (window_) window_->unsetCursor();
    }
    WindowBusyCursor(const WindowBusyCursor&) = delete;
    WindowBusyCursor& operator=(const WindowBusyCursor&) = delete;

  private:
    QPointer<QWidget> window_;
};
