#include "link_report_presenter.h"

#include "log.h"
#include "message_presenter.h"
#include "rxtx.h"

void PresentLinkReports(TRXTX& link) {
    QObject::connect(&link, &TRXTX::Reported, &link, [](const QString& text, TRXTX::ReportKind kind) {
        if (kind == TRXTX::ReportKind::ErrorBox)
            ShowErrorBox(text);
        else
            ShowMessage(text);
    });
}

void PresentLogReports(Log& log) {
    // Direct: the box opens inside the emit, before the run goes on.
    QObject::connect(
        &log, &Log::Reported, &log, [](const QString& text, MessageKind kind) { PresentMessage(text, kind); },
        Qt::DirectConnection);
}
