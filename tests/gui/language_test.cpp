// The language switch through the language selector of the real window: every caption it writes,
// the menu items by position, the copied axis titles, the warning's place, the progress window and
// the sound folder.

#include "gui_test_support.h"
#include "live_run.h"
#include "main_window.h"
#include "progress_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <qcustomplot.h>

namespace {

// One expected caption per control: the object name looked up in the window and the exact text for
// each language. The comparison is exact, so trailing spaces such as the one in "Firmware V " or
// "Show as % " are part of the expectation.
struct Caption {
    const char* name;
    const char* russian;
    const char* english;
};

// Every control caption the switch writes.
const Caption ControlCaptions[] = {
    {"LabelFirmware", "Версия прошивки V ", "Firmware V "},
    {"LabelOS", "Лямбда", "O2 Sensor"},
    {"GroupBoxCorr", "Коррекция", "Correction"},
    {"CheckBoxAutocorr", "Автокоррекция", "Autocorrection"},
    {"LabelMafBeg", "MAF нач.", "MAF beg."},
    {"LabelMafEnd", "MAF кон.", "MAF end"},
    {"ButtonAplToTable", "Внести в таблицу", "Apply to table"},
    {"ButtonClrAllLearned", "Сброс всех обученных точек", "Clear all trained points"},
    {"ButtonClrCorrWindow", "Сброс в окне коррекции", "Clear only in corr.window"},
    {"GroupBoxRefO2", "Опорное значение сигнала лямбда зонда для автокоррекции",
     "Reference value of O2 sensor signal for autocorrection"},
    {"GroupBoxO2", "Лямбда зонд", "Oxygen sensor"},
    {"LabelO2Type", "Тип", "Type"},
    {"RadioButtonO2ShowVAFR", "Отображать в V/AFR", "show as V/AFR"},
    {"RadioButtonO2ShowN", "Отображать в отсчетах АЦП N", "show as ADC N"},
    {"GroupBoxMaf", "Штатный раходомер(VAF): при увеличении расхода воздуха",
     "Factory airflow meter(VAF): when airwlow rising"},
    {"RadioButtonVRise", "Выходное напряжение растет", "Output voltage rising"},
    {"RadioButtonVFall", "Выходное напряжение падает (INVERT)", "Output voltage falling (INVERT)"},
    {"ButtonCalibrate", "Калибровка", "Calibration"},
    {"ButtonLogCorrectionApply", "Применить к рабочей таблице", "Apply to the working table"},
    {"ButtonLogCorrectionEstimateDelay", "Оценить по поездке", "Estimate from the drive"},
    {"RadioButtonLogCorrectionTable1", "Таблица 1", "Table 1"},
    {"RadioButtonLogCorrectionTable2", "Таблица 2", "Table 2"},
    {"LabelLogCorrectionDelay", "Задержка датчика, мс (по умолчанию 200)", "Sensor delay, ms (default 200)"},
    {"LabelLogCorrectionStrength", "Сила, % (50)", "Strength, % (50)"},
    {"LabelLogCorrectionMaxStep", "Наибольший шаг на точку (8)", "Largest step per point (8)"},
    {"LabelLogCorrectionMinSamples", "Наименьшее число выборок на точку (30)", "Fewest samples per point (30)"},
    {"LabelLogCorrectionThrottleRate", "Дроссель быстрее, %/с (10)", "Throttle faster than, %/s (10)"},
    {"CheckBoxLogCorrectionIdle", "Без принудительного ХХ и отсечки", "Leave out forced idle and fuel cut"},
    {"CheckBoxLogCorrectionFullThrottle", "Без полного газа (> 95 %)", "Leave out full throttle (> 95 %)"},
    {"CheckBoxLogCorrectionTransients", "Без переходных режимов", "Leave out transients"},
    {"CheckBoxLogCorrectionRunStart", "Без первых 10 с поездки", "Leave out the first 10 s of a drive"},
    {"CheckBoxLogCorrectionO2Range", "Без неправдоподобных O2", "Leave out implausible O2"},
    {"CheckBoxLogCorrectionLearned", "Не трогать обученные точки", "Leave learned points alone"},
    {"CheckBoxLogCorrectionCoolant", "Без холодного двигателя, ECT ниже (выкл.)", "Leave out a cold engine, ECT below (off)"},
    {"RadioButtonTPSN", "Отображать в N", "Show as ADC N"},
    {"RadioButtonTPSPercent", "Отображать в %", "Show as % "},
    {"ButtonFillLoadTableWithO2RefValue", "Заполнить таблицу значением O2Ref", "Fill table with O2Ref value"},
    {"LabelFirmwareManual", "Инструкция по обновлению прошивки", "Firmware update instruction"},
    {"LabelAttention", "Внимание!!!", "Attention!!!"},
    {"LabelFollowFUpgrade", "Строго соблюдайте инструкцию по обновлению прошивки устройства",
     "Follow firmware upgrade instructions carefully"},
    {"LabelSmooth", "Сглаживание", "Smoothing"},
    {"LabelEnrichment", "Обогащение УН", "Enrichment"},
    {"LabelTpsThreshold", "Переход на таб.№2", "Table 2 threshold"},
    {"LabelTpsThrhdValue", "при значении TPS>", "TPS>"},
    {"LabelMafTime", "Выборка MAF 1/100сек *", "MAF sampling 1/100sec *"},
    {"LabelMafTimeCompare", "Выб-ка MAF 1/100сек", "MAF samp. 1/100sec"},
    {"LabelThreshold", "Порог срабатывания", "Threshold"},
    {"LabelEnrichmentFactor", "Обогащение +%", "Enrichment +%"},
    {"LabelEnleanmentFactor", "Спад обогащения -%", "Enleanment -%"},
    {"LabelThresholdCompare", "Порог", "Threshold"},
    {"ButtonLogMarkerPrevious", "Пред. метка", "Prev. marker"},
    {"ButtonLogMarkerNext", "След. метка", "Next marker"},
    // Copied from the table graph page's labels.
    {"LabelSm", "Сглаживание", "Smoothing"},
    {"LabelEnrch", "Обогащение УН", "Enrichment"},
    {"LabelTpsThrhd", "Переход на таб.№2", "Table 2 threshold"},
};

// A tab's caption is found through two names: the tab widget and the page widget inside it.
// Because the index comes from indexOf on the page, moving a page to another position within its
// tab widget does not change the result.
struct TabCaption {
    const char* control;
    const char* page;
    const char* russian;
    const char* english;
};

// Covers the pages of three tab widgets: the main one, the table one and the setup one. Each row
// gives the Russian and English tab text.
const TabCaption TabCaptions[] = {
    {"MainPageControl", "TableTabSheet", "Таблица Замены", "Conversion Table"},
    {"MainPageControl", "LogTabSheet", "Графики лога", "Log Graph"},
    {"MainPageControl", "DashboardTabSheet", "Панель приборов", "Dashboard"},
    {"MainPageControl", "SetupTabSheet", "Настройки", "Options/Setup"},
    {"TablePageControl", "TabSheetTableGraph", "График таблицы замены", "Table Graph"},
    {"TablePageControl", "TabSheetTableCompare", "Утилита сранения таблиц", "Comparison"},
    {"TablePageControl", "TabSheetLogCorrection", "Коррекция по логу", "Log correction"},
    {"PageControl1", "TabSheetAutotuningSetup", "Параметры автообучения", "Autotuning options"},
    {"PageControl1", "TabSheetFirmwareUpdate", "Обновление прошивки", "Firmware Update"},
};

// Lists a menu bar's top-level actions in order from the left. The check is by position, so an
// added, removed or reordered action fails here even when every caption still exists somewhere on
// the bar.
struct MenuCaptions {
    const char* bar;
    std::vector<std::pair<const char*, const char*>> items; // Russian, English, from the left
};

const MenuCaptions Menus[] = {
    {"ActionMainMenuBarLogCorrection", {{"Добавить лог…", "Add log…"}, {"Убрать добавленные логи", "Remove added logs"}}},
    {"ActionMainMenuBarLogGraph",
     {{"Открыть", "Open"},
      {"Сохранить", "Save"},
      {"Папка записей", "Recordings folder"},
      {"Экспорт CSV", "Export CSV"},
      {"Экспорт MSL", "Export MSL"},
      {"Экспорт PNG…", "Export PNG…"}}},
    {"ActionMainMenuBarTableCompare",
     {{"Открыть", "Open"},
      {"Сохранить", "Save"},
      {"Обнулить", "Null"},
      {"Замена 1:1", "1:1 Table"},
      {"Копировать", "Copy"},
      {"Считать из конвертера", "Read from Converter"},
      {"Записать в конвертер", "Write to Converter"}}},
    {"ActionMainMenuBarTableGraph",
     {{"Открыть", "Open"},
      {"Сохранить", "Save"},
      {"Обнулить", "Null"},
      {"Замена 1:1", "1:1 Table"},
      {"Копировать 1->2", "Copy 1->2"},
      {"Считать из конвертера", "Read from Converter"},
      {"Записать в конвертер", "Write to Converter"}}},
    {"ActionMainMenuBarDashboard",
     {{"Сохранить все", "Save all"},
      {"Записать в конвертер", "Write to converter"},
      {"Считать из конвертера", "Read from converter"},
      {"Старт", "Start"},
      {"Стоп", "Stop"}}},
    {"ActionMainMenuBarOptionsSetup", {{"Открыть", "Open"}, {"Сохранить", "Save"}}},
    {"ActionMainMenuBarFirmwareUpgrade",
     {{"Обновить из файла", "Update from file"},
      {"Обновить с заменой таблицы 1:1", "Update from file with table 1:1"}}},
};

// Tries QLabel first, then QAbstractButton, which covers push, check and radio buttons, then the
// QGroupBox title. Any other widget type yields "?", which matches no expected caption, so a name
// that resolves to an unexpected kind of widget fails instead of passing silently.
QString CaptionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    return "?";
}

