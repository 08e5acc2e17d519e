/*
 * Times every event delivered on the main thread with that thread's processor clock and files it
 * under a name made from the receiver and the event type. notify keeps a running total of nested
 * time, which it saves, zeroes and restores around each delivery, so that each name gets only its
 * own time. OverheadPerEvent estimates what the naming and clock readings add to a delivery, and
 * profileDifference turns two cumulative totals into the totals of one interval.
 */
#include "event_profile.h"

#include <QEvent>
#include <QMetaEnum>
#include <QWidget>

#include <ctime>
#include <sys/resource.h>

// Whichever thread constructs the application is the thread whose deliveries are counted.
ProfiledApplication::ProfiledApplication(int& argc, char** argv)
    : QApplication(argc, argv), mainThread(std::this_thread::get_id()) {}

std::chrono::nanoseconds ProfiledApplication::ThreadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds ProfiledApplication::ProcessCpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // getrusage gives user and system time separately, in microseconds; their sum is the process's
    // time.
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

std::chrono::nanoseconds ProfiledApplication::OverheadPerEvent() {
    // What notify adds around a delivery: the name and two readings of the thread's clock.
    QObject object;
    object.setObjectName("probe");
    QEvent event(QEvent::MetaCall);
    constexpr int rounds = 20000;
    const std::chrono::nanoseconds start = ThreadCpuTime();
    // volatile keeps the names from being optimised away; otherwise the loop would time little
    // more than the clock readings.
    volatile std::size_t length = 0;
    for (int i = 0; i < rounds; ++i) {
        length = length + Name(&object, &event).size();
        (void)ThreadCpuTime();
    }
    return (ThreadCpuTime() - start) / rounds;
}

std::string ProfiledApplication::Name(const QObject* receiver, const QEvent* event) const {
    // tickTimer becomes null once its timer is destroyed, so after that no receiver matches it.
    if (event->type() == QEvent::Timer && receiver == tickTimer.data())
        return "live tick (dashboard message, live point, autocorrection step)";
    // valueToKey returns null for a type with no key, for example a custom event type; then its
    // number is used instead.
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    QString name = QString::fromLatin1(receiver->metaObject()->className());
    // Paints by widget, so that each gauge and read-out shows; other objects by class.
    if (receiver->isWidgetType() && !receiver->objectName().isEmpty())
        name += QLatin1Char(' ') + receiver->objectName();
    name += QLatin1Char(' ') + (type ? QString::fromLatin1(type) : QString::number(int(event->type())));
    return name.toStdString();
}

bool ProfiledApplication::notify(QObject* receiver, QEvent* event) {
    // Deliveries on other threads pass through uncounted, so nested and totals are only ever
    // touched by the main thread.
    if (std::this_thread::get_id() != mainThread)
        return QApplication::notify(receiver, event);
    // Named before the delivery, as the receiver may be gone after it, and outside the time counted.
    std::string name = Name(receiver, event);
    // Example: an outer delivery of 5 ms holds an inner one of 2 ms. The inner one files 2 ms and
    // leaves nested at 2; the outer one files 5 - 2 = 3 ms and then hands its own caller a nested
    // time of that caller's saved value plus 5.
    const std::chrono::nanoseconds outerNested = nested;
    nested = {};
    const std::chrono::nanoseconds start = ThreadCpuTime();
    const bool handled = QApplication::notify(receiver, event);
    const std::chrono::nanoseconds whole = ThreadCpuTime() - start;
    Entry& entry = totals[name];
    entry.own += whole - nested;
    ++entry.count;
    nested = outerNested + whole;
    return handled;
}

ProfiledApplication::Profile profileDifference(const ProfiledApplication::Profile& later,
                                               const ProfiledApplication::Profile& earlier) {
    ProfiledApplication::Profile difference;
    for (const auto& [name, entry] : later) {
        ProfiledApplication::Entry d = entry;
        if (const auto before = earlier.find(name); before != earlier.end()) {
            d.own -= before->second.own;
            d.count -= before->second.count;
        }
        // Names with no delivery in the interval are left out; a name absent from earlier is kept
        // whole.
        if (d.count > 0)
            difference[name] = d;
    }
    return difference;
}
