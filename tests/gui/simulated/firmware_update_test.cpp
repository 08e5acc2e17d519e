// The firmware update from the firmware page against the simulated converter in update mode, through
// the real port: what is sent, what the progress bar shows, the messages, and the combined command.

#include "autotuning_setup_page.h"
#include "file_action.h"
#include "firmware_files.h"
#include "firmware_update.h"
#include "link_window_fixture.h"
#include "live_run.h"
#include "log.h"
#include "scoped_override.h"
#include "table_model.h"

#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Compared whole against the recorded box texts, so every character has to match, including the
// blank line between the two languages.
const QString kUpdated = "Firmware updated successfully.\n\nПрошивка успешно обновлена";
const QString kCheck =
    "Converter doesn't respond.\nPlease check the supply voltage, COM port and firmware update "
    "jumper\n\nОшибка обновления. Конвертер не отвечает.\nПожалуйста проверьте питающее "
    "напряжение, COM порт, и перемычку обновления прошивки";

// Adds a temporary folder for firmware files, a file-dialog chooser answered from answers, a
// record of the dialogs offered, and every value the progress bar takes.
class FirmwareUpdateTest : public LinkWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        bar = Find<QProgressBar>(form.get(), "ProgressBar1");
        // QProgressBar emits valueChanged only when the value differs, so progress holds the
        // changes rather than each setValue call.
        QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) { progress.push_back(value); });
    }
    QString FirmwareFile(const QByteArray& text) const { return WriteFirmwareFile(folder, text); }
    // A fresh simulator per call, so FramesReceived and AcceptedFrames count only what follows.
    // The boxes are cleared after choosing so that messages from connecting are not counted.
    void ChooseConverterInUpdateMode(FaultSwitches faults, int framesInImage = 0) {
        ChooseOwnConverter(faults);
        converter->WithModel([&](ConverterModel& device) { device.SetUpdateMode(true, framesInImage); });
        boxes.Clear();
    }
    // The path is queued as the dialog's answer before the action fires; an empty path is what a
    // cancelled dialog returns.
    void UpdateFromFile(const QString& path) {
        answers = {path};
        Find<QAction>(form.get(), "FileOpenFirmware")->trigger();
    }
    std::vector<Bytes> AcceptedFrames() {
        return converter->WithModel([](const ConverterModel& device) { return device.AcceptedFrames(); });
    }

    QTemporaryDir folder;
    QStringList answers;
    QStringList dialogs;
    // Replaces the file dialog for as long as the fixture lives. Each request is logged as the
    // action's name and filter, and it is answered with the next queued path, or with an empty
    // string once none is left.
    ScopedOverride<TFileAction::Chooser> chooser{
        TFileAction::DialogChooser(), [this](TFileAction& action) {
            dialogs << action.objectName() + " " + action.DialogFilter();
            return answers.isEmpty() ? QString() : answers.takeFirst();
        }};
    QProgressBar* bar = nullptr;
    std::vector<int> progress;
};

} // namespace

