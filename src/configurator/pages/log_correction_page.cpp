/*
 * Builds the log correction page, turns its boxes and the other pages' options into an analysis
 * request, and shows what comes back. Showing the page or changing any setting calls Analyse,
 * which records the Context in analysedWith and starts the worker with the held runs and the
 * current Settings. The worker's Finished signal reaches Show, which adopts the analysed runs,
 * derives proposals for both tables and fills the hit map, texts and chart. ShowProposal compares
 * the working table with the points Apply would write, and Apply replaces the shown table's
 * outputs. ShowTexts reads analysedWith, and ShowProposal needs analysis, so each waits until its
 * value exists.
 */
#include "log_correction_page.h"

#include "autotuning_setup_page.h"
#include "autocorrection.h"
#include "control_factory.h"
#include "dashboard_page.h"
#include "file_action.h"
#include "file_error.h"
#include "log.h"
#include "log_command_failure.h"
#include "log_correction_chart.h"
#include "log_correction_hit_map.h"
#include "log_correction_texts.h"
#include "log_correction_worker.h"
#include "menu_items.h"
#include "message_presenter.h"
#include "numbers.h"
#include "o2_target_grid.h"
#include "oxygen_sensor.h"
#include "save_failure_text.h"
#include "table.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <cmath>
#include <stdexcept>

namespace {

// A box that accepts only whole numbers from 0 to most; the validator is parented to the edit, so
// it goes away with it.
QLineEdit* NumberBox(const char* name, int most) {
    auto* edit = Named<QLineEdit>(name);
    edit->setValidator(new QIntValidator(0, most, edit));
    edit->setMaximumWidth(70);
    return edit;
}

// Takes the box's text through strictInteger; whenever that gives no value (an empty box, say),
// the caller's fallback is used instead.
int NumberIn(const QLineEdit* edit, int fallback) {
    return strictInteger(edit->text().toStdString()).value_or(fallback);
}

} // namespace

TLogCorrectionPage::TLogCorrectionPage(const Objects& objects) : objects(objects) {
    setObjectName("TabSheetLogCorrection");
    worker = new TLogCorrectionWorker(this);
    BuildControls();
    // The saved settings are filled in before any handler is connected, so loading them starts no
    // analysis.
    ShowSettings(settingsStore.Load());

    // Results come back through this signal, and Show is the only place analysis and proposals are
    // replaced.
    connect(worker, &TLogCorrectionWorker::Finished, this, &TLogCorrectionPage::Show);
    connect(ActionLogCorrectionAddLog, &TFileAction::Accept, this,
            &TLogCorrectionPage::ActionLogCorrectionAddLogOpenDialogCanClose);
    connect(ActionLogCorrectionRemoveLogs, &QAction::triggered, this,
            &TLogCorrectionPage::ActionLogCorrectionRemoveLogsExecute);
    connect(ButtonLogCorrectionEstimateDelay, &QPushButton::clicked, this,
            &TLogCorrectionPage::ButtonLogCorrectionEstimateDelayClick);
    connect(ButtonLogCorrectionApply, &QPushButton::clicked, this, &TLogCorrectionPage::ButtonLogCorrectionApplyClick);
    connect(chart, &TLogCorrectionChart::PointClicked, this, &TLogCorrectionPage::ChartLogCorrectionPointClick);
    // Switching tables only redraws from proposals already held; both tables were proposed in
    // Show, so no new analysis is needed.
    connect(RadioButtonLogCorrectionTable2, &QRadioButton::toggled, this, [this] { ShowProposal(); });
    // Keeps the differs label and the Apply button in step with every change to the working table,
    // including the one Apply makes itself.
    connect(&objects.workingTable, &Table::Redrawn, this, [this] {
        if (analysis)
            ShowProposal();
    });
    // Each number box re-analyses when editing finishes; Analyse is called without takeDrive, so
    // the runs already held are analysed again and the store's drive is not copied.
    for (QLineEdit* edit : {MaskEditLogCorrectionDelay, MaskEditLogCorrectionStrength, MaskEditLogCorrectionMaxStep,
                            MaskEditLogCorrectionMinSamples, MaskEditLogCorrectionThrottleRate,
                            MaskEditLogCorrectionCoolantMin})
        connect(edit, &QLineEdit::editingFinished, this, [this] { Analyse(); });
    // Every filter box re-analyses on each toggle.
    for (QCheckBox* box : {CheckBoxLogCorrectionIdle, CheckBoxLogCorrectionFullThrottle, CheckBoxLogCorrectionTransients,
                           CheckBoxLogCorrectionRunStart, CheckBoxLogCorrectionO2Range, CheckBoxLogCorrectionLearned,
                           CheckBoxLogCorrectionCoolant})
        connect(box, &QCheckBox::toggled, this, [this] { Analyse(); });
}

