#pragma once
// The start of a benchmark program that runs the main window headless: the offscreen platform unless
// another is set, per-user folders of this run only (the window reads and writes its settings there),
// the application with the configurator's identity, Google Benchmark's options, and the shown window.
// registerBenchmarks registers the cases on the window; it returns false when the window lacks what
// they need, and the program then ends with 1.

#include "headless_application.h"
#include "main_window.h"
#include "program_identity.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

inline int RunWindowBenchmarks(int argc, char** argv,
                               const std::function<bool(TForm1&)>& registerBenchmarks) {
    useOffscreenPlatformUnlessSet();
    const TemporaryUserFolders userFolders;
    if (!userFolders.isValid())
        return 1;
    QApplication app(argc, argv);
    useProgramIdentity(kConfiguratorName);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    TForm1 form;
    form.show();
    if (!registerBenchmarks(form))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
