// The uploader's window against the simulated converter in update mode, through the real port: the
// port choice, the upload with its gauge and messages, and what a failure leaves.

#include "list_ports.h"
#include "port_without_permission.h"
#include "uploader_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The gauge's value at each of its paints: a repaint at once shows every step while the window is
// blocked.
class PaintRecorder : public QObject {
public:
    // Installs itself as an event filter on the gauge. The destructor removes it again, so the
    // gauge stops calling into the recorder once it is gone.
    explicit PaintRecorder(TGauge& gauge) : gauge(gauge) { gauge.installEventFilter(this); }
    ~PaintRecorder() override { gauge.removeEventFilter(this); }
    std::vector<int> shown;

protected:
    // Records the gauge's Progress() at each Paint event. Returning false lets the paint go on as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            shown.push_back(gauge.Progress());
        return false;
    }

private:
    TGauge& gauge;
};

} // namespace

// The port list must be exactly what ListPorts() reports, in its order, followed by "Simulator",
// with nothing chosen yet.
TEST_F(UploaderTest, StartsWithThePortsListedAndFirmwareDisabled) {
    EXPECT_EQ(form.windowTitle(), "Zarni Firmware Uploader");
    form.show();
    // Checked after show(), when the window has its frame.
    EXPECT_EQ(form.frameGeometry().size(), QSize(417, 209));
    QStringList expected;
    // The expected list comes from the same ListPorts() the window uses, so the check holds
    // whatever ports the machine has.
    for (const std::string& name : ListPorts())
        expected << QString::fromStdString(name);
    expected << "Simulator";
    QComboBox* com = Find<QComboBox>(&form, "COM");
    QStringList listed;
    for (int i = 0; i < com->count(); ++i)
        listed << com->itemText(i);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(com->currentText(), "");
    EXPECT_EQ(firmware->text(), "Firmware");
    EXPECT_FALSE(firmware->isEnabled());
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"Label1", "Port:"},
                  {"Label2", "Attention!!!"},
                  {"Label3", "Follow firmware upgrade"},
                  {"Label4", "instructions carefully"}};
    for (const auto& label : labels) {
        QLabel* found = Find<QLabel>(&form, label.name);
        EXPECT_EQ(found->text(), label.text);
        EXPECT_TRUE(found->font().bold()) << label.name;
    }
    EXPECT_EQ(gauge->ForeColor(), QColor(0, 0, 128));
    EXPECT_TRUE(gauge->ShowText());
}

// Each case sends the same two-frame file to a new converter with its own faults. In "three
// rejections", 8 transmissions for 2 frames means four sends per frame: four paints at 0, then
// four at 62, then 100. In "four rejections", the first frame's fourth refusal ends the upload
// with nothing accepted, and the port is closed.
TEST_F(UploaderTest, TheConverterAnswersDecideHowTheUploadEndsAndWhatStaysOpen) {
    const struct {
        const char* name;
        FaultSwitches faults;
        QString message;
        std::size_t accepted;
        int transmissions;
        std::vector<int> gauge; // the values shown, in order
        bool portStaysOpen;
    } cases[] = {
        {"every frame acknowledged", {}, "Upgrade is successful", 2, 2, {0, 62, 100}, true},
        {"three rejections, then an acknowledgement",
         {.rejectFrames = 3},
         "Upgrade is successful",
         2,
         8,
         {0, 0, 0, 0, 62, 62, 62, 62, 100},
         true},
        {"four rejections", {.rejectFrames = 4}, kRejected, 0, 4, {0, 0, 0, 0}, false},
        {"no answer", {.silent = true}, kNoReply, 0, 0, {0}, false},
        // Read as replies, the four stale bytes would reject the second frame four times.
        {"stale bytes before each frame are drained",
         {.staleBytes = true},
         "Upgrade is successful",
         2,
         2,
         {0, 62, 100},
         true},
    };
    // The file is written once and reused by every case.
    const QString path = FirmwareFile(kTwoFramesText);
    form.show();
    // The window must be exposed before the gauge's repaints arrive as Paint events for the
    // recorder.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto& c : cases) {
        // The new SimulatorServer replaces the previous case's converter, and typing its port
        // opens it.
        ChooseConverter(c.faults);
        ASSERT_TRUE(firmware->isEnabled()) << c.name;
        boxes.Clear();
        // The recorder is made after the port is chosen and destroyed at the end of the case, so
        // it sees only this upload's paints.
        PaintRecorder paints(*gauge);
        Upload(path);
        EXPECT_EQ(boxes.Texts(), QStringList{c.message}) << c.name;
        // Paints after the upload (the message box closing) show its last value again.
        std::vector<int> shown = paints.shown;
        // Keeps only as many values as the case expects. If fewer paints came, the shorter vector
        // stays and the comparison fails.
        shown.resize(std::min(shown.size(), c.gauge.size()));
        EXPECT_EQ(shown, c.gauge) << c.name;
        // The expected frames are the first c.accepted frames of kFramesOfTwo: 0 gives an empty
        // vector, 2 gives both frames.
        EXPECT_EQ(Device([](const ConverterModel& d) { return d.AcceptedFrames(); }),
                  std::vector<Bytes>(kFramesOfTwo.begin(), kFramesOfTwo.begin() + c.accepted))
            << c.name;
        EXPECT_EQ(Device([](const ConverterModel& d) { return d.FramesReceived(); }), c.transmissions)
            << c.name;
        // Firmware stays enabled only while the port remains open after the outcome.
        EXPECT_EQ(firmware->isEnabled(), c.portStaysOpen) << c.name;
    }
    // The chooser records the dialog's filters at each upload; the first upload's filters are
    // checked.
    EXPECT_EQ(filters.first(), "Firmware (*.enc);;All (*.*)");
}

