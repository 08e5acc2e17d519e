#pragma once
// Where the sound cues go; replaceable so tests can see what would be heard.

#include <QString>

class TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    virtual bool DeviceAvailable() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void PlayFile(const QString& path) = 0;
    virtual void Beep() = 0;
};
