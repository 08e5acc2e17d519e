/*
 * Runs the firmware upload from the open-file action. BeforeExecute clears the acceptance flag,
 * Accept records the chosen file, and DialogClosed uploads only if that same run of the dialog
 * accepted one. Upload checks the port and the live run, reads and parses the file, then exchanges
 * frames while the firmware page shows progress, and each outcome goes out through Reported. The
 * one-to-one action chains the same dialog with the table, sensor type and live start, going on
 * only when the upload succeeded.
 */
#include "firmware_update.h"

#include "actions.h"
#include "autotuning_setup_page.h"
#include "file_action.h"
#include "file_io.h"
#include "firmware_exchange.h"
#include "firmware_file.h"
#include "firmware_page.h"
#include "log.h"
#include "path_text.h"
#include "rxtx.h"
#include "table.h"

#include <cstdint>
#include <exception>

namespace {

constexpr int kSensorTypeFiveVolt = 2; // "0-5V Signal"

const char* const kCheckTheConverter =
    "Converter doesn't respond.\nPlease check the supply voltage, COM port and firmware update jumper\n\n"
    "Ошибка обновления. Конвертер не отвечает.\nПожалуйста проверьте питающее напряжение, COM порт, и "
    "перемычку обновления прошивки";

QString ResultMessage(UploadResult result) {
    switch (result) {
    case UploadResult::Uploaded:
        return "Firmware updated successfully.\n\nПрошивка успешно обновлена";
    case UploadResult::NoReply:
        // NoReply and Rejected share the converter-check text, each prefixed with its own cause.
        return "\nFailed: " + FromUtf8(kCheckTheConverter);
    case UploadResult::Rejected:
        return "CRC error.  " + FromUtf8(kCheckTheConverter);
    }
    // Reached only for a value outside the listed cases, which yields an empty message.
    return {};
}

} // namespace

TFirmwareUpdate::TFirmwareUpdate(QObject* owner, const Objects& objects) : QObject(owner), objects(objects) {
    TFileAction* open = objects.actions.FileOpenFirmware;
    // Cleared at every run, so a cancelled dialog cannot reuse a file accepted in an earlier run.
    connect(open, &TFileAction::BeforeExecute, this, [this] { acceptedThisTime = false; });
    connect(open, &TFileAction::Accept, this, &TFirmwareUpdate::FileOpenFirmwareOpenDialogCanClose);
    connect(open, &TFileAction::DialogClosed, this, &TFirmwareUpdate::FileOpenFirmwareOpenDialogClose);
    connect(objects.actions.ActionUpgradeFirmwareOneToOne, &QAction::triggered, this,
            &TFirmwareUpdate::ActionUpgradeFirmwareOneToOneExecute);
}

void TFirmwareUpdate::FileOpenFirmwareOpenDialogCanClose(const QString& name, bool&) {
    fileName = name;
    acceptedThisTime = true;
}

void TFirmwareUpdate::FileOpenFirmwareOpenDialogClose() {
    // Reset before the acceptance check, so a cancelled dialog leaves uploaded false and the
    // one-to-one chain stops.
    uploaded = false;
    if (!acceptedThisTime)
        return;
    // uploading spans the whole blocking upload, including the Reported emits inside it.
    uploading = true;
    uploaded = Upload();
    uploading = false;
}

bool TFirmwareUpdate::Upload() {
    if (!objects.link.Connected()) {
        emit Reported("COM port!!!", MessageKind::Message);
        return false;
    }
    // A live reader would be reading the same port the upload writes to.
    if (objects.log.Live().Going()) {
        emit Reported(
            "Stop the live run before updating the firmware: the upload needs the port to itself.\n\n"
            "Остановите запись перед обновлением прошивки: загрузке нужен порт целиком.",
            MessageKind::Message);
        return false;
    }
    FirmwareRead read;
    try {
        const FileBytes text = readWholeFile(ToPath(fileName));
        // The file's bytes are passed as a character view of pointer and size; a parse failure
        // comes back in read.error rather than as an exception.
        read = readConfiguratorFirmware({reinterpret_cast<const char*>(text.data.get()), text.size});
    } catch (const FileError&) {
        emit Reported("Error: File  not found.\n", MessageKind::Message);
        return false;
    } catch (const std::exception& failure) {
        emit Reported(QString::fromUtf8(failure.what()), MessageKind::Message); // a file too big for memory
        return false;
    }
    if (!read.error.empty()) {
        emit Reported(FromUtf8(read.error), MessageKind::Message);
        return false;
    }
    FrameExchange how;
    how.progress = [page = &objects.firmwarePage](int percent) { page->ShowUploadProgress(percent); };
    try {
        // The converter's answer comes back as a result value; an exception means the exchange
        // itself failed.
        const UploadResult result = exchangeFrames(objects.link, read.image, how);
        emit Reported(ResultMessage(result), MessageKind::Message);
        return result == UploadResult::Uploaded;
    } catch (const std::exception& failure) {
        // The port was open when the upload began: its failure now is told by the operation that
        // failed and the system's error number, not as a port that never opened.
        emit Reported(QString::fromUtf8(failure.what()), MessageKind::ErrorBox);
        return false;
    }
}

void TFirmwareUpdate::ActionUpgradeFirmwareOneToOneExecute() {
    objects.actions.FileOpenFirmware->Execute();
    // Repaints at once, so the window shows the upload's end state before anything further runs.
    objects.firmwarePage.window()->repaint();
    if (!uploaded)
        return;
    // A failed table write stops the chain before the sensor type and the start.
    objects.actions.ActionTableOneToOne->trigger();
    // A first run on a converter that did not take the 1:1 table would tune against the wrong one.
    if (!objects.workingTable.WriteTables())
        return;
    // Set before Start, because ActionStartExecute reads the sensor type for the log start
    // message.
    objects.setupPage.SelectSensorTypeQuietly(kSensorTypeFiveVolt);
    objects.actions.ActionStart->trigger();
}