// Builds the real main window with an adopted progress window and finds the language combo box
// that every test drives.
class LanguageTest : public ::testing::Test {
protected:
    // The form is shown before anything else, so its pages exist and can be laid out. The progress
    // window is set up against the form's working table and only then handed to the form. The last
    // line captures the combo box that Choose and the typing test use.
    LanguageTest() {
        form.resize(727, 555);
        form.show();
        progress.FormCreate(form.WorkingTable());
        form.AdoptProgressWindow(&progress);
        language = Find<QComboBox>(&form, "ComboBoxLanguage");
    }

    // As the user picks an item from the list.
    void Choose(int index) { language->setCurrentIndex(index); }

    // Checks every kind of caption the switch writes for one language: control texts, tab texts,
    // menu items by position, chart axis titles and the progress window's title.
    void ExpectCaptions(bool english) {
        for (const Caption& c : ControlCaptions) {
            // When Find yields no widget for a name, that row is skipped. Only the controls
            // present in the window are compared.
            if (QWidget* widget = Find<QWidget>(&form, c.name)) {
                // The literals hold UTF-8 Cyrillic, hence fromUtf8. Streaming c.name makes a
                // failure report which control differed.
                EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(english ? c.english : c.russian)) << c.name;
            }
        }
        for (const TabCaption& c : TabCaptions) {
            auto* tabs = Find<QTabWidget>(&form, c.control);
            // The tab text is read at the page's index inside its own tab widget. For example,
            // LogTabSheet inside MainPageControl must read "Графики лога" or "Log Graph".
            EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(&form, c.page))),
                      QString::fromUtf8(english ? c.english : c.russian))
                << c.page;
        }
        for (const MenuCaptions& menu : Menus) {
            const QList<QAction*> items = Find<QMenuBar>(&form, menu.bar)->actions();
            // The count is asserted before the loop so items[k] never indexes past the bar's
            // actions. A fatal failure here returns from ExpectCaptions only, not from the calling
            // test.
            ASSERT_EQ(items.size(), qsizetype(menu.items.size())) << menu.bar;
            for (std::size_t k = 0; k < menu.items.size(); ++k) {
                // Per the field comment, first is Russian and second is English. The bar name and
                // k are streamed so a failing position can be located.
                EXPECT_EQ(items[qsizetype(k)]->text(),
                          QString::fromUtf8(english ? menu.items[k].second : menu.items[k].first))
                    << menu.bar << " " << k;
            }
        }
        // The three charts share one output-axis title. The log chart has its own time and level
        // titles, checked next.
        const QString outTitle = english ? "Converter OUT" : "Выход конвертера";
        for (const char* chart : {"ChartTableGraph", "ChartCompare", "ChartDashboard"})
            EXPECT_EQ(Find<QCustomPlot>(&form, chart)->yAxis->label(), outTitle) << chart;
        auto* log = Find<QCustomPlot>(&form, "ChartLog");
        EXPECT_EQ(log->xAxis->label(), english ? "Time" : "Время");
        EXPECT_EQ(log->yAxis->label(), english ? "Signal Level" : "Уровень Сигнала");
        // The progress window's title belongs to the same switch, so it is checked alongside the
        // window's own captions.
        EXPECT_EQ(progress.windowTitle(), english ? "Writing table" : "Запись таблицы");
    }

    // Brings the Setup page and its firmware-update tab to the front, then reads the warning
    // label's left edge. The value is in the coordinates of the label's parent, as geometry()
    // gives it.
    int WarningLeftEdge() {
        Find<QTabWidget>(&form, "MainPageControl")->setCurrentWidget(Find<QWidget>(&form, "SetupTabSheet"));
        Find<QTabWidget>(&form, "PageControl1")
            ->setCurrentWidget(Find<QWidget>(&form, "TabSheetFirmwareUpdate"));
        // Lets pending show and layout events run. Without this, the label on a page that was
        // hidden until now could be read before the layout has placed it.
        QApplication::processEvents();
        return Find<QLabel>(&form, "LabelFollowFUpgrade")->geometry().left();
    }

    // The form is declared before progress, so it is fully constructed when progress is built with
    // &form as its parent. Members are initialised in declaration order.
    TForm1 form;
    TForm2 progress{&form};
    QComboBox* language = nullptr;
};

} // namespace

