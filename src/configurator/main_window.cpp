#include "main_window.h"

#include "actions.h"
#include "autotuning_setup_page.h"
#include "control_factory.h"
#include "dashboard_page.h"
#include "firmware_page.h"
#include "firmware_update.h"
#include "key_preview.h"
#include "language_switch.h"
#include "live_run.h"
#include "log.h"
#include "log_correction_page.h"
#include "log_page.h"
#include "main_page.h"
#include "o2_target_grid.h"
#include "path_text.h"
#include "platform_disk_sync.h"
#include "program_identity.h"
#include "report_presenter.h"
#include "rxtx.h"
#include "settings.h"
#include "system_locale.h"
#include "table.h"
#include "table_backups.h"
#include "table_compare_page.h"
#include "table_graph_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QTabWidget* PageControl(const char* name, int tabHeight) {
    auto* control = Named<QTabWidget>(name);
    control->setTabPosition(QTabWidget::South);
    control->setStyleSheet(QString("QTabBar::tab { height: %1px; }").arg(tabHeight));
    return control;
}

// A warning above the pages, hidden until there is something to warn of: seen on every page while a
// run goes on, where a box would hold up the run.
QLabel* RecordingNotice() {
    auto* notice = Named<QLabel>("LabelRecordingFailure");
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->setStyleSheet("QLabel { background-color: #FFE08A; color: #7A1F00; border: 1px solid #C05000; "
                          "padding: 4px; }");
    notice->hide();
    return notice;
}

