// Actions and their menu bars: what each bar shows, hidden items, and enabled states that follow the
// action in every bar at once.

#include "gui_test_support.h"
#include "main_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

// Reads the object stored in the item's dynamic property and casts it to QAction. The result is
// null when the property is unset or holds no QAction, which is how sub-menu titles are told apart
// from items that stand for an action.
QAction* ActionOf(QAction* item) {
    return qobject_cast<QAction*>(item->property("zarniAction").value<QObject*>());
}

// One entry found by ItemsOf, paired with whether the user could reach it through the visible
// menus.
struct MenuItem {
    QAction* item;
    bool shown; // the item and every menu above it are visible
};

// Every item of a menu bar and its sub-menus that stands for an action.
std::vector<MenuItem> ItemsOf(QWidget* menu, bool menuShown = true) {
    std::vector<MenuItem> items;
    // Walks depth first. An item's shown flag is ANDed with its menu's flag, so a visible item
    // inside a hidden sub-menu still counts as not shown.
    for (QAction* item : menu->actions()) {
        const bool shown = menuShown && item->isVisible();
        // Both checks run on their own: a sub-menu title carries no action but still has children
        // to walk.
        if (ActionOf(item))
            items.push_back({item, shown});
        if (item->menu())
            for (const MenuItem& inner : ItemsOf(item->menu(), shown))
                items.push_back(inner);
    }
    return items;
}

// The six bars the enabled-state test walks. Each bar holds its own items, so all six must be
// checked to prove that a state follows the action everywhere.
const char* const MenuBars[] = {"ActionMainMenuBarTableGraph",   "ActionMainMenuBarTableCompare",
                                "ActionMainMenuBarLogGraph",     "ActionMainMenuBarDashboard",
                                "ActionMainMenuBarOptionsSetup", "ActionMainMenuBarFirmwareUpgrade"};

// A snapshot of one top-level entry of a bar. It is compared field by field against the tables in
// the tests.
struct TopItem {
    QString caption;
    QString action; // empty for a sub-menu
    bool hidden;
};

// Looks at the top level only, with no recursion into sub-menus. A sub-menu title yields an empty
// action name.
std::vector<TopItem> TopItemsOf(QMenuBar* bar) {
    std::vector<TopItem> items;
    for (QAction* item : bar->actions())
        items.push_back(
            {item->text(), ActionOf(item) ? ActionOf(item)->objectName() : QString(), !item->isVisible()});
    return items;
}

// EXPECT_EQ on vectors of TopItem needs this operator. PrintTo, found by gtest in the same
// namespace, makes a failing entry print as caption/action, plus " hidden" when it is hidden.
bool operator==(const TopItem& a, const TopItem& b) {
    return a.caption == b.caption && a.action == b.action && a.hidden == b.hidden;
}
void PrintTo(const TopItem& item, std::ostream* out) {
    *out << item.caption.toStdString() << "/" << item.action.toStdString() << (item.hidden ? " hidden" : "");
}