TLogCorrectionPage::~TLogCorrectionPage() = default;

void TLogCorrectionPage::BuildControls() {
    ActionMainMenuBarLogCorrection = Named<QMenuBar>("ActionMainMenuBarLogCorrection");
    // Opens a file dialog limited to .log files; the chosen name arrives through Accept.
    ActionLogCorrectionAddLog = new TFileAction(TFileAction::Kind::OpenFile, "Добавить лог…", this);
    ActionLogCorrectionAddLog->setObjectName("ActionLogCorrectionAddLog");
    ActionLogCorrectionAddLog->Filter = "Log Files|*.log";
    ActionLogCorrectionRemoveLogs = new QAction("Убрать добавленные логи", this);
    ActionLogCorrectionRemoveLogs->setObjectName("ActionLogCorrectionRemoveLogs");
    AddItem(ActionMainMenuBarLogCorrection, ActionLogCorrectionAddLog);
    AddItem(ActionMainMenuBarLogCorrection, ActionLogCorrectionRemoveLogs);

    LabelLogCorrectionSource = Named<QLabel>("LabelLogCorrectionSource");
    LabelLogCorrectionSummary = Named<QLabel>("LabelLogCorrectionSummary");
    LabelLogCorrectionTableDiffers = Named<QLabel>("LabelLogCorrectionTableDiffers");
    for (QLabel* label : {LabelLogCorrectionSource, LabelLogCorrectionSummary, LabelLogCorrectionTableDiffers})
        label->setWordWrap(true);
    LabelLogCorrectionTableDiffers->setStyleSheet("color: #B00000; font-weight: bold;");
    // Stays hidden until ShowProposal finds points whose working value differs from the one in
    // effect during the drive.
    LabelLogCorrectionTableDiffers->hide();

    ChartLogCorrection = Named<QCustomPlot>("ChartLogCorrection");
    chart = new TLogCorrectionChart(ChartLogCorrection);
    StringGridLogCorrectionHits = new TLogCorrectionHitMap();
    StringGridLogCorrectionHits->setObjectName("StringGridLogCorrectionHits");
    auto* views = new QSplitter;
    views->addWidget(ChartLogCorrection);
    views->addWidget(StringGridLogCorrectionHits);
    views->setStretchFactor(0, 1);
    views->setStretchFactor(1, 1);
    views->setSizes({390, 330}); // the hit map's eleven columns need about 30 pixels each

    RadioButtonLogCorrectionTable1 = Named<QRadioButton>("RadioButtonLogCorrectionTable1");
    RadioButtonLogCorrectionTable2 = Named<QRadioButton>("RadioButtonLogCorrectionTable2");
    RadioButtonLogCorrectionTable1->setChecked(true);
    LabelLogCorrectionDelay = Named<QLabel>("LabelLogCorrectionDelay");
    // Ranges: delay up to 2000, strength up to 100, largest step up to 255, samples up to 1000000,
    // throttle rate up to 1000, none below 0.
    MaskEditLogCorrectionDelay = NumberBox("MaskEditLogCorrectionDelay", 2000);
    ButtonLogCorrectionEstimateDelay = Named<QPushButton>("ButtonLogCorrectionEstimateDelay");
    LabelLogCorrectionDelayEstimate = Named<QLabel>("LabelLogCorrectionDelayEstimate");
    LabelLogCorrectionDelayEstimate->setWordWrap(true);
    LabelLogCorrectionDelayEstimate->hide();
    LabelLogCorrectionStrength = Named<QLabel>("LabelLogCorrectionStrength");
    MaskEditLogCorrectionStrength = NumberBox("MaskEditLogCorrectionStrength", 100);
    LabelLogCorrectionMaxStep = Named<QLabel>("LabelLogCorrectionMaxStep");
    MaskEditLogCorrectionMaxStep = NumberBox("MaskEditLogCorrectionMaxStep", 255);
    LabelLogCorrectionMinSamples = Named<QLabel>("LabelLogCorrectionMinSamples");
    MaskEditLogCorrectionMinSamples = NumberBox("MaskEditLogCorrectionMinSamples", 1000000);
    LabelLogCorrectionThrottleRate = Named<QLabel>("LabelLogCorrectionThrottleRate");
    MaskEditLogCorrectionThrottleRate = NumberBox("MaskEditLogCorrectionThrottleRate", 1000);
    CheckBoxLogCorrectionIdle = Named<QCheckBox>("CheckBoxLogCorrectionIdle");
    CheckBoxLogCorrectionFullThrottle = Named<QCheckBox>("CheckBoxLogCorrectionFullThrottle");
    CheckBoxLogCorrectionTransients = Named<QCheckBox>("CheckBoxLogCorrectionTransients");
    CheckBoxLogCorrectionRunStart = Named<QCheckBox>("CheckBoxLogCorrectionRunStart");
    CheckBoxLogCorrectionO2Range = Named<QCheckBox>("CheckBoxLogCorrectionO2Range");
    CheckBoxLogCorrectionLearned = Named<QCheckBox>("CheckBoxLogCorrectionLearned");
    CheckBoxLogCorrectionCoolant = Named<QCheckBox>("CheckBoxLogCorrectionCoolant");
    MaskEditLogCorrectionCoolantMin = Named<QLineEdit>("MaskEditLogCorrectionCoolantMin");
    // Unlike the other boxes, the coolant limit may be negative, within the 16-bit signed range.
    MaskEditLogCorrectionCoolantMin->setValidator(new QIntValidator(-32768, 32767, MaskEditLogCorrectionCoolantMin));
    MaskEditLogCorrectionCoolantMin->setMaximumWidth(70);
    ButtonLogCorrectionApply = Named<QPushButton>("ButtonLogCorrectionApply");

    // Two columns of a label and its box, so the page fits the window's design width; they scroll
    // under the chart, which keeps most of the height.
    auto* settingsArea = new QWidget;
    // Four grid columns: label, box, label, box; the delay estimate label spans all four on its
    // own row.
    auto* settings = new QGridLayout(settingsArea);
    settings->setVerticalSpacing(2);
    settings->addWidget(LabelLogCorrectionDelay, 0, 0);
    settings->addWidget(MaskEditLogCorrectionDelay, 0, 1);
    settings->addWidget(ButtonLogCorrectionEstimateDelay, 0, 2, 1, 2);
    settings->addWidget(LabelLogCorrectionDelayEstimate, 1, 0, 1, 4);
    settings->addWidget(LabelLogCorrectionStrength, 2, 0);
    settings->addWidget(MaskEditLogCorrectionStrength, 2, 1);
    settings->addWidget(LabelLogCorrectionMaxStep, 2, 2);
    settings->addWidget(MaskEditLogCorrectionMaxStep, 2, 3);
    settings->addWidget(LabelLogCorrectionMinSamples, 3, 0);
    settings->addWidget(MaskEditLogCorrectionMinSamples, 3, 1);
    settings->addWidget(LabelLogCorrectionThrottleRate, 3, 2);
    settings->addWidget(MaskEditLogCorrectionThrottleRate, 3, 3);
    settings->addWidget(CheckBoxLogCorrectionIdle, 4, 0, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionFullThrottle, 4, 2, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionTransients, 5, 0, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionRunStart, 5, 2, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionO2Range, 6, 0, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionLearned, 6, 2, 1, 2);
    settings->addWidget(CheckBoxLogCorrectionCoolant, 7, 0);
    settings->addWidget(MaskEditLogCorrectionCoolantMin, 7, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RadioButtonLogCorrectionTable1);
    bottom->addWidget(RadioButtonLogCorrectionTable2);
    bottom->addStretch(1);
    bottom->addWidget(ButtonLogCorrectionApply);

    auto* settingsScroll = new QScrollArea;
    settingsScroll->setWidget(settingsArea);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setFrameShape(QFrame::NoFrame);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(views);
    split->addWidget(settingsScroll);
    split->setStretchFactor(0, 1);
    // The chart and hit map start with 300 of 410 pixels, and only they grow when the window does.
    split->setSizes({300, 110});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(ActionMainMenuBarLogCorrection);
    layout->addWidget(LabelLogCorrectionSource);
    layout->addWidget(LabelLogCorrectionSummary);
    layout->addWidget(split, 1);
    layout->addWidget(LabelLogCorrectionTableDiffers);
    layout->addLayout(bottom);
    // Runs last because it writes captions into the controls made above; analysedWith and analysis
    // are still empty here, so it sets captions only.
    ApplyLanguage(Language::Russian);
}

