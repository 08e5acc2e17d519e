/*
 * Sets the tab captions of three tab widgets in the chosen language, then has each page relabel
 * its own controls, and keeps the progress window's title in step. The language last applied is
 * remembered, so a progress window adopted later takes the matching caption at once. Before any
 * switch, the window keeps whatever title it had.
 */
#include "language_switch.h"

#include "autotuning_setup_page.h"
#include "dashboard_page.h"
#include "firmware_page.h"
#include "live_run.h"
#include "log_correction_page.h"
#include "log_page.h"
#include "main_page.h"
#include "sound_folder.h"
#include "table_compare_page.h"
#include "table_graph_page.h"

#include <QTabWidget>

namespace {

void SetTabCaption(QTabWidget& tabs, QWidget* page, const Caption& caption, Language language) {
    // indexOf finds the tab that holds the page, so the caption follows the page wherever its tab
    // sits.
    tabs.setTabText(tabs.indexOf(page), caption.In(language));
}

} // namespace

TLanguageSwitch::TLanguageSwitch(const Objects& objects) : objects(objects) {}

void TLanguageSwitch::ApplyLanguage(int index) {
    const Language language = LanguageOf(index);
    QTabWidget& main = objects.mainPageControl;
    // These two tabs are found by position in the main control rather than by page object, so
    // reordering its tabs changes which tab these captions land on.
    SetTabCaption(main, main.widget(1), {"Таблица Замены", "Conversion Table"}, language);
    SetTabCaption(main, &objects.logPage, {"Графики лога", "Log Graph"}, language);
    SetTabCaption(main, &objects.dashboardPage, {"Панель приборов", "Dashboard"}, language);
    SetTabCaption(main, main.widget(4), {"Настройки", "Options/Setup"}, language);
    SetTabCaption(objects.tablePageControl, &objects.tableGraphPage, {"График таблицы замены", "Table Graph"},
                  language);
    SetTabCaption(objects.tablePageControl, &objects.tableComparePage,
                  {"Утилита сранения таблиц", "Comparison"}, language);
    SetTabCaption(objects.tablePageControl, &objects.logCorrectionPage, {"Коррекция по логу", "Log correction"},
                  language);
    SetTabCaption(objects.pageControl1, &objects.setupPage, {"Параметры автообучения", "Autotuning options"},
                  language);
    SetTabCaption(objects.pageControl1, &objects.firmwarePage, {"Обновление прошивки", "Firmware Update"},
                  language);
    objects.mainPage.ApplyLanguage(language);
    objects.tableGraphPage.ApplyLanguage(language);
    objects.tableComparePage.ApplyLanguage(language);
    objects.logPage.ApplyLanguage(language);
    objects.logCorrectionPage.ApplyLanguage(language);
    objects.dashboardPage.ApplyLanguage(language);
    objects.setupPage.ApplyLanguage(language);
    objects.firmwarePage.ApplyLanguage(language);
    // Recorded before captioning, so CaptionProgressWindow sees the new language.
    applied = language;
    CaptionProgressWindow();
    // Only selector items 0 and 1 set the sound folder. Any other index relabels in Russian but
    // leaves the folder as it was.
    if (index == 0 || index == 1)
        objects.liveRun.SetSoundDir(kWorkingSoundFolder);
}

void TLanguageSwitch::AdoptProgressWindow(QWidget* window) {
    progressWindow = window;
    CaptionProgressWindow();
}

void TLanguageSwitch::CaptionProgressWindow() {
    // Does nothing until a window has been adopted and a language applied. The QPointer turns null
    // if the window is destroyed.
    if (progressWindow && applied)
        progressWindow->setWindowTitle(Caption{"Запись таблицы", "Writing table"}.In(*applied));
}