// A tab sheet that holds an inner page control.
QWidget* SheetOf(const char* name, QTabWidget* inner) {
    auto* sheet = Named<QWidget>(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    return sheet;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(kConfiguratorCaption);
    // Every window of the program, message boxes included, uses the base font.
    QApplication::setFont(BaseFont());
    resize(727, 555);
    // Every file this window saves survives a power cut just after the save.
    useDurableSaves();
    actions = std::make_unique<TActions>(this);
    FormCreate();
    keyPreview = new TKeyPreview(
        this, [this](QKeyEvent& key) { return liveRun->FormKeyDown(key); },
        [this](QKeyEvent& key) { return liveRun->FormKeyUp(key); });
}

TForm1::~TForm1() {
    // Its handlers reach the live-run controller, which goes with the window's other children.
    delete keyPreview;
    // The live reader must end before the link it reads goes; a closed port wakes it at once.
    link->ClosePort();
    // Its analysis may be copying the store's drive: its thread ends before the store goes.
    delete logCorrectionPage;
    delete log;
}

void TForm1::FormCreate() {
    bus = std::make_unique<TZarniBroadcaster>();
    bus->AddListener(this);
    link = new TRXTX(this, *bus);
    targetGrid = new O2TargetGrid(this);
    workingTable = new Table(this);
    workingTable->SetLink(link);
    backups = std::make_unique<TableBackups>(
        ToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Backups"));
    workingTable->SetBackups(backups.get());
    log = new Log(this, *link, *bus, *workingTable, *targetGrid);
    comparisonTable = new Table(this);
    CreatePages();
    PutPagesIntoTabs();
    settings = new TSettings(this, {*actions, *mainPage, *dashboardPage, *setupPage, *targetGrid});
    PresentReports();
    settings->LoadAtStart();
    mainPage->CaptureFirmwareLabelPrefix();
}

void TForm1::CreatePages() {
    mainPage = new TMainPage(*actions, *bus, *workingTable);
    tableGraphPage = new TTableGraphPage(*actions, *workingTable);
    tableComparePage = new TTableComparePage(*actions, *comparisonTable);
    // The log's read-out and exports take O2 and throttle as the autotuning page, created below, sets
    // them up; the X–Y view judges the drive as the log correction page, created below too, would now.
    const auto units = [this] {
        return ReadoutUnits{setupPage->SensorType(), targetGrid->TpsMin(), targetGrid->TpsMax(),
                            DecimalSeparator()};
    };
    const auto judging = [this] {
        return LogXYJudging{logCorrectionPage->Context(), logCorrectionPage->Settings()};
    };
    logPage = new TLogPage(*actions, *log, units, judging);
    dashboardPage = new TDashboardPage(*actions, *workingTable, *log, *targetGrid);
    setupPage =
        new TAutotuningSetupPage({*actions, *link, *log, *targetGrid, *workingTable, *comparisonTable});
    logCorrectionPage = new TLogCorrectionPage({*log, *workingTable, *targetGrid, *setupPage, *dashboardPage});
    const auto shareBarColours = [this] {
        targetGrid->SetHeaderColours(dashboardPage->ThrottleBarColour(), dashboardPage->SpeedBarColour());
    };
    shareBarColours();
    connect(dashboardPage, &TDashboardPage::BarColoursChanged, this, shareBarColours);
    firmwarePage = new TFirmwarePage(*actions);
    liveRun = new TLiveRun(this, {*actions, *bus, *link, *log, *workingTable, *mainPage, *dashboardPage,
                                  *setupPage, *firmwarePage});
    firmwareUpdate =
        new TFirmwareUpdate(this, {*actions, *link, *log, *firmwarePage, *setupPage, *workingTable});
}

void TForm1::PresentReports() {
    presentReports(*link);
    presentReports(*log);
    presentReports(*workingTable);
    presentReports(*comparisonTable);
    presentReports(*liveRun);
    presentReports(*firmwareUpdate);
    presentReports(*settings);
}

void TForm1::PutPagesIntoTabs() {
    QTabWidget* tablePageControl = PageControl("TablePageControl", 30);
    tablePageControl->addTab(tableGraphPage, "График таблицы замены");
    tablePageControl->addTab(tableComparePage, "Устилита сравнения таблиц");
    tablePageControl->addTab(logCorrectionPage, "Коррекция по логу");

    QTabWidget* pageControl1 = PageControl("PageControl1", 30);
    pageControl1->tabBar()->setExpanding(false);
    pageControl1->addTab(setupPage, "Параметры автообучения");
    pageControl1->addTab(firmwarePage, "Обновление прошивки");

    QTabWidget* mainPageControl = PageControl("MainPageControl", 40);
    mainPageControl->addTab(mainPage, " ");
    mainPageControl->addTab(SheetOf("TableTabSheet", tablePageControl), "Таблица Замены");
    mainPageControl->addTab(logPage, "Графики лога");
    mainPageControl->addTab(dashboardPage, "Панель приборов");
    mainPageControl->addTab(SheetOf("SetupTabSheet", pageControl1), "Настройки");
    QLabel* recordingNotice = RecordingNotice();
    connect(log, &Log::RecordingNotice, recordingNotice, [recordingNotice](const QString& text) {
        recordingNotice->setText(text);
        recordingNotice->setVisible(!text.isEmpty());
    });
    auto* central = Named<QWidget>("CentralWidget");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(recordingNotice);
    layout->addWidget(mainPageControl, 1);
    setCentralWidget(central);

    languageSwitch = std::make_unique<TLanguageSwitch>(TLanguageSwitch::Objects{
        *mainPageControl, *tablePageControl, *pageControl1, *mainPage, *tableGraphPage, *tableComparePage,
        *logPage, *logCorrectionPage, *dashboardPage, *setupPage, *firmwarePage, *liveRun});
    connect(mainPage, &TMainPage::LanguageChosen, this,
            [this](int index) { languageSwitch->ApplyLanguage(index); });
}

void TForm1::AdoptProgressWindow(QWidget* progressWindow) {
    languageSwitch->AdoptProgressWindow(progressWindow);
}

void TForm1::Dispatch(TMessage& message) {
    // The controller is created last; nothing is broadcast before it exists.
    if (liveRun)
        liveRun->Dispatch(message);
}

void TForm1::FormClose() {
    // With a port open the converter gets "s", whether or not a run is going on.
    if (link->Connected()) {
        try {
            TMsgLogStop stop;
            bus->Broadcast(stop);
        } catch (...) {
            // An adapter pulled out: the settings are saved all the same.
        }
    }
    settings->SaveAtClose();
    logCorrectionPage->SaveSettingsAtClose();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An upload cut short leaves the converter without a whole firmware.
    if (firmwareUpdate->Uploading()) {
        event->ignore();
        return;
    }
    try {
        FormClose();
    } catch (...) {
        // Closing never stops on a failure.
    }
    event->accept();
}