// Only the check boxes are blocked, since each toggle would start an analysis; setText on a line
// edit does not emit editingFinished, so the number boxes need no blocker.
void TLogCorrectionPage::ShowSettings(const LogCorrectionSettings& settings) {
    const QSignalBlocker blockers[] = {
        QSignalBlocker(CheckBoxLogCorrectionIdle),         QSignalBlocker(CheckBoxLogCorrectionFullThrottle),
        QSignalBlocker(CheckBoxLogCorrectionTransients),   QSignalBlocker(CheckBoxLogCorrectionRunStart),
        QSignalBlocker(CheckBoxLogCorrectionO2Range),      QSignalBlocker(CheckBoxLogCorrectionLearned),
        QSignalBlocker(CheckBoxLogCorrectionCoolant)};
    MaskEditLogCorrectionDelay->setText(QString::number(settings.delayMs));
    MaskEditLogCorrectionStrength->setText(QString::number(settings.strengthPercent));
    MaskEditLogCorrectionMaxStep->setText(QString::number(settings.maxStep));
    MaskEditLogCorrectionMinSamples->setText(QString::number(settings.minSamples));
    MaskEditLogCorrectionThrottleRate->setText(QString::number(settings.throttleRate));
    MaskEditLogCorrectionCoolantMin->setText(QString::number(settings.coolantMin));
    CheckBoxLogCorrectionIdle->setChecked(settings.filters.idleAndFuelCut);
    CheckBoxLogCorrectionFullThrottle->setChecked(settings.filters.fullThrottle);
    CheckBoxLogCorrectionTransients->setChecked(settings.filters.transients);
    CheckBoxLogCorrectionRunStart->setChecked(settings.filters.runStart);
    CheckBoxLogCorrectionO2Range->setChecked(settings.filters.o2Range);
    CheckBoxLogCorrectionLearned->setChecked(settings.filters.learnedPoints);
    CheckBoxLogCorrectionCoolant->setChecked(settings.filters.coolant);
}

