#pragma once
// The log page's X–Y view: the mixture error against MAF, coloured by throttle, of the log store's drive
// (the last run or the loaded .log), read with the O2 sensor, filters and settings the correction from
// recorded drives has now. It is built off the GUI thread whenever the view is shown, and when the
// drive changes while it is.

#include "language.h"
#include "log_correction_runs.h"
#include "log_correction_settings.h"
#include "mixture_xy.h"

#include <QWidget>

#include <functional>
#include <memory>

class Log;
class QCustomPlot;
class QLabel;
class TLatestJob;
class TMixtureXYChart;

// What the samples are judged with: the window's sensor, thresholds, targets and learned points, and
// the log correction page's settings and filters.
struct LogXYJudging {
    LogCorrectionContext context;
    LogCorrectionSettings settings;
};

class TLogXYView : public QWidget {
    Q_OBJECT
public:
    TLogXYView(Log& log, std::function<LogXYJudging()> judging);

    // Reads the drive again and builds the view, when it is shown; a hidden view waits for its show.
    void Refresh();
    // Until the view asked for last is shown.
    void WaitForBuild();
    void ApplyLanguage(Language chosen);
    QCustomPlot* Plot() const { return ChartLogXY; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Built;
    void Show(std::shared_ptr<const Built> view);
    void ShowSummary();

    Log& log;
    std::function<LogXYJudging()> judging;
    LogCorrectionRuns::Snapshot drive = std::make_shared<const std::vector<RecordedRun>>(1);
    TLatestJob* job;
    std::shared_ptr<const Built> built;
    Language language = Language::Russian;
    QCustomPlot* ChartLogXY;
    TMixtureXYChart* chart;
    QLabel* LabelLogXY;
};
