/*
 * Decides on each call whether a cue plays, is dropped or becomes a beep. beepEnds, set by each
 * beep, holds back non-interrupting cues just as the output's own playing state does.
 */
#include "sound_player.h"

#include "system_sound_output.h"

#include <QFileInfo>

TSoundPlayer::TSoundPlayer() : TSoundPlayer(makeSystemSoundOutput()) {}

TSoundPlayer::TSoundPlayer(std::unique_ptr<TSoundOutput> output, std::function<Clock::time_point()> now)
    : output(std::move(output)), now(std::move(now)) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(const QString& path, bool interrupt) {
    if (!output->DeviceAvailable())
        return;
    const Clock::time_point at = now();
    // Example: a beep at 0 ms holds until 300 ms, so a cue asked for at 100 ms is dropped and one
    // at 300 ms plays.
    if (!interrupt && (output->IsPlaying() || at < beepEnds))
        return;
    if (QFileInfo(path).isFile()) {
        output->PlayFile(path);
    } else {
        output->Beep();
        beepEnds = at + kBeepLength;
    }
}
