#include "system_sound_output.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class TSoundEffectOutput : public TSoundOutput {
public:
    // Without an audio device a sound effect may report "playing" for ever, so it is never started.
    bool DeviceAvailable() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    bool IsPlaying() const override { return effect.isPlaying(); }
    void PlayFile(const QString& path) override {
        effect.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        effect.play();
    }
    void Beep() override { QApplication::beep(); }

private:
    QSoundEffect effect;
};

} // namespace

std::unique_ptr<TSoundOutput> makeSystemSoundOutput() {
    return std::make_unique<TSoundEffectOutput>();
}