// Before any switch, the window shows its design texts. For example, LabelEnrichmentFactor reads
// "Обогащение+%" without a space, and the progress title reads "Запись/Writing". Switching to
// English and back must leave the switch's Russian set in place, so the label then reads
// "Обогащение +%" and the title "Запись таблицы".
TEST_F(LanguageTest, EnglishAndBackGiveTheSwitchsCaptionsNotTheDesignOnes) {
    EXPECT_EQ(Find<QLabel>(&form, "LabelEnrichmentFactor")->text(), "Обогащение+%") << "the design caption";
    EXPECT_EQ(progress.windowTitle(), "Запись/Writing");
    // No sound folder is set until a language is first chosen.
    EXPECT_TRUE(form.LiveRun()->SoundDir().isEmpty());

    Choose(1);
    ExpectCaptions(true);
    // The warning label's left edge is pinned for each language: 180 in English, 56 in Russian.
    EXPECT_EQ(WarningLeftEdge(), 180);
    // Choosing a language from the list sets the sound folder to "Sound/". Switching back to
    // Russian keeps it.
    EXPECT_EQ(form.LiveRun()->SoundDir(), "Sound/");
    Choose(0);
    ExpectCaptions(false);
    EXPECT_EQ(WarningLeftEdge(), 56);
    EXPECT_EQ(form.LiveRun()->SoundDir(), "Sound/");
    // The sub-items keep their captions.
    EXPECT_EQ(Find<QMenuBar>(&form, "ActionMainMenuBarTableCompare")
                  ->actions()
                  .at(0)
                  ->menu()
                  ->actions()
                  .at(0)
                  ->text(),
              "&Tab1");
}