// Each field falls back to the default-constructed settings when its box holds no number; the
// sample minimum is held at 1 or more, so a typed 0 becomes 1.
LogCorrectionSettings TLogCorrectionPage::Settings() const {
    const LogCorrectionSettings defaults;
    LogCorrectionSettings settings;
    settings.delayMs = NumberIn(MaskEditLogCorrectionDelay, defaults.delayMs);
    settings.strengthPercent = NumberIn(MaskEditLogCorrectionStrength, defaults.strengthPercent);
    settings.maxStep = NumberIn(MaskEditLogCorrectionMaxStep, defaults.maxStep);
    settings.minSamples = std::max(1, NumberIn(MaskEditLogCorrectionMinSamples, defaults.minSamples));
    settings.throttleRate = NumberIn(MaskEditLogCorrectionThrottleRate, defaults.throttleRate);
    settings.coolantMin = NumberIn(MaskEditLogCorrectionCoolantMin, defaults.coolantMin);
    // Positional: the check boxes must stay in the order of the filters' fields, or a box would
    // set the wrong filter.
    settings.filters = {CheckBoxLogCorrectionIdle->isChecked(),       CheckBoxLogCorrectionFullThrottle->isChecked(),
                        CheckBoxLogCorrectionTransients->isChecked(), CheckBoxLogCorrectionRunStart->isChecked(),
                        CheckBoxLogCorrectionO2Range->isChecked(),    CheckBoxLogCorrectionLearned->isChecked(),
                        CheckBoxLogCorrectionCoolant->isChecked()};
    return settings;
}

