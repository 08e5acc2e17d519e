#pragma once
// Driving the configurator's real main window through a live run on the simulated converter, as a user
// does it, for the benchmarks that hold such a run: controls found by name, the port chosen, a page
// shown, autocorrection switched on, and the event loop run as the program's own.

#include <QObject>

#include <chrono>
#include <stdexcept>
#include <string>

class TForm1;

template <class T> T& control(QObject& root, const char* name) {
    T* found = root.findChild<T*>(name);
    if (!found)
        throw std::runtime_error(std::string("the window has no control named ") + name);
    return *found;
}

// The main thread's event loop until the deadline.
void runEventLoopUntil(std::chrono::steady_clock::time_point deadline);

// As a user connects: the converter's terminal is put in the port list and chosen. Throws when the
// window does not connect.
void connectToPort(TForm1& form, const std::string& port);

// Brings the page of that object name to the front of the window's main page control.
void showPage(TForm1& form, const char* pageName);

// The dashboard page shown, a target grid for the wide-band sensor converter-sim wires by default,
// autocorrection on: the autocorrection finds work to do on every tick.
void setUpAutocorrection(TForm1& form);

// Stop enabled and Start disabled: a live run goes on.
bool liveRunGoingOn(TForm1& form);

// The machine's load averages over 1, 5 and 15 minutes: the benchmarks share its cores.
std::string machineLoad();
