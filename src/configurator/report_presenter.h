#pragma once
// The one wiring from what the objects below the pages report to the boxes that show it, with the
// report's exact text. Reports come from the GUI thread, so the connection is direct: the box opens
// and runs its event loop inside the emit, while the command that failed waits, as the user expects.

#include "message_presenter.h"

#include <QObject>
#include <QString>

// Any QObject with the signal Reported(const QString& text, MessageKind kind).
template <class Reporter> void presentReports(Reporter& reporter) {
    QObject::connect(&reporter, &Reporter::Reported, &reporter,
                     [](const QString& text, MessageKind kind) { PresentMessage(text, kind); });
}
