/*
 * Builds a modal QMessageBox for a text, titled with the application's display name. Error boxes
 * get a Critical icon and the name ErrorBox; other boxes get no icon and the name ShowMessage. A
 * process-wide answerer, swapped by SetMessageAnswerer, sees each box after setup and before exec.
 */
#include "message_presenter.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {
MessageAnswerer& Answerer() {
    static MessageAnswerer answerer;
    return answerer;
}
} // namespace

void PresentMessage(const QString& text, MessageKind kind, QWidget* parent) {
    // activeWindow may itself return null, which leaves the box without a parent.
    if (!parent)
        parent = QApplication::activeWindow();
    const bool error = kind == MessageKind::ErrorBox;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    text, QMessageBox::Ok, parent);
    box.setObjectName(error ? "ErrorBox" : "ShowMessage");
    if (Answerer())
        Answerer()(box);
    box.exec();
}

MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer) {
    return std::exchange(Answerer(), std::move(answerer));
}
