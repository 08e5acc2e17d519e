/*
 * Builds the log page. It has a menu bar of log file actions with an X–Y toggle in its corner, the
 * Log's chart, and an X–Y view that takes the chart's place while the toggle is on. The
 * constructor binds the Log to the page's plot, then builds the cursor panel on the Log's chart
 * and store and hands it to the chart as its footer. One units function feeds both the panel and
 * the MSL export. File actions reach the Log through their Accept signals. A LogCommandFailure is
 * caught and shown in a message box.
 */
#include "log_page.h"

#include "actions.h"
#include "chart_picture.h"
#include "control_factory.h"
#include "default_file_name.h"
#include "file_action.h"
#include "log.h"
#include "log_chart.h"
#include "log_command_failure.h"
#include "log_cursor_panel.h"
#include "menu_items.h"
#include "message_presenter.h"
#include "picture_size_dialog.h"
#include "run_recording.h"
#include "save_failure_text.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <exception>

namespace {

constexpr Caption XYViewCaption{"X–Y: ошибка смеси", "X–Y: mixture error"};

// Shown alone, or as the head of the text SaveFailureText adds a refusing folder to.
constexpr char ChartPictureSaveError[] = "Chart picture save error\n\nОшибка сохранения картинки графика";

// A log command that fails says why in a box.
template <typename Command> void ShowFailureOf(const Command& command) {
    // Only LogCommandFailure is caught here; any other exception goes on to the caller.
    try {
        command();
    } catch (const LogCommandFailure& failure) {
        ShowMessage(failure.Text());
    }
}

} // namespace

TLogPage::TLogPage(TActions& actions, Log& log, std::function<ReadoutUnits()> units,
                   std::function<LogXYJudging()> judging)
    : actions(actions), log(log), units(std::move(units)) {
    setObjectName("LogTabSheet");
    ActionMainMenuBarLogGraph = Named<QMenuBar>("ActionMainMenuBarLogGraph");
    ChartLog = Named<QCustomPlot>("ChartLog");
    LogXYView = new TLogXYView(log, std::move(judging));
    // Hidden at start to match the toggle, which starts unchecked.
    LogXYView->hide();
    ButtonLogXY = Named<QPushButton>("ButtonLogXY", XYViewCaption.In(language));
    ButtonLogXY->setCheckable(true);
    ActionMainMenuBarLogGraph->setCornerWidget(ButtonLogXY, Qt::TopRightCorner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ActionMainMenuBarLogGraph);
    layout->addWidget(ChartLog, 1);
    // Both views get stretch 1, and only one is visible at a time, so the shown one fills the
    // page.
    layout->addWidget(LogXYView, 1);

    // These six items are added in the same order as the six captions ApplyLanguage passes to
    // SetMenuCaptions; keep the two in step.
    AddItem(ActionMainMenuBarLogGraph, actions.LogFileOpen);
    AddItem(ActionMainMenuBarLogGraph, actions.LogFileSave);
    AddItem(ActionMainMenuBarLogGraph, actions.LogRecordingsFolder);
    AddItem(ActionMainMenuBarLogGraph, actions.LogFileExportCsv);
    AddItem(ActionMainMenuBarLogGraph, actions.LogFileExportMsl);
    AddItem(ActionMainMenuBarLogGraph, actions.LogChartExportPng);
    log.SetupChart(ChartLog);
    cursorPanel = new TLogCursorPanel(log.Chart(), log.Store());
    // Written as this->units because the parameter of the same name was moved from in the
    // initializer list.
    cursorPanel->SetUnitsSource(this->units);
    log.Chart().SetFooter(cursorPanel);

    connect(actions.LogFileOpen, &TFileAction::Accept, this, &TLogPage::LogFileOpenOpenDialogCanClose);
    connect(actions.LogFileSave, &TFileAction::Accept, this, &TLogPage::FileSaveAs1SaveDialogCanClose);
    // Before each save dialog opens, a fresh default name is proposed.
    connect(actions.LogFileSave, &TFileAction::BeforeExecute, this, &TLogPage::LogFileSaveBeforeExecute);
    connect(actions.ActionSaveALL, &QAction::triggered, this, &TLogPage::ActionSaveALLExecute);
    connect(actions.LogRecordingsFolder, &QAction::triggered, this, &TLogPage::LogRecordingsFolderExecute);
    connect(actions.LogFileExportCsv, &TFileAction::Accept, this,
            &TLogPage::LogFileExportCsvSaveDialogCanClose);
    connect(actions.LogFileExportMsl, &TFileAction::Accept, this,
            &TLogPage::LogFileExportMslSaveDialogCanClose);
    connect(actions.LogChartExportPng, &TFileAction::Accept, this,
            &TLogPage::LogChartExportPngSaveDialogCanClose);
    connect(ButtonLogXY, &QPushButton::toggled, this, &TLogPage::ButtonLogXYClick);
}