LogCorrectionContext TLogCorrectionPage::Context() const {
    // The fields the window reads strictly for a start keep their usual values when a box holds no
    // number; the source text shows which were used.
    AutocorrOptions options;
    try {
        objects.setupPage.CopyOptionsTo(options);
    } catch (const std::invalid_argument&) {
    }
    // The dashboard's options are copied after the setup page's, so any field both pages write
    // takes the dashboard's value.
    objects.dashboardPage.CopyOptionsTo(options);
    LogCorrectionContext context{.sensorType = objects.setupPage.SensorType(),
                                 .idleRpm = options.IdleRpm,
                                 .idleTps = options.IdleTps,
                                 .maxWindowSpan = options.MaxWindowSpan,
                                 .tpsThreshold = leadingInteger(objects.workingTable.ParameterText(Parameter::TpsThreshold).toStdString()),
                                 .outputInverted = options.OutputInverted,
                                 .targets = TargetLookup(objects.targetGrid.Model())};
    // The learned points come from the working table as it is now, not as it was during the drive.
    context.learned = objects.workingTable.Model().content().LearnedValues;
    return context;
}

// Every time the page becomes visible it starts a fresh analysis.
void TLogCorrectionPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TabSheetLogCorrectionShow();
}

void TLogCorrectionPage::TabSheetLogCorrectionShow() {
    // Points left out on an earlier visit and the previous delay estimate are forgotten on each
    // show.
    excluded = {};
    delayEstimate.reset();
    // While a run records, the store is the reader's; the drive is read once the run has stopped.
    Analyse(!objects.log.Live().Running());
}

// analysedWith is set before the worker starts, so the texts and hit map describe the context the
// analysis used, even if the boxes change before it finishes.
void TLogCorrectionPage::Analyse(bool takeDrive) {
    analysedWith = Context();
    // A null store tells the worker to analyse only the runs already held.
    worker->Start(runs.Runs(), takeDrive ? &objects.log.Store() : nullptr, *analysedWith, Settings());
    // Shows the source text at once; the summary reads AnalysisShown, so it shows the analysing
    // caption while the worker is busy.
    ShowTexts();
}

void TLogCorrectionPage::WaitForAnalysis() {
    worker->Wait();
}

bool TLogCorrectionPage::AnalysisShown() const {
    return analysis && !worker->Busy();
}

// The runs are adopted from the worker's snapshot; proposals for both tables are derived here from
// each table's analysis with the settings in the boxes now.
void TLogCorrectionPage::Show(std::shared_ptr<const LogCorrectionAnalysis> result,
                              LogCorrectionRuns::Snapshot analysed) {
    analysis = std::move(result);
    runs.Adopt(std::move(analysed));
    const LogCorrectionSettings settings = Settings();
    for (const int table : {kTableOne, kTableTwo})
        proposals[static_cast<std::size_t>(table)] = proposeTable(analysis->tables[static_cast<std::size_t>(table)], settings);
    // The hit map is given the targets and sensor type recorded when this analysis was started.
    StringGridLogCorrectionHits->Show(*analysis, analysedWith->targets, isAfrSensor(analysedWith->sensorType));
    ShowTexts();
    ShowProposal();
}

int TLogCorrectionPage::ShownTable() const {
    return RadioButtonLogCorrectionTable2->isChecked() ? kTableTwo : kTableOne;
}

// A copy of the shown table's proposal with every excluded point emptied, and for table two every
// point below Tab2FirstMaf too; with point 3 excluded, entry 3 is empty and Apply leaves that
// point as it is.
TableProposal TLogCorrectionPage::ApplicableProposal() const {
    const std::size_t table = static_cast<std::size_t>(ShownTable());
    TableProposal proposal = proposals[table];
    for (std::size_t maf = 0; maf < proposal.size(); ++maf) {
        if (excluded[table][maf] || (table == kTableTwo && maf < Tab2FirstMaf))
            proposal[maf].reset();
    }
    return proposal;
}