// The table bears out at most four tries per frame: three rejections cost 4 + 4 = 8 transmissions
// for two frames, while four rejections stop after 4 with nothing accepted. The bar shows 62 after
// the first of two frames.
TEST_F(FirmwareUpdateTest, TheConverterAnswersDecideHowTheUploadEnds) {
    const struct {
        const char* name;
        FaultSwitches faults;
        QString message;
        std::size_t accepted;
        int transmissions;         // that reached the converter whole
        std::vector<int> progress; // the values the bar went through
    } cases[] = {
        {"every frame acknowledged", {}, kUpdated, 2, 2, {0, 62, 100}},
        {"three rejections, then an acknowledgement", {.rejectFrames = 3}, kUpdated, 2, 8, {0, 62, 100}},
        {"four rejections", {.rejectFrames = 4}, "CRC error.  " + kCheck, 0, 4, {0}},
        {"no answer", {.silent = true}, "\nFailed: " + kCheck, 0, 0, {0}},
        {"silent after the first frame", {.silentAfterFrames = 1}, "\nFailed: " + kCheck, 1, 2, {0, 62}},
        {"stale bytes after each reply", {.staleBytes = true}, kUpdated, 2, 2, {0, 62, 100}},
    };
    const QString path = FirmwareFile(kTwoFramesText);
    for (const auto& c : cases) {
        ChooseConverterInUpdateMode(c.faults);
        // Without this, a case that follows one ending at 0 would start from 0, emit nothing, and
        // lose the leading 0 of its expected values.
        bar->setValue(50); // as the page starts
        progress.clear();
        UpdateFromFile(path);
        EXPECT_EQ(boxes.Texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(progress, c.progress) << c.name;
        // The accepted frames must be a prefix of the file's frames, as many as the case names.
        // With silentAfterFrames = 1 that is the first frame only.
        const std::vector<Bytes> accepted = AcceptedFrames();
        EXPECT_EQ(accepted, std::vector<Bytes>(kFramesOfTwo.begin(), kFramesOfTwo.begin() + c.accepted))
            << c.name;
        EXPECT_EQ(converter->WithModel([](const ConverterModel& device) { return device.FramesReceived(); }),
                  c.transmissions)
            << c.name;
    }
    // Checked with contains, not equality, because the chooser is asked once per case.
    EXPECT_TRUE(dialogs.contains("FileOpenFirmware Firmware files (*.enc)"));
}

// Each case rewrites firmware.enc, which WriteFirmwareFile truncates, so no earlier text can carry
// over into the next case.
TEST_F(FirmwareUpdateTest, FilesThatGiveNoFramesToSendAreRefusedBeforeAnythingIsSent) {
    const struct {
        const char* name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"empty file", "", "No firmware in this file.\n\nВ файле нет прошивки."},
        {"not hexadecimal from the start", "<html>", "No firmware in this file.\n\nВ файле нет прошивки."},
        {"frame longer than the image", "0005AABB",
         "The firmware file is damaged: the frame at byte 0 announces 5 bytes, but only 2 follow.\n\n"
         "Файл прошивки повреждён: кадр с байта 0 объявляет 5 байт, а за ним следует только 2."},
        // Its first frame is whole: sent alone it would pass for the whole firmware.
        {"a stray line between whole frames", "0003AABBCC\r\nZZ\r\n0001DD\r\n",
         "The firmware file is damaged: line 2, column 1 holds \"Z\", which is not a hexadecimal digit. "
         "Nothing was sent.\n\n"
         "Файл прошивки повреждён: в строке 2, позиции 1 стоит \"Z\", а не шестнадцатеричная цифра. "
         "Ничего не отправлено."},
    };
    // One converter serves all cases, so its FramesReceived stays 0 only if no case sent a frame.
    ChooseConverterInUpdateMode({});
    for (const auto& c : cases) {
        boxes.Clear();
        UpdateFromFile(FirmwareFile(c.text));
        EXPECT_EQ(boxes.Texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(converter->WithModel([](const ConverterModel& device) { return device.FramesReceived(); }),
                  0)
            << c.name << ": no frame reached the converter";
    }
    boxes.Clear();
    UpdateFromFile(folder.filePath("missing.enc"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Error: File  not found.\n"});
    // progress is never cleared in this test, so an empty record means that no file here, good or
    // bad, moved the bar even once.
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(AcceptedFrames().empty());
}

// The path accepted earlier must not be reused. After the cancel no box appears, and the converter
// still holds only the two frames of the first upload.
TEST_F(FirmwareUpdateTest, ACancelledDialogUploadsNothingNotEvenTheFileAcceptedBefore) {
    ChooseConverterInUpdateMode({});
    UpdateFromFile(FirmwareFile(kTwoFramesText));
    ASSERT_EQ(boxes.Texts(), QStringList{kUpdated});
    boxes.Clear();
    UpdateFromFile(QString()); // the dialog cancelled
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(AcceptedFrames().size(), 2u);
}

// No port is chosen in this test. The combined command must stop at its message before it touches
// the First table or starts a run.
TEST_F(FirmwareUpdateTest, WithoutAPortTheCombinedCommandStopsAtTheMessage) {
    const TableImage before = form->WorkingTable()->Model().image(TableSet::First);
    answers = {FirmwareFile(kTwoFramesText)};
    Find<QAction>(form.get(), "ActionUpgradeFirmwareOneToOne")->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{"COM port!!!"});
    EXPECT_EQ(form->WorkingTable()->Model().image(TableSet::First), before);
    EXPECT_FALSE(form->LiveData()->Live().Running());
}

// The live run on the simulator port must keep going after the refusal, shown by the store still
// growing over the next 300 ms.
TEST_F(FirmwareUpdateTest, AnUploadIsRefusedWhileALiveRunHoldsThePortAndTheRunGoesOn) {
    ChoosePort("Simulator");
    form->LiveRun()->ActionStartExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LiveData()->Live().DataReceived(); }, 5000));
    boxes.Clear();
    UpdateFromFile(FirmwareFile(kTwoFramesText));
    EXPECT_EQ(
        boxes.Texts(),
        QStringList{"Stop the live run before updating the firmware: the upload needs the port to itself.\n\n"
                    "Остановите запись перед обновлением прошивки: загрузке нужен порт целиком."});
    EXPECT_TRUE(form->LiveData()->Live().Running());
    const std::size_t samples = form->LiveData()->Store().size();
    QTest::qWait(300);
    EXPECT_GT(form->LiveData()->Store().size(), samples);
    form->LiveRun()->ActionStopExecute();
}

