#pragma once
// The system's own sound path for the cues: Qt Multimedia's sound effect where Qt has it, the Win32
// PlaySound call on Windows (Qt Multimedia is not built for the mingw-w64 cross-build).

#include "sound_output.h"

#include <memory>

std::unique_ptr<TSoundOutput> makeSystemSoundOutput();
