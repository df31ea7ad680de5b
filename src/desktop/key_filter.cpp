/*
 * Translates key presses into character codes and lets a test given by the caller accept or refuse
 * them before the box sees them.
 */
#include "desktop/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

#include "desktop/ui_service.h"

KeyAsciiFilter::KeyAsciiFilter(Test accepts, QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)) {}

// The filter is a child of the box, so it lives exactly as long as the box needs it.
void KeyAsciiFilter::install(QWidget& box, Test accepts) {
    box.installEventFilter(new KeyAsciiFilter(std::move(accepts), &box));
}

bool KeyAsciiFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int keyAscii = 0;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        keyAscii = 0;  // moves the focus; never offered to the box
    else if (key->key() == Qt::Key_Backspace)
        keyAscii = 8;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (key->key() == Qt::Key_Escape)
        keyAscii = 27;
    else if (!key->text().isEmpty() && key->text().at(0) != QChar(0x7f))
        keyAscii = key->text().at(0).unicode();
    // Code 0 stands for a key without a character and passes before the test is called, so a test
    // never has to handle 0.
    if (keyAscii == 0 || accepts_(keyAscii)) return false;
    ui().beep();
    // Returning true stops the event here, so the box never receives the key.
    return true;
}

bool isDigitOrBackspace(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8;
}
