#pragma once
// Answers every message box with OK and keeps what it said, in order, so a test never hangs on a box
// and can check exactly what the user was shown. While it lives it is the message presenter's
// answerer (the one it replaced comes back when it goes), and it gives each box a timer that runs
// inside the box's own event loop. A box is seen once it is the active modal window (another box or
// the progress window over it goes first) and answered at the earliest one poll period later, so
// work queued while it is open (as the live reader queues its hand-offs) runs inside its event loop
// first. The recorder must live on the GUI thread, longer than any box it answers.

#include "message_presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

class MessageBoxRecorder {
public:
    struct Box {
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxRecorder() : previous(SetMessageAnswerer([this](QMessageBox& box) { Watch(box); })) {}
    ~MessageBoxRecorder() { SetMessageAnswerer(std::move(previous)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Box>& Boxes() const { return boxes; }
    QStringList Texts() const {
        QStringList texts;
        for (const Box& box : boxes)
            texts << box.text;
        return texts;
    }
    void Clear() { boxes.clear(); }

    // Each box stays open at least this long, as a user reading it would keep it.
    void HoldOpen(std::chrono::milliseconds hold) { holdOpen = hold; }
    // Run once per box: when it is seen open, and just before it is answered.
    std::function<void(const QString& text)> OnOpen;
    std::function<void(const QString& text)> OnAnswer;

private:
    static constexpr std::chrono::milliseconds kPollPeriod{10};

    // Called just before the box's event loop runs; the first look comes as soon as it does.
    void Watch(QMessageBox& box) {
        auto* poll = new QTimer(&box);
        QObject::connect(poll, &QTimer::timeout, &box, [this, &box, poll, since = QElapsedTimer()]() mutable {
            if (poll->interval() != kPollPeriod.count())
                poll->setInterval(kPollPeriod);
            Poll(box, *poll, since);
        });
        poll->start(0);
    }

    void Poll(QMessageBox& box, QTimer& poll, QElapsedTimer& since) {
        if (QApplication::activeModalWidget() != &box)
            return;
        if (!since.isValid()) {
            since.start();
            boxes.push_back({box.text(), box.icon()});
            Run(OnOpen, box.text());
            return;
        }
        if (since.elapsed() < holdOpen.count())
            return;
        Run(OnAnswer, box.text());
        poll.stop();
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->click();
        else
            box.reject();
    }

    // A callback may replace itself while it runs.
    static void Run(std::function<void(const QString&)> callback, const QString& text) {
        if (callback)
            callback(text);
    }

    MessageAnswerer previous;
    std::chrono::milliseconds holdOpen{0};
    std::vector<Box> boxes;
};
