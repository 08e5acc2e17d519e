/*
 * Builds every action the window's pages share, each a child of the window and given its member's
 * name as object name so it can be found by name. Plain actions come from NamedAction. Actions
 * that open a file dialog come from NamedFileAction, which also stores the dialog's filter,
 * default extension and category on the TFileAction. The constructor has to run before any page
 * connects handlers or adds menu items, since those read these pointers.
 */
#include "actions.h"

#include "file_action.h"

#include <QWidget>

namespace {

QAction* NamedAction(const char* name, const QString& caption, QObject* parent) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

// The filter uses the "Description|*.ext" form that TFileAction::DialogFilter converts; category
// is "File" unless the caller passes another, as FileOpenFirmware does.
TFileAction* NamedFileAction(const char* name, TFileAction::Kind kind, const QString& caption,
                             const QString& filter, const QString& defaultExt, QObject* parent,
                             const QString& category = "File") {
    auto* action = new TFileAction(kind, caption, parent);
    action->setObjectName(name);
    action->Filter = filter;
    action->DefaultExt = defaultExt;
    action->Category = category;
    return action;
}

} // namespace

// Every action is parented to window, so Qt deletes them together with it; the pointers held here
// must not be used after the window is destroyed.
TActions::TActions(QWidget* window) {
    using Kind = TFileAction::Kind;
    // An open action passes an empty default extension, so its dialog adds no suffix to a typed
    // name.
    LogFileOpen = NamedFileAction("LogFileOpen", Kind::OpenFile, "Открыть", "Log Files|*.log", {}, window);
    LogFileSave = NamedFileAction("LogFileSave", Kind::SaveAs, "Сохранить", "Log Files|*.log", "log", window);
    LogRecordingsFolder = NamedAction("LogRecordingsFolder", "Папка записей", window);
    LogFileExportCsv =
        NamedFileAction("LogFileExportCsv", Kind::SaveAs, "Экспорт CSV", "CSV Files|*.csv", "csv", window);
    LogFileExportMsl =
        NamedFileAction("LogFileExportMsl", Kind::SaveAs, "Экспорт MSL", "MSL Files|*.msl", "msl", window);
    LogChartExportPng =
        NamedFileAction("LogChartExportPng", Kind::SaveAs, "Экспорт PNG…", "PNG Images|*.png", "png", window);
    ActionNullTable = NamedAction("ActionNullTable", "Обнулить", window);
    ActionTableOneToOne = NamedAction("ActionTableOneToOne", "Замена 1:1", window);
    ActionCopyOneToTwo = NamedAction("ActionCopyOneToTwo", "1.1->1.2", window);
    ActionCopyTwoToOne = NamedAction("ActionCopyTwoToOne", "1.2->1.1", window);
    ActionReadCoverter = NamedAction("ActionReadCoverter", "Считать из конвертера", window);
    ActionWriteConverter = NamedAction("ActionWriteConverter", "Записать в конвертер", window);
    ActionSaveALL = NamedAction("ActionSaveALL", "Сохранить все", window);
    ActionStart = NamedAction("ActionStart", "Start", window);
    ActionStop = NamedAction("ActionStop", "Stop", window);
    Nastroiki_FileOpen = NamedFileAction("Nastroiki_FileOpen", Kind::OpenFile, "Открыть настройки",
                                         "Autotuning Files|*.cfg", {}, window);
    Nastroiki_FileSaveAs = NamedFileAction("Nastroiki_FileSaveAs", Kind::SaveAs, "Сохранить настройки",
                                           "Autotuning Files|*.cfg", {}, window);
    // Only this action gets an initial file name, which its dialog preselects; after an accepted
    // save FileName holds the accepted name instead.
    Nastroiki_FileSaveAs->FileName = "config";
    TabFileOpen =
        NamedFileAction("TabFileOpen", Kind::OpenFile, "Открыть", "Tab files|*.tab", ".tab", window);
    TabFileSave =
        NamedFileAction("TabFileSave", Kind::SaveAs, "Сохранить", "Tab Files|*.tab", ".tab", window);
    FileOpenCompare =
        NamedFileAction("FileOpenCompare", Kind::OpenFile, "Открыть", "Tab files|*.tab", ".tab", window);
    FileSaveAsCompare =
        NamedFileAction("FileSaveAsCompare", Kind::SaveAs, "Сохранить", "Tab Files|*.tab", ".tab", window);
    FileOpenCompare2 =
        NamedFileAction("FileOpenCompare2", Kind::OpenFile, "Tab2", "Tab File|*.tab", ".tab", window);
    FileSaveAsCompare2 =
        NamedFileAction("FileSaveAsCompare2", Kind::SaveAs, "Tab2", "Tab File|*.tab", ".tab", window);
    FileOpenFirmware = NamedFileAction("FileOpenFirmware", Kind::OpenFile, "Обновить из файла",
                                       "Firmware files|*.enc", {}, window, "FileOpenfirmware");
    ActionUpgradeFirmwareOneToOne =
        NamedAction("ActionUpgradeFirmwareOneToOne", "ActionUpgradeFirmwareOneToOne", window);

    // These start disabled. Every menu item built by AddItem copies the enabled state and follows
    // enabledChanged, so enabling them later enables their items in every menu bar.
    for (QAction* action : {ActionReadCoverter, ActionWriteConverter, ActionStop})
        action->setEnabled(false);
}
