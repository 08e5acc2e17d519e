#pragma once
// Runs work on long drives off the GUI thread, one job at a time: a request made while a job runs waits
// for it and replaces any other waiting request, and what a job hands back for the GUI thread is
// dropped when a newer request has overtaken it. The thread is joined before the runner goes.

#include <QObject>

#include <functional>
#include <optional>
#include <thread>

class TLatestJob : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread; what it returns runs on the GUI thread once it is done.
    using Job = std::function<std::function<void()>()>;

    explicit TLatestJob(QObject* owner);
    ~TLatestJob() override;

    void Start(Job job);
    // Whether a requested job has not handed back yet.
    bool Busy() const { return running || waiting.has_value(); }
    // Runs the event loop's calls for this runner until nothing is left to hand back.
    void Wait();

private:
    void run(Job job);
    void done(const std::function<void()>& handBack);

    std::thread thread;
    bool running = false;
    std::optional<Job> waiting;
};