// Typing a name that matches no item in the editable combo box leaves no current item. The window
// must then fall back to the Russian captions without touching a sound folder the user set
// elsewhere.
TEST_F(LanguageTest, TypedTextGivesRussianAndLeavesTheSoundFolder) {
    Choose(1);
    // The folder is changed after English is chosen, so the check below can tell whether the typed
    // text resets it.
    form.LiveRun()->SetSoundDir("Elsewhere/");
    language->setFocus();
    // Selecting all first makes the typed text replace the current item's text rather than append
    // to it.
    language->lineEdit()->selectAll();
    QTest::keyClicks(language->lineEdit(), "Deutsch");
    // qWaitFor keeps processing events until the index becomes -1 or 1000 ms pass. The assertion
    // stops the test if the combo box never drops its selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return language->currentIndex() == -1; }, 1000));
    QApplication::processEvents();
    ExpectCaptions(false);
    EXPECT_EQ(form.LiveRun()->SoundDir(), "Elsewhere/");
}

// The switch's caption is applied to a progress window adopted after the switch, not only to the
// one that existed when English was chosen.
TEST_F(LanguageTest, AProgressWindowAdoptedAfterASwitchTakesItsCaption) {
    Choose(1);
    // A second progress window, parented to the form, created while English is active.
    TForm2 later(&form);
    form.AdoptProgressWindow(&later);
    EXPECT_EQ(later.windowTitle(), "Writing table");
}
