#pragma once
// Answers the next modal dialog of an object name as a user at it would: once it is the active modal
// window, from inside its own event loop, the test's answer works its controls (and closes it). A
// dialog that never opens leaves the answer unused, which Answered() tells.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class ModalDialogAnswer {
public:
    ModalDialogAnswer(QString name, std::function<void(QWidget& dialog)> answer)
        : name(std::move(name)), answer(std::move(answer)) {
        QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [this] { Poll(); });
        poll->start(10);
    }
    ModalDialogAnswer(const ModalDialogAnswer&) = delete;
    ModalDialogAnswer& operator=(const ModalDialogAnswer&) = delete;

    bool Answered() const { return answered; }

private:
    void Poll() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != name)
            return;
        poll->stop();
        answered = true;
        answer(*dialog);
    }

    QString name;
    std::function<void(QWidget&)> answer;
    std::unique_ptr<QTimer> poll = std::make_unique<QTimer>();
    bool answered = false;
};
