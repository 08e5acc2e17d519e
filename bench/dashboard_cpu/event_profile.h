#pragma once
// The application, adding up the main thread's processor time by what each event delivered to it ran:
// the live tick's timer, a plot's queued replot, each widget's paint, the window's update (composing
// and flushing the backing store), layouts, the reader's hand-offs. Each delivery counts only its own
// time: deliveries nested in it (the paints inside an update, a message box's loop) are counted under
// their own name.

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

class ProfiledApplication : public QApplication {
public:
    struct Entry {
        std::chrono::nanoseconds own{};
        std::int64_t count = 0;
    };
    using Profile = std::map<std::string, Entry>;

    ProfiledApplication(int& argc, char** argv);

    // Main thread: the timer whose events are named "live tick".
    void NameTicksOf(QTimer* timer) { tickTimer = timer; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Main thread: everything counted so far.
    const Profile& Totals() const { return totals; }

    // Main thread: the processor time notify spends on one delivery besides the delivery itself.
    std::chrono::nanoseconds OverheadPerEvent();

    // The processor time the calling thread has used so far.
    static std::chrono::nanoseconds ThreadCpuTime();
    // The processor time of the whole process (all its threads, user and system) so far.
    static std::chrono::nanoseconds ProcessCpuTime();

private:
    std::string Name(const QObject* receiver, const QEvent* event) const;

    std::thread::id mainThread;
    QPointer<QTimer> tickTimer;
    // Time of the deliveries nested in the one under way, to be taken off its own.
    std::chrono::nanoseconds nested{};
    Profile totals;
};

// later minus earlier, entry by entry.
ProfiledApplication::Profile profileDifference(const ProfiledApplication::Profile& later,
                                               const ProfiledApplication::Profile& earlier);
