/*
 * Previews key presses and releases for one window through an application-wide event filter. Each
 * key goes to keyDown or keyUp only once, however many parents it propagates to.
 */
#include "key_preview.h"

#include <QApplication>
#include <QKeyEvent>

TKeyPreview::TKeyPreview(QWidget* window, Handler keyDown, Handler keyUp)
    : QObject(window), window(window), keyDown(std::move(keyDown)), keyUp(std::move(keyUp)) {
    // The filter is on the application, not the window, so it sees keys before the focused child
    // does; the destructor removes it.
    qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
    qApp->removeEventFilter(this);
}

bool TKeyPreview::IsPropagationOfLastKey(const QEvent* event, QWidget* receiver) const {
    return event == lastEvent && lastReceiver && lastReceiver != receiver &&
           receiver->isAncestorOf(lastReceiver);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != window)
        return false;
    // A parent receiving the same event after its child ignored it is skipped, so the handler runs
    // once per key.
    if (IsPropagationOfLastKey(event, receiver))
        return false;
    lastEvent = event;
    lastReceiver = receiver;
    auto& key = static_cast<QKeyEvent&>(*event);
    const Handler& handler = event->type() == QEvent::KeyPress ? keyDown : keyUp;
    return handler && handler(key);
}
