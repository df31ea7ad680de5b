#pragma once
// Looks at a modal dialog of the real dialog service as the user meets it: once shown.
#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `look` on the next modal dialog of type D once it is shown; `look` closes it.
template <class D>
void whenShown(std::function<void(D&)> look) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        look(*dialog);
    });
    timer->start();
}
