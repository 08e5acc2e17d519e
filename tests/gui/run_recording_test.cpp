// The recording of a live run in the recordings folder, where other programs record their runs too.

#include "durable_file.h"
#include "log_file.h"
#include "path_text.h"
#include "read_only_folder.h"
#include "run_recording.h"
#include "scoped_override.h"

#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

struct TakenNames {
    const char* name;
    int taken; // how many of the names the recording tries are taken just before it creates them
};

void PrintTo(const TakenNames& names, std::ostream* out) {
    *out << names.name;
}

class RunRecordingNames : public ::testing::TestWithParam<TakenNames> {};

// Another program started in the same second takes the name between the look for a free name and the
// creation of the file: its file stays as it is, and the run is recorded under the next free name.
TEST_P(RunRecordingNames, ANameTakenByAnotherProgramIsPassedOverAndItsFileLeftAsItWas) {
    const QByteArray theirs = "another program's run";
    std::vector<std::filesystem::path> tried;
    const ScopedOverride<DurableFile::CreateHook> otherProgram{
        DurableFile::BeforeCreate(), [&](const std::filesystem::path& path) {
            tried.push_back(path);
            if (int(tried.size()) <= GetParam().taken)
                std::ofstream(path, std::ios::binary) << theirs.toStdString();
        }};
    LogStore store;
    QStringList boxes;
    const auto calibration = [] { return LogTpsRange{10, 200}; };
    RunRecording recording(
        store, calibration,
        {.box = [&](const QString& text) { boxes << text; }, .notice = [](const QString&) {}});
    recording.Start();
    for (int k = 0; k < 30; ++k)
        store.append(LogSample{});
    recording.Finish(true);

    // An earlier run of this second may hold a name too; the names are tried in order all the same.
    ASSERT_GE(int(tried.size()), GetParam().taken + 1);
    const QString first = FromPath(tried.front());
    const QString stem = first.chopped(int(QString(".log").size()));
    for (std::size_t i = 1; i < tried.size(); ++i)
        EXPECT_EQ(FromPath(tried[i]), stem + QString("_%1.log").arg(i + 1));
    for (int i = 0; i < GetParam().taken; ++i)
        EXPECT_EQ(ReadFile(FromPath(tried[std::size_t(i)])), theirs)
            << FromPath(tried[std::size_t(i)]).toStdString();
    const QString ours = FromPath(tried.back());
    EXPECT_EQ(ReadFile(ours), Bytes(encodeLogFile(store.lock(), {10, 200})));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    for (const std::filesystem::path& path : tried)
        QFile::remove(FromPath(path));
}

INSTANTIATE_TEST_SUITE_P(RunRecording, RunRecordingNames,
                         ::testing::Values(TakenNames{"NoneTaken", 0}, TakenNames{"FirstNameTaken", 1},
                                           TakenNames{"TwoNamesTaken", 2}),
                         [](const ::testing::TestParamInfo<TakenNames>& info) {
                             return std::string(info.param.name);
                         });

// The rewrite at the end of a run writes aside in the recordings folder: a folder that has come to
// refuse new files is named after the message, as for every other save.
TEST(RunRecordingRewrite, AFolderThatRefusesTheRewriteIsNamedAfterTheMessage) {
    LogStore store;
    QStringList boxes;
    RunRecording recording(
        store,
        [] {
            return LogTpsRange{10, 200};
        },
        {.box = [&](const QString& text) { boxes << text; }, .notice = [](const QString&) {}});
    recording.Start();
    for (int k = 0; k < 30; ++k)
        store.append(LogSample{});
    const std::filesystem::path folder = ToPath(RunRecording::Folder());
    {
        const ReadOnlyFolder readOnly(folder);
        if (!readOnly.failure().empty())
            GTEST_SKIP() << readOnly.failure();
        recording.Finish(true);
    }
    const QString named = FromPath(std::filesystem::absolute(folder));
    EXPECT_EQ(boxes, QStringList{"Log file save error\n\nThe folder refused the new file: " + named +
                                 "\n\nПапка не позволила создать новый файл: " + named});
}

} // namespace