// Some captions end in a space ("Копировать " on the compare bar, "Открыть " on the options bar),
// and the compare is exact. On the compare bar every entry is a sub-menu, so none names an action,
// and all but the first two are hidden.
TEST(MainWindowActions, MenuBarsShowTheirItemsInOrder) {
    TForm1 form;
    const std::pair<const char*, std::vector<TopItem>> expected[] = {
        {"ActionMainMenuBarTableGraph",
         {{"Открыть", "TabFileOpen", false},
          {"Сохранить", "TabFileSave", false},
          {"Обнулить", "ActionNullTable", true},
          {"Замена &1:1", "ActionTableOneToOne", false},
          {"Копировать", "", false},
          {"Считать из конвертера", "ActionReadCoverter", false},
          {"Записать в конвертер", "ActionWriteConverter", false}}},
        {"ActionMainMenuBarTableCompare",
         {{"Открыть", "", false},
          {"Сохранить", "", false},
          {"Обнулить", "", true},
          {"Замена &1:1", "", true},
          {"Копировать ", "", true},
          {"Считать из конвертера", "", true},
          {"Записать в конвертер", "", true}}},
        {"ActionMainMenuBarLogGraph",
         {{"Открыть", "LogFileOpen", false},
          {"Сохранить", "LogFileSave", false},
          {"Папка записей", "LogRecordingsFolder", false},
          {"Экспорт CSV", "LogFileExportCsv", false},
          {"Экспорт MSL", "LogFileExportMsl", false},
          {"Экспорт PNG…", "LogChartExportPng", false}}},
        {"ActionMainMenuBarDashboard",
         {{"Сохранить все", "ActionSaveALL", false},
          {"Записать в конвертер", "ActionWriteConverter", false},
          {"Считать из конвертера", "ActionReadCoverter", false},
          {"Старт", "ActionStart", false},
          {"Стоп", "ActionStop", false}}},
        {"ActionMainMenuBarOptionsSetup",
         {{"Открыть ", "Nastroiki_FileOpen", false}, {"Сохранить", "Nastroiki_FileSaveAs", false}}},
        {"ActionMainMenuBarFirmwareUpgrade",
         {{"Обновить из файла", "FileOpenFirmware", false},
          {"Обновить с заменой &1:1", "ActionUpgradeFirmwareOneToOne", false}}}};
    for (const auto& [name, items] : expected) {
        auto* bar = Find<QMenuBar>(&form, name);
        ASSERT_TRUE(bar);
        // The bar name is streamed so a failure shows which bar differs.
        EXPECT_EQ(TopItemsOf(bar), items) << name;
    }

    auto* graphBar = Find<QMenuBar>(&form, "ActionMainMenuBarTableGraph");
    // Entry 4 is the only entry of the table graph bar with no action, so it must be the copy
    // sub-menu.
    QMenu* copy = graphBar->actions().at(4)->menu();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->actions().size(), 2);
    EXPECT_EQ(copy->actions()[0]->text(), "&1.1->1.2");
    EXPECT_EQ(ActionOf(copy->actions()[0])->objectName(), "ActionCopyOneToTwo");
    EXPECT_EQ(copy->actions()[1]->text(), "1.&2->1.1");
    EXPECT_EQ(ActionOf(copy->actions()[1])->objectName(), "ActionCopyTwoToOne");

    auto* compareBar = Find<QMenuBar>(&form, "ActionMainMenuBarTableCompare");
    QMenu* open = compareBar->actions().at(0)->menu();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->actions()[0]->text(), "&Tab1");
    EXPECT_EQ(ActionOf(open->actions()[0])->objectName(), "FileOpenCompare");
    EXPECT_EQ(open->actions()[1]->text(), "T&ab2");
    EXPECT_EQ(ActionOf(open->actions()[1])->objectName(), "FileOpenCompare2");
    // The compare bar's entry 4 is hidden, but its sub-menu still holds eight items.
    EXPECT_EQ(compareBar->actions().at(4)->menu()->actions().size(), 8);
}

TEST(MainWindowActions, ReadWriteAndStopStartDisabledInEveryBarThatShowsThem) {
    TForm1 form;
    // These three start disabled. Every other shown item is expected to start enabled.
    const QStringList disabledAtStart = {"ActionReadCoverter", "ActionWriteConverter", "ActionStop"};
    int readItems = 0;
    for (const char* name : MenuBars) {
        auto* bar = Find<QMenuBar>(&form, name);
        ASSERT_TRUE(bar);
        for (const auto& [item, shown] : ItemsOf(bar)) {
            // Hidden items are skipped so the entries buried in the hidden compare-bar menus don't
            // count.
            if (!shown)
                continue;
            const QString action = ActionOf(item)->objectName();
            EXPECT_EQ(item->isEnabled(), !disabledAtStart.contains(action))
                << name << " " << action.toStdString();
            // The bool adds 0 or 1. The expected 2 is one read item on the table graph bar and one
            // on the dashboard bar, as the first test's table lists them.
            readItems += action == "ActionReadCoverter";
        }
    }
    EXPECT_EQ(readItems, 2) << "read is offered on the table graph and dashboard bars";

    // A change of the action's state reaches every item at once.
    Find<QAction>(&form, "ActionReadCoverter")->setEnabled(true);
    Find<QAction>(&form, "ActionStart")->setEnabled(false);
    // This pass does not skip hidden items, so it checks every item tied to the two actions, shown
    // or not.
    for (const char* name : MenuBars)
        for (const auto& [item, shown] : ItemsOf(Find<QMenuBar>(&form, name))) {
            // Items are matched by the action they point to, not by caption, because the same
            // action appears under different captions and bars.
            if (ActionOf(item) == Find<QAction>(&form, "ActionReadCoverter")) {
                EXPECT_TRUE(item->isEnabled()) << name;
            }
            if (ActionOf(item) == Find<QAction>(&form, "ActionStart")) {
                EXPECT_FALSE(item->isEnabled()) << name;
            }
        }
}

TEST(MainWindowActions, MenuItemExecutesItsAction) {
    TForm1 form;
    QSignalSpy nulled(Find<QAction>(&form, "ActionNullTable"), &QAction::triggered);
    // Entry 2 of this bar is the null-table item, which is hidden there. Triggering it in code
    // still reaches the action once.
    Find<QMenuBar>(&form, "ActionMainMenuBarTableGraph")->actions().at(2)->trigger();
    EXPECT_EQ(nulled.count(), 1);

    // A disabled action cannot be executed from its menu item.
    QSignalSpy stopped(Find<QAction>(&form, "ActionStop"), &QAction::triggered);
    // Entry 4 of the dashboard bar is Stop, which starts disabled, so triggering it emits nothing.
    Find<QMenuBar>(&form, "ActionMainMenuBarDashboard")->actions().at(4)->trigger();
    EXPECT_EQ(stopped.count(), 0);
}

} // namespace
