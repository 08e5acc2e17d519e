#pragma once
// The one place where a text for the user becomes a modal box. Classes below the windows' pages
// report (a signal, a result or an exception) and their owner hands the text here; pages call it for
// their own messages. The box is modal and blocks its caller as the user expects of a failed command.

#include "message_kind.h"

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

void PresentMessage(const QString& text, MessageKind kind = MessageKind::Message, QWidget* parent = nullptr);
inline void ShowMessage(const QString& text, QWidget* parent = nullptr) {
    PresentMessage(text, MessageKind::Message, parent);
}
inline void ShowErrorBox(const QString& text) {
    PresentMessage(text, MessageKind::ErrorBox);
}

// The seam through which tests answer boxes: called with every box once it is set up, just before
// its own event loop runs. Returns the answerer it replaces; an empty one leaves boxes to the user.
using MessageAnswerer = std::function<void(QMessageBox& box)>;
MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer);