void TLogCorrectionPage::ShowProposal() {
    if (!analysis)
        return;
    const std::size_t table = static_cast<std::size_t>(ShownTable());
    // Table two's working values are taken from the first image through tab2Value; table one's are
    // the image's entries directly.
    const TableImage& image = objects.workingTable.Model().image(TableSet::First);
    std::array<int, MafCount> working{};
    for (int maf = 0; maf < MafCount; ++maf)
        working[static_cast<std::size_t>(maf)] = table == kTableTwo ? tab2Value(image, maf) : image[static_cast<std::size_t>(maf)];
    chart->Show({analysis->tables[table], working, proposals[table], excluded[table], isAfrSensor(analysedWith->sensorType)});

    const TableProposal applicable = ApplicableProposal();
    int differing = 0;
    int changes = 0;
    // Only points Apply would write are counted: differing counts those whose working value is not
    // the one in effect during the drive, changes counts those the proposal would alter.
    for (std::size_t maf = 0; maf < applicable.size(); ++maf) {
        if (!applicable[maf])
            continue;
        differing += working[maf] != analysis->tables[table][maf].outputInEffect() ? 1 : 0;
        changes += working[maf] != *applicable[maf] ? 1 : 0;
    }
    LabelLogCorrectionTableDiffers->setText(TableDiffersText(differing, language));
    LabelLogCorrectionTableDiffers->setVisible(differing > 0);
    // With no point to change, Apply stays disabled.
    ButtonLogCorrectionApply->setEnabled(changes > 0);
}

void TLogCorrectionPage::ShowTexts() {
    const LogCorrectionContext& context = *analysedWith;
    // The sample count is the size of the first held run.
    const auto samples = static_cast<long long>(runs.Runs()->front().size());
    LabelLogCorrectionSource->setText(LogCorrectionSourceText(
        {samples, runs.AddedLogs(), objects.setupPage.SensorName(), context.tpsThreshold, context.idleRpm,
         context.idleTps, context.maxWindowSpan},
        language));
    LabelLogCorrectionSummary->setText(AnalysisShown() ? LogCorrectionSummaryText(*analysis, language)
                                                                   : Caption{"Анализ…", "Analysing…"}.In(language));
    // The estimate has three states: never asked (label hidden), asked without a result, and a
    // result; the last two both show the label.
    LabelLogCorrectionDelayEstimate->setVisible(delayEstimate.has_value());
    if (delayEstimate)
        LabelLogCorrectionDelayEstimate->setText(DelayEstimateText(*delayEstimate, language));
}

// A log that cannot be added shows its failure text and keeps the current analysis; only a
// successful add re-analyses.
void TLogCorrectionPage::ActionLogCorrectionAddLogOpenDialogCanClose(const QString& fileName, bool&) {
    try {
        runs.AddLog(fileName);
    } catch (const LogCommandFailure& failure) {
        ShowMessage(failure.Text());
        return;
    }
    Analyse();
}

void TLogCorrectionPage::ActionLogCorrectionRemoveLogsExecute() {
    runs.RemoveAddedLogs();
    Analyse();
}

// Uses the context of now, not analysedWith; the outer optional is set even when no estimate is
// found, so the label shows that outcome.
void TLogCorrectionPage::ButtonLogCorrectionEstimateDelayClick() {
    delayEstimate = estimateSensorDelay(*runs.Runs(), Context());
    // Only a found estimate is written into the delay box, followed by a new analysis with it.
    if (*delayEstimate) {
        MaskEditLogCorrectionDelay->setText(QString::number((*delayEstimate)->delayMs));
        Analyse();
    }
    ShowTexts();
}

