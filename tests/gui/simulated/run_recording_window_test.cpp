// The run's recording against what can go wrong on the disk and at the stop, through the window: a
// disk that fills mid-run, a recordings folder that takes no file, and the reader's last read at the
// stop.

#include "durable_file.h"
#include "fault_matrix_fixture.h"
#include "pseudo_terminal.h"

#include <QDir>
#include <QTabWidget>

#include <atomic>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class RunRecordingWindowTest : public LinkWindowTest {
protected:
    void SetUp() override { saved.KeepListing(RunRecording::Folder()); }
    // A run a failed assertion left going ends here, so no recorder writes once the disk's stand-in
    // is gone.
    void TearDown() override {
        if (form->LiveData()->Live().Running())
            Trigger("ActionStop");
    }

    std::size_t Samples() { return form->LiveData()->Store().size(); }
    void Trigger(const char* action) { Find<QAction>(form.get(), action)->trigger(); }
    LogTpsRange Calibration() const { return {form->O2Grid()->TpsMin(), form->O2Grid()->TpsMax()}; }

    void ChooseTheSimulator() {
        ChoosePort("Simulator");
        ASSERT_TRUE(form->Link()->Connected());
        form->Link()->Simulator()->WithModel([](ConverterModel& device) { device.KeepSentPackets(true); });
    }
    void StartOnTheSimulator() {
        ASSERT_NO_FATAL_FAILURE(ChooseTheSimulator());
        StartRun();
    }
    void StartRun() {
        Trigger("ActionStart");
        ASSERT_FALSE(Find<QAction>(form.get(), "ActionStart")->isEnabled()) << "the run started";
    }
    std::vector<ConverterModel::Bytes> SentPackets() {
        return form->Link()->Simulator()->WithModel(
            [](const ConverterModel& device) { return device.SentPackets(); });
    }

    // The recording of the one run since the listing was kept holds the store, whole.
    void ExpectTheRecordingHoldsTheStore() {
        const QStringList recorded = saved.NewFiles(RunRecording::Folder());
        ASSERT_EQ(recorded.size(), 1) << recorded.join(", ").toStdString();
        EXPECT_EQ(SavedFiles::Bytes(recorded[0]),
                  Bytes(encodeLogFile(form->LiveData()->Store().lock(), Calibration())));
        QFile::remove(recorded[0]);
    }

    // The disk the recordings go to, full once filled.
    std::atomic<bool> diskFull{false};
    ScopedOverride<DurableFile::WriteHook> disk{DurableFile::BeforeWrite(), [this](std::size_t) {
                                                    if (diskFull)
                                                        throw FileError(FileError::Reason::CannotCreate,
                                                                        "write: No space left on device");
                                                }};
    SavedFiles saved;
};

TEST_F(RunRecordingWindowTest, ADiskThatFillsMidRunIsNoticedOnTheWindowAndToldOnceAtTheStop) {
    auto* notice = Find<QLabel>(form.get(), "LabelRecordingFailure");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isVisibleTo(form.get()));
    StartOnTheSimulator();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList recorded = saved.NewFiles(RunRecording::Folder());
            return recorded.size() == 1 && QFileInfo(recorded[0]).size() > qint64(20 * LogFileRecordSize);
        },
        5000))
        << "recorded while the run goes on";
    const QString file = saved.NewFiles(RunRecording::Folder())[0];

    diskFull = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisibleTo(form.get()); }, 3000));
    EXPECT_TRUE(boxes.Texts().isEmpty())
        << "no box holds up the run: " << boxes.Texts().join(" | ").toStdString();
    const QString told = notice->text();
    EXPECT_TRUE(
        told.startsWith("Recording this run on disk failed: the run is kept in memory only. To keep it, "
                        "save it elsewhere with \"Save\" in the menu of the \"Log Graph\" page.\n\n"
                        "Запись заезда на диск прервалась"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(file + "\nwrite: No space left on device")) << told.toStdString();
    const std::size_t now = Samples();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Samples() > now + 20; }, 2000)) << "the run goes on";
    Find<QTabWidget>(form.get(), "MainPageControl")
        ->setCurrentWidget(Find<QWidget>(form.get(), "LogTabSheet"));
    EXPECT_TRUE(notice->isVisibleTo(form.get())) << "seen on every page";

    Trigger("ActionStop");
    EXPECT_EQ(boxes.Texts(), QStringList{told}) << "told once more, and no failed save follows";
    EXPECT_FALSE(notice->isVisibleTo(form.get()));
    EXPECT_GT(Samples(), now + 20) << "the run stays in memory";
    QFile::remove(file);
}