void TLogPage::ButtonLogXYClick(bool checked) {
    // The toggle's state picks which of the two plots is visible.
    ChartLog->setVisible(!checked);
    LogXYView->setVisible(checked);
}

void TLogPage::LogFileOpenOpenDialogCanClose(const QString& fileName, bool&) {
    ShowFailureOf([&] { log.LoadLog(fileName); });
    // Runs whether or not the load failed, so the X–Y view always matches what the Log now holds.
    LogXYView->Refresh();
}

void TLogPage::FileSaveAs1SaveDialogCanClose(const QString& fileName, bool&) {
    ShowFailureOf([&] { log.SaveLog(fileName); });
}

void TLogPage::LogFileExportCsvSaveDialogCanClose(const QString& fileName, bool&) {
    ShowFailureOf([&] { log.Files().ExportCsv(fileName); });
}

void TLogPage::LogFileExportMslSaveDialogCanClose(const QString& fileName, bool&) {
    // The sensor type comes from the units as they stand at export time, since the log itself
    // keeps none.
    ShowFailureOf([&] { log.Files().ExportMsl(fileName, units().sensorType); });
}

void TLogPage::LogChartExportPngSaveDialogCanClose(const QString& fileName, bool&) {
    // The chart the page shows.
    QCustomPlot& shown = ButtonLogXY->isChecked() ? *LogXYView->Plot() : *ChartLog;
    // The dialog starts from the shown plot's size on screen. Cancelling returns without writing
    // anything.
    TPictureSizeDialog sizeDialog(shown.size(), language, this);
    if (sizeDialog.exec() != QDialog::Accepted)
        return;
    try {
        // A FileError adds the refusing folder to the message; any other std::exception gives the
        // plain message.
        SaveChartPng(shown, sizeDialog.PictureSize(), fileName);
    } catch (const FileError& failure) {
        ShowMessage(SaveFailureText(ChartPictureSaveError, failure));
    } catch (const std::exception&) {
        // Memory for a large picture, for one: the picture is not saved, and the user is told so.
        ShowMessage(ChartPictureSaveError);
    }
}

void TLogPage::LogRecordingsFolderExecute() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(RunRecording::Folder()));
}

void TLogPage::LogFileSaveBeforeExecute() {
    // Proposed fresh on each save, so it carries the current date and time.
    actions.LogFileSave->FileName = DefaultFileName();
}

void TLogPage::ActionSaveALLExecute() {
    // Each trigger opens its own save dialog, the table's first and then the log's, each with its
    // own fresh name.
    actions.TabFileSave->FileName = DefaultFileName();
    actions.TabFileSave->trigger();
    actions.LogFileSave->FileName = DefaultFileName();
    actions.LogFileSave->trigger();
}

void TLogPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    LogTabSheetShow();
}

void TLogPage::LogTabSheetShow() {
    // The chart is redrawn each time the page is shown.
    log.RedrawChart();
}

void TLogPage::ApplyLanguage(Language chosen) {
    language = chosen;
    SetMenuCaptions(ActionMainMenuBarLogGraph,
                    {{"Открыть", "Open"},
                     {"Сохранить", "Save"},
                     {"Папка записей", "Recordings folder"},
                     {"Экспорт CSV", "Export CSV"},
                     {"Экспорт MSL", "Export MSL"},
                     {"Экспорт PNG…", "Export PNG…"}},
                    language);
    // The design's vertical title is "Уровень сигнала"; the switch writes it with a capital С.
    log.Chart().SetAxisTitles(Caption{"Уровень Сигнала", "Signal Level"}.In(language),
                              Caption{"Время", "Time"}.In(language));
    // The cursor panel and the X–Y view each keep their own language, so each is told separately.
    cursorPanel->ApplyLanguage(language);
    SetCaptions({{ButtonLogXY, XYViewCaption}}, language);
    LogXYView->ApplyLanguage(language);
}