// A rejection closes the port. Once the faults are cleared on the same model, typing the same port
// again reopens it. "0001DD" is one frame announcing 1 byte, so exactly one frame is accepted.
TEST_F(UploaderTest, AfterAFailureChoosingThePortAgainReopensItForTheNextTry) {
    ChooseConverter({.rejectFrames = 4});
    Upload(FirmwareFile("0001DD"));
    ASSERT_EQ(boxes.Texts(), QStringList{kRejected});
    EXPECT_FALSE(firmware->isEnabled());
    // Changes the faults of the model already being served, so the converter and its port stay the
    // same.
    Device([](ConverterModel& d) { d.SetFaults({}); });
    boxes.Clear();
    TypePort(QString::fromStdString(converter->SlavePath())); // the same port, chosen again
    ASSERT_TRUE(firmware->isEnabled());
    Upload(FirmwareFile("0001DD"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Upgrade is successful"});
    EXPECT_EQ(Device([](const ConverterModel& d) { return d.AcceptedFrames().size(); }), 1u);
}

// Every malformed file gets its own message and leaves the port open, so Firmware stays enabled. A
// missing file and a cancelled dialog send nothing either.
TEST_F(UploaderTest, FilesThatAreNotDigitPairsSendNothing) {
    const struct {
        const char* name;
        QByteArray text;
        QString message;
    } cases[] = {
        {"a line end at the end", "0003AABBCC0001DD\n", "'$\n' is not a valid integer value"},
        {"blanks between the bytes", "00 01 DD", "'$ ' is not a valid integer value"},
        {"an odd number of digits", "0001D",
         "The firmware file has an odd number of digits: its last byte is incomplete."},
        {"empty file", "", "No firmware in this file."},
        {"frame longer than the image", "0005AABB",
         "The firmware file is damaged: the frame at byte 0 announces 5 bytes, but only 2 follow."},
    };
    ChooseConverter({});
    for (const auto& c : cases) {
        boxes.Clear();
        Upload(FirmwareFile(c.text));
        EXPECT_EQ(boxes.Texts(), QStringList{c.message}) << c.name;
        EXPECT_TRUE(firmware->isEnabled()) << c.name;
    }
    boxes.Clear();
    // The chooser answers with a path that was never written.
    Upload(folder.filePath("missing.enc"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Cannot open file \"" + folder.filePath("missing.enc") + "\"."});
    boxes.Clear();
    // An empty answer from the chooser stands for a cancelled dialog and must bring no message.
    Upload(QString()); // the dialog cancelled
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // Counted over every attempt in this test, so none of them reached the converter.
    EXPECT_EQ(Device([](const ConverterModel& d) { return d.FramesReceived(); }), 0);
}

// Error 2 for a missing device node comes with the hint that the port is not present.
TEST_F(UploaderTest, APortThatCannotBeOpenedShowsTheSerialErrorAndLeavesFirmwareDisabled) {
    TypePort("/dev/no-such-port");
    EXPECT_EQ(boxes.Texts(), QStringList{"Unable to open com port (Error: 2)\n\n" + kNotPresentHint});
    EXPECT_FALSE(firmware->isEnabled());
}

// A listed name that starts with what was typed is not completed into it: "COM1" never opens "COM10".
TEST_F(UploaderTest, EnterOpensExactlyWhatWasTypedWhenAListedNameStartsWithIt) {
    // Completion only runs in a box that has the keyboard, as it has when a user types.
    form.show();
    // Activating the window and focusing the line edit lets completion run, as it does when a user
    // types.
    QApplication::setActiveWindow(&form);
    Find<QComboBox>(&form, "COM")->lineEdit()->setFocus();
    TypePort("Sim");
    // A null simulator shows that "Sim" was not completed to "Simulator".
    EXPECT_EQ(form.Simulator(), nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{"Unable to open com port (Error: 2)\n\n" + kNotPresentHint});
}

// Error 13 gets the dialout hint and error 11 the hint about a port held by another program. The
// boxes come in the order the ports were tried.
TEST_F(UploaderTest, APortWithoutPermissionOrHeldByAnotherAddsWhatToDoToTheSerialError) {
    PortWithoutPermission forbidden;
    forbidden.ChooseAsUnprivilegedUser([&] { TypePort(QString::fromStdString(forbidden.Path())); });
    PortHeldByAnother held;
    TypePort(QString::fromStdString(held.Path()));
    EXPECT_EQ(boxes.Texts(), QStringList({"Unable to open com port (Error: 13)\n\n" + kDialoutHint,
                                          "Unable to open com port (Error: 11)\n\n" + kHeldHint}));
    EXPECT_FALSE(firmware->isEnabled());
}

// Choosing "Simulator" from the list makes the window serve its own converter, reached through
// form.Simulator() rather than the fixture's converter.
TEST_F(UploaderTest, TheSimulatorEntryServesAConverterInUpdateMode) {
    ChooseListedPort("Simulator");
    ASSERT_TRUE(firmware->isEnabled());
    answers = {FirmwareFile(kTwoFramesText)};
    firmware->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList{"Upgrade is successful"});
    // Asserted first, so a missing simulator stops the test before it is dereferenced.
    ASSERT_NE(form.Simulator(), nullptr);
    EXPECT_EQ(form.Simulator()->WithModel([](const ConverterModel& d) { return d.AcceptedFrames(); }),
              kFramesOfTwo);
}
