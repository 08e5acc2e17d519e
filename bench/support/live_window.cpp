/*
 * Drives the real main window the way a user would, by the object names of its controls: it puts a
 * port in the list and chooses it, shows a page, turns on autocorrection and runs the event loop
 * until a deadline. Every lookup goes through control<T>, which throws when a name is missing, so
 * a renamed control stops the benchmark instead of passing unnoticed.
 */
#include "live_window.h"

#include "main_window.h"
#include "rxtx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <fstream>

namespace {

constexpr int kWideBandSensor = 1;
constexpr const char* kTargetAfr = "147";

} // namespace

void runEventLoopUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono_literals;
    // The time left is rounded up to whole milliseconds, so a deadline 0.4 ms away still waits 1
    // ms instead of returning early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= 0ms)
        return;
    // A nested loop keeps timers and the window's own work running while the caller waits. The
    // single shot quits it at the deadline.
    QEventLoop loop;
    QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void connectToPort(TForm1& form, const std::string& port) {
    auto& ports = control<QComboBox>(form, "ComComboBox1");
    ports.addItem(QString::fromStdString(port));
    const int index = ports.count() - 1;
    ports.setCurrentIndex(index);
    // Qt emits activated only on a user's choice, not on setCurrentIndex, so it is emitted here to
    // run the window's reaction to a choice. The connection is checked right after, so it must
    // finish inside that handler.
    emit ports.activated(index);
    if (!form.Link()->Connected())
        throw std::runtime_error("the window did not connect to the simulated converter on " + port);
}

void showPage(TForm1& form, const char* pageName) {
    control<QTabWidget>(form, "MainPageControl").setCurrentWidget(&control<QWidget>(form, pageName));
}

void setUpAutocorrection(TForm1& form) {
    showPage(form, "DashboardTabSheet");
    control<QComboBox>(form, "ComboBoxO2").setCurrentIndex(kWideBandSensor);
    control<QLineEdit>(form, "MaskEditO2REF").setText(kTargetAfr);
    control<QPushButton>(form, "ButtonFillLoadTableWithO2RefValue").click();
    auto& autocorrection = control<QCheckBox>(form, "CheckBoxAutocorr");
    // The box is clicked only when it is unchecked, so a box that is already on is not turned off.
    if (!autocorrection.isChecked())
        autocorrection.click();
}

bool liveRunGoingOn(TForm1& form) {
    return control<QAction>(form, "ActionStop").isEnabled() &&
           !control<QAction>(form, "ActionStart").isEnabled();
}

std::string machineLoad() {
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    // If the file cannot be read, the three strings stay empty and the result is just two spaces.
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
