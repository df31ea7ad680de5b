#pragma once
// Key filters of entry boxes: each typed character is offered to a test by its character
// code (8 for Backspace, 13 for Enter, ...); a refused key does not enter the box and the
// system beep sounds. Keys without a character (arrows, Delete) always pass.
#include <QObject>
#include <functional>

class QWidget;

class KeyAsciiFilter : public QObject {
    Q_OBJECT
  public:
    using Test = std::function<bool(int keyAscii)>;
    KeyAsciiFilter(Test accepts, QObject* parent);
    // Installs a filter on the box; the box owns it.
    static void install(QWidget& box, Test accepts);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Test accepts_;
};

// The page box: digits and Backspace.
bool isDigitOrBackspace(int keyAscii);