// The recordings folder is a file: no recording can be created in it.
class RecordingsFolderRefusingFiles {
public:
    RecordingsFolderRefusingFiles() : previous(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString programFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(programFolder);
        QFile(programFolder + "/Logs").open(QIODevice::WriteOnly);
    }
    ~RecordingsFolderRefusingFiles() { qputenv("XDG_DATA_HOME", previous); }
    RecordingsFolderRefusingFiles(const RecordingsFolderRefusingFiles&) = delete;
    RecordingsFolderRefusingFiles& operator=(const RecordingsFolderRefusingFiles&) = delete;

private:
    QByteArray previous;
    QTemporaryDir home;
};

TEST_F(RunRecordingWindowTest, ARecordingThatCannotBeCreatedIsToldWhileThePacketsAreReadInStep) {
    const RecordingsFolderRefusingFiles refusing;
    // The user takes their time to read the box; the converter streams on meanwhile.
    boxes.HoldOpen(600ms);
    std::size_t readWhileTold = 0;
    boxes.OnAnswer = [&](const QString&) { readWhileTold = Samples(); };
    StartOnTheSimulator();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(
        boxes.Texts()[0].startsWith("This run is not recorded on disk: the file cannot be created.\n\n"
                                    "Эта запись не сохраняется на диск: файл не создаётся.\n\n"))
        << boxes.Texts()[0].toStdString();
    EXPECT_GE(readWhileTold, 20u) << "the stream is read while the box waits";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Samples() >= readWhileTold + 30; }, 3000));
    Trigger("ActionStop");
    form->LiveData()->Live().JoinReader();

    ExpectTheStoreHoldsWhatTheLineCarried(form->LiveData()->Store(), SentPackets());
    EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(" | ").toStdString();
}

// A packet whose bytes are all different from those of the packets around it.
std::vector<std::uint8_t> Packet(int k) {
    std::vector<std::uint8_t> packet(LivePacket::kSize);
    for (std::size_t i = 0; i < packet.size(); ++i)
        packet[i] = std::uint8_t(16 * k + int(i));
    return packet;
}

struct LastRead {
    const char* name;
    int bytesBeforeTheStop; // of the packet the reader is reading when the user stops
    int restAfterMs;        // when the rest of it arrives after the stop; -1: never
};

void PrintTo(const LastRead& read, std::ostream* out) {
    *out << read.name;
}

class StopDuringARead : public RunRecordingWindowTest, public ::testing::WithParamInterface<LastRead> {};

// A converter played by hand holds the reader inside a read across the stop, as a wireless link that
// stalls does. The packet that read takes in is appended to the store; the recording holds it too.
TEST_P(StopDuringARead, TheRecordingHoldsEverySampleTheStoreGot) {
    const LastRead& read = GetParam();
    PseudoTerminal line;
    const auto send = [&line](const std::vector<std::uint8_t>& bytes) {
        return ::write(line.MasterFd(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
    };
    TMsgSetComPort port(line.SlavePath());
    form->Broadcaster()->Broadcast(port);
    TMsgLogStart start(0);
    form->Broadcaster()->Broadcast(start);
    for (int k = 0; k <= 5; ++k) // the sign of life and five packets
        ASSERT_TRUE(send(Packet(k)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Samples() == 5; }, 2000));
    const std::vector<std::uint8_t> last = Packet(6);
    const auto split = last.begin() + read.bytesBeforeTheStop;
    ASSERT_TRUE(send({last.begin(), split}));
    QTest::qWait(20); // taken into the reader's read

    bool restSent = false;
    std::thread rest([&] {
        if (read.restAfterMs < 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(read.restAfterMs));
        restSent = send({split, last.end()});
    });
    TMsgLogStop stop;
    form->Broadcaster()->Broadcast(stop);
    rest.join();
    // Until the reader is gone, whenever that is.
    form->LiveData()->Live().JoinReader();

    EXPECT_EQ(Samples(), read.restAfterMs < 0 ? 5u : 6u);
    EXPECT_EQ(restSent, read.restAfterMs >= 0);
    ExpectTheRecordingHoldsTheStore();
}

INSTANTIATE_TEST_SUITE_P(RunRecording, StopDuringARead,
                         ::testing::Values(LastRead{"RestArrivesWhileTheStopSettles", 4, 10},
                                           LastRead{"NextPacketArrivesLate", 0, 300},
                                           LastRead{"HalfAPacketThenTheRestLate", 4, 300},
                                           LastRead{"AllButOneByteThenTheLastLate", 7, 300},
                                           LastRead{"TheRestNeverArrives", 4, -1}),
                         [](const ::testing::TestParamInfo<LastRead>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RunRecordingWindowTest, StopsAtRandomMomentsOfTheStreamLeaveTheRecordingEqualToTheStore) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> afterMs(0, 40);
    ChooseTheSimulator();
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        saved.KeepListing(RunRecording::Folder());
        StartRun();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Samples() >= 3; }, 3000));
        QTest::qWait(afterMs(random));
        Trigger("ActionStop");
        form->LiveData()->Live().JoinReader();
        ExpectTheRecordingHoldsTheStore();
    }
}

} // namespace
