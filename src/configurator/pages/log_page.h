#pragma once
// The log page: the chart of recorded runs with the cursor's read-out and the markers under it, and
// the log file commands, the exports among them.

#include "language.h"
#include "log_readout.h"
#include "log_xy_view.h"

#include <QWidget>

#include <functional>

class QCustomPlot;
class QMenuBar;
class QPushButton;
class Log;
class TActions;
class TLogCursorPanel;

class TLogPage : public QWidget {
    Q_OBJECT
public:
    // Binds the Log's chart to the page's chart. units gives the O2 sensor selected now and the
    // throttle calibration, which the cursor's read-out and the MSL export read the log's values with
    // (a .log keeps no sensor type); judging what the X–Y view judges the drive's samples with.
    TLogPage(TActions& actions, Log& log, std::function<ReadoutUnits()> units,
             std::function<LogXYJudging()> judging);

    void LogTabSheetShow();
    // Shows the X–Y view of the mixture error in place of the chart over time, or the chart again.
    void ButtonLogXYClick(bool checked);
    void LogFileOpenOpenDialogCanClose(const QString& fileName, bool& canClose);
    void FileSaveAs1SaveDialogCanClose(const QString& fileName, bool& canClose);
    void LogFileSaveBeforeExecute();
    void LogFileExportCsvSaveDialogCanClose(const QString& fileName, bool& canClose);
    void LogFileExportMslSaveDialogCanClose(const QString& fileName, bool& canClose);
    // Asks for the picture's size (the chart's own to start with), then saves the chart as PNG.
    void LogChartExportPngSaveDialogCanClose(const QString& fileName, bool& canClose);
    // Opens the folder of the recorded runs in the file manager.
    void LogRecordingsFolderExecute();
    // "Сохранить все": the table's save dialog, then the log's, each proposing the date-and-time name.
    void ActionSaveALLExecute();
    void ApplyLanguage(Language chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TActions& actions;
    Log& log;
    std::function<ReadoutUnits()> units;
    Language language = Language::Russian;
    QMenuBar* ActionMainMenuBarLogGraph;
    QCustomPlot* ChartLog;
    TLogCursorPanel* cursorPanel;
    QPushButton* ButtonLogXY;
    TLogXYView* LogXYView;
};
