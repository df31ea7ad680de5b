#pragma once
// The window a dialog is opened from, so that the window manager keeps the dialog over that
// window rather than over the one that happens to own it.
#include <QObject>
#include <QPointer>
#include <Qt>

class QWidget;

// The window the user works in: the active one, or else the one most recently active that is
// still shown (a box just closed leaves no active window until the window manager gives the
// focus back). Null before any window was shown.
QWidget* openerWindow();

// Starts following which window is active; openerWindow() starts it too, but only windows
// activated after the start are remembered.
void followActiveWindows();

// While it lives, `dialog` is a child of the opener window, then of its own owner again: the
// owner keeps deciding how long the dialog lives, the opener only where it stands. An opener
// that goes while the dialog runs gives the dialog back to its owner first, which ends the
// run as cancelled, instead of deleting it.
class ShownOverOpener {
  public:
    ShownOverOpener(QWidget& dialog, QWidget* opener);
    ~ShownOverOpener();
    ShownOverOpener(const ShownOverOpener&) = delete;
    ShownOverOpener& operator=(const ShownOverOpener&) = delete;

  private:
    QPointer<QWidget> dialog_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> opener_;  // null when the dialog stays with its owner
    QMetaObject::Connection openerGoes_;
};
