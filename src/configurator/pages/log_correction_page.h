#pragma once
// The log correction page ("Коррекция по логу"): what the recorded drives say about the table, as a
// chart per MAF point and a hit map over the target grid, the settings and filters that shape it, and
// the proposal put into the working table as one edit. Nothing is sent to the converter from here.

#include "language.h"
#include "log_correction.h"
#include "log_correction_runs.h"
#include "log_correction_settings_store.h"
#include "sensor_delay_estimate.h"

#include <QWidget>

#include <bitset>
#include <memory>
#include <optional>

class Log;
class O2TargetGrid;
class QCheckBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class TAutotuningSetupPage;
class TDashboardPage;
class TFileAction;
class TLogCorrectionChart;
class TLogCorrectionHitMap;
class TLogCorrectionWorker;
class Table;

class TLogCorrectionPage : public QWidget {
    Q_OBJECT
public:
    struct Objects {
        Log& log;
        Table& workingTable;
        O2TargetGrid& targetGrid;
        TAutotuningSetupPage& setupPage;
        TDashboardPage& dashboardPage;
    };
    explicit TLogCorrectionPage(const Objects& objects);
    ~TLogCorrectionPage() override;

    // Reads the drive in the log store again and analyses it with the window's settings of now.
    void TabSheetLogCorrectionShow();
    void ActionLogCorrectionAddLogOpenDialogCanClose(const QString& fileName, bool& canClose);
    void ActionLogCorrectionRemoveLogsExecute();
    void ButtonLogCorrectionEstimateDelayClick();
    void ButtonLogCorrectionApplyClick();
    // Leaves the proposed point nearest the click, within reach (in MAF counts), out of the proposal,
    // or takes it back in.
    void ChartLogCorrectionPointClick(double maf, double reach);
    // Until the analysis asked for last is shown.
    void WaitForAnalysis();
    // The analysis asked for last is shown.
    bool AnalysisShown() const;
    void SaveSettingsAtClose();
    void ApplyLanguage(Language language);

    LogCorrectionSettings Settings() const;
    // What the window gives the analysis now: sensor, thresholds, targets and learned points.
    LogCorrectionContext Context() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowSettings(const LogCorrectionSettings& settings);
    // takeDrive: the store's drive is copied again first (off the GUI thread, with the analysis).
    void Analyse(bool takeDrive = false);
    void Show(std::shared_ptr<const LogCorrectionAnalysis> result, LogCorrectionRuns::Snapshot analysed);
    void ShowProposal();
    int ShownTable() const;
    TableProposal ApplicableProposal() const;
    void ShowTexts();

    Objects objects;
    LogCorrectionRuns runs;
    LogCorrectionSettingsStore settingsStore;
    TLogCorrectionWorker* worker;
    std::shared_ptr<const LogCorrectionAnalysis> analysis;
    std::optional<LogCorrectionContext> analysedWith;
    std::array<TableProposal, 2> proposals{};
    std::array<std::bitset<MafCount>, 2> excluded{};
    std::optional<std::optional<DelayEstimate>> delayEstimate;
    Language language = Language::Russian;

    QMenuBar* ActionMainMenuBarLogCorrection;
    TFileAction* ActionLogCorrectionAddLog;
    QAction* ActionLogCorrectionRemoveLogs;
    QLabel* LabelLogCorrectionSource;
    QLabel* LabelLogCorrectionSummary;
    QLabel* LabelLogCorrectionTableDiffers;
    QCustomPlot* ChartLogCorrection;
    TLogCorrectionChart* chart;
    TLogCorrectionHitMap* StringGridLogCorrectionHits;
    QRadioButton* RadioButtonLogCorrectionTable1;
    QRadioButton* RadioButtonLogCorrectionTable2;
    QLabel* LabelLogCorrectionDelay;
    QLineEdit* MaskEditLogCorrectionDelay;
    QPushButton* ButtonLogCorrectionEstimateDelay;
    QLabel* LabelLogCorrectionDelayEstimate;
    QLabel* LabelLogCorrectionStrength;
    QLineEdit* MaskEditLogCorrectionStrength;
    QLabel* LabelLogCorrectionMaxStep;
    QLineEdit* MaskEditLogCorrectionMaxStep;
    QLabel* LabelLogCorrectionMinSamples;
    QLabel* LabelLogCorrectionThrottleRate;
    QLineEdit* MaskEditLogCorrectionMinSamples;
    QLineEdit* MaskEditLogCorrectionThrottleRate;
    QCheckBox* CheckBoxLogCorrectionIdle;
    QCheckBox* CheckBoxLogCorrectionFullThrottle;
    QCheckBox* CheckBoxLogCorrectionTransients;
    QCheckBox* CheckBoxLogCorrectionRunStart;
    QCheckBox* CheckBoxLogCorrectionO2Range;
    QCheckBox* CheckBoxLogCorrectionLearned;
    QCheckBox* CheckBoxLogCorrectionCoolant;
    QLineEdit* MaskEditLogCorrectionCoolantMin;
    QPushButton* ButtonLogCorrectionApply;
};
