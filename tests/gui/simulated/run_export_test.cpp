// A live run on the simulated converter exported as MSL through the log page's menu: the file is dated
// by the run's start, not by the export.

#include "file_action.h"
#include "link_window_fixture.h"
#include "log.h"
#include "scoped_override.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RunExportTest : public LinkWindowTest {};

} // namespace

TEST_F(RunExportTest, AnExportedLiveRunIsDatedByItsStart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ChoosePort("Simulator");
    ASSERT_TRUE(form->Link()->Connected());
    QDateTime before = QDateTime::currentDateTime();
    // The capture date is read back at whole seconds. So before is cut to its second: if the run
    // starts at hh:mm:05.400, before becomes hh:mm:05, and a stamp of hh:mm:05 still counts as not
    // earlier than before.
    before.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
    Find<QAction>(form.get(), "ActionStart")->trigger();
    // Taken right after the start action, so the run's start lies between before and started.
    const QDateTime started = QDateTime::currentDateTime();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LiveData()->Store().size() >= 20; }, 3000));
    Find<QAction>(form.get(), "ActionStop")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->LiveData()->Live().ReaderRunning(); }, 2000));
    // The export comes in a later second than the start.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QDateTime::currentDateTime().toSecsSinceEpoch() > started.toSecsSinceEpoch() + 1; },
        3000));

    // The export's file dialog is answered with run.msl in the temporary folder instead of being
    // shown. The override lasts until the end of the test.
    const ScopedOverride<TFileAction::Chooser> chooser{
        TFileAction::DialogChooser(), [&](TFileAction&) { return folder.filePath("run.msl"); }};
    Find<QMenuBar>(form.get(), "ActionMainMenuBarLogGraph")->actions().at(4)->trigger();
    QFile file(folder.filePath("run.msl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const QByteArray prefix = "\"Capture Date: ";
    ASSERT_TRUE(lines[1].startsWith(prefix) && lines[1].endsWith('"')) << lines[1].toStdString();
    // The 15-character prefix (the quote plus "Capture Date: ") and the closing quote are
    // stripped, leaving only the stamp to parse.
    const QDateTime captured = QDateTime::fromString(
        QString::fromUtf8(lines[1].mid(prefix.size()).chopped(1)), "yyyy-MM-dd HH:mm:ss");
    // The export runs at least two whole seconds after started. So a stamp taken at export time
    // would fall after started and fail this check.
    EXPECT_TRUE(captured >= before && captured <= started) << lines[1].toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" | ").toStdString();
}
