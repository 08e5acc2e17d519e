#include "system_sound_output.h"

#include "wave_duration.h"

#include <QApplication>
#include <QFile>

#include <windows.h>

#include <mmsystem.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

class TPlaySoundOutput : public TSoundOutput {
public:
    bool DeviceAvailable() const override { return waveOutGetNumDevs() > 0; }
    // PlaySound cannot be asked whether it still plays: the cue counts as playing for its length.
    bool IsPlaying() const override { return Clock::now() < playingUntil; }
    void PlayFile(const QString& path) override {
        const std::wstring file = path.toStdWString();
        if (!PlaySoundW(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
            return;
        playingUntil = Clock::now() + lengthOf(path);
    }
    void Beep() override { QApplication::beep(); }

private:
    using Clock = std::chrono::steady_clock;

    static std::chrono::milliseconds lengthOf(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The header and the chunks before the data are all that is needed.
        const QByteArray head = file.read(4096);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.constData());
        return waveDuration({bytes, std::size_t(head.size())}).value_or(std::chrono::milliseconds{});
    }

    Clock::time_point playingUntil{};
};

} // namespace

std::unique_ptr<TSoundOutput> makeSystemSoundOutput() {
    return std::make_unique<TPlaySoundOutput>();
}