TEST_F(FirmwareUpdateTest, TheWindowDoesNotCloseWhileAnUploadRuns) {
    ChooseConverterInUpdateMode({});
    std::vector<bool> closedDuringUpload;
    // Every value change during the upload tries to close the window. Two frames give three
    // changes (0, 62, 100), and each close is refused; the close after the upload succeeds.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] { closedDuringUpload.push_back(form->close()); });
    UpdateFromFile(FirmwareFile(kTwoFramesText));
    EXPECT_EQ(closedDuringUpload, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(form->close());
}

// The converter is loaded with a descending table (255 - maf), so only a real write of the
// one-to-one table can leave stored[maf] == maf.
TEST_F(FirmwareUpdateTest, TheCombinedCommandLeavesTheOneToOneTableOnTheConverterAndARunStreaming) {
    ChooseConverterInUpdateMode({}, 2);
    ConverterModel::Image tuned = ConverterModel::DefaultImage();
    for (int maf = 0; maf < 256; ++maf)
        tuned[std::size_t(maf)] = static_cast<std::uint8_t>(255 - maf);
    converter->WithModel([&](ConverterModel& device) { device.LoadImage(tuned); });
    SetBoxText("MaskEditO2REF", "3.33");
    const QString reference = BoxText("MaskEditO2REF");

    answers = {FirmwareFile(kTwoFramesText)};
    Find<QAction>(form.get(), "ActionUpgradeFirmwareOneToOne")->trigger();

    EXPECT_EQ(boxes.Texts(), QStringList{kUpdated});
    const TableImage written = form->WorkingTable()->Model().image(TableSet::First);
    const ConverterModel::Image stored =
        converter->WithModel([](const ConverterModel& device) { return device.StoredImage(); });
    // Compared over the whole length of the window's First table, not just the 256 entries checked
    // next.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stored.begin()));
    for (int maf = 0; maf < 256; ++maf)
        EXPECT_EQ(stored[std::size_t(maf)], maf) << maf;
    // After the command the sensor type is 2, the O2 reference typed before it is back in its box,
    // and a run is streaming into the store.
    EXPECT_EQ(form->SetupPage()->SensorType(), 2);
    EXPECT_EQ(BoxText("MaskEditO2REF"), reference);
    EXPECT_TRUE(form->LiveData()->Live().Running());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return converter->WithModel([](const ConverterModel& device) { return device.Streaming(); }); },
        3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->LiveData()->Store().size() > 10; }, 3000));
    form->LiveRun()->ActionStopExecute();
}