// Among points that have a proposal, picks the one nearest maf within reach; on a tie the lower
// point wins, since only a strictly smaller distance replaces it. With maf 4.4 and reach 1, point
// 4 (0.4 away) wins over point 5 (0.6 away).
void TLogCorrectionPage::ChartLogCorrectionPointClick(double maf, double reach) {
    const std::size_t table = static_cast<std::size_t>(ShownTable());
    std::optional<std::size_t> nearest;
    for (std::size_t point = 0; point < MafCount; ++point) {
        const double distance = std::abs(static_cast<double>(point) - maf);
        if (proposals[table][point] && distance <= reach &&
            (!nearest || distance < std::abs(static_cast<double>(*nearest) - maf)))
            nearest = point;
    }
    if (!nearest)
        return;
    // Flipping the bit lets one click leave a point out and the next take it back.
    excluded[table].flip(*nearest);
    ShowProposal();
}

void TLogCorrectionPage::ButtonLogCorrectionApplyClick() {
    // Writes the applicable proposal, so excluded points and table two's low points are passed
    // empty, and says whether table two is the target.
    objects.workingTable.ReplaceOutputs(ShownTable() == kTableTwo, ApplicableProposal());
}

// A failed save is shown as a message, not propagated.
void TLogCorrectionPage::SaveSettingsAtClose() {
    try {
        settingsStore.SaveAtClose(Settings());
    } catch (const FileError& failure) {
        ShowMessage(SaveFailureText("Log correction settings save error", failure));
    }
}

// Texts built from results are rebuilt only once their data exists, so calling this early only
// sets captions.
void TLogCorrectionPage::ApplyLanguage(Language to) {
    language = to;
    SetMenuCaptions(ActionMainMenuBarLogCorrection,
                    {{"Добавить лог…", "Add log…"}, {"Убрать добавленные логи", "Remove added logs"}}, language);
    SetCaptions({{RadioButtonLogCorrectionTable1, {"Таблица 1", "Table 1"}},
                 {RadioButtonLogCorrectionTable2, {"Таблица 2", "Table 2"}},
                 {LabelLogCorrectionDelay, {"Задержка датчика, мс (по умолчанию 200)", "Sensor delay, ms (default 200)"}},
                 {ButtonLogCorrectionEstimateDelay, {"Оценить по поездке", "Estimate from the drive"}},
                 {LabelLogCorrectionStrength, {"Сила, % (50)", "Strength, % (50)"}},
                 {LabelLogCorrectionMaxStep, {"Наибольший шаг на точку (8)", "Largest step per point (8)"}},
                 {LabelLogCorrectionMinSamples, {"Наименьшее число выборок на точку (30)", "Fewest samples per point (30)"}},
                 {LabelLogCorrectionThrottleRate, {"Дроссель быстрее, %/с (10)", "Throttle faster than, %/s (10)"}},
                 {CheckBoxLogCorrectionIdle, {"Без принудительного ХХ и отсечки", "Leave out forced idle and fuel cut"}},
                 {CheckBoxLogCorrectionFullThrottle, {"Без полного газа (> 95 %)", "Leave out full throttle (> 95 %)"}},
                 {CheckBoxLogCorrectionTransients, {"Без переходных режимов", "Leave out transients"}},
                 {CheckBoxLogCorrectionRunStart, {"Без первых 10 с поездки", "Leave out the first 10 s of a drive"}},
                 {CheckBoxLogCorrectionO2Range, {"Без неправдоподобных O2", "Leave out implausible O2"}},
                 {CheckBoxLogCorrectionLearned, {"Не трогать обученные точки", "Leave learned points alone"}},
                 {CheckBoxLogCorrectionCoolant,
                  {"Без холодного двигателя, ECT ниже (выкл.)", "Leave out a cold engine, ECT below (off)"}},
                 {ButtonLogCorrectionApply, {"Применить к рабочей таблице", "Apply to the working table"}}},
                language);
    // Captions are passed in this order: during the drive, working table, proposal, left out,
    // samples, mixture error.
    chart->SetCaptions(Caption{"Во время поездки", "During the drive"}.In(language),
                       Caption{"Рабочая таблица", "Working table"}.In(language),
                       Caption{"Предложение", "Proposal"}.In(language),
                       Caption{"Исключено", "Left out"}.In(language),
                       Caption{"Выборок", "Samples"}.In(language),
                       Caption{"Ошибка смеси", "Mixture error"}.In(language));
    if (analysedWith)
        ShowTexts();
    if (analysis)
        ShowProposal();
}
