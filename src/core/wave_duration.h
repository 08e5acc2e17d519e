#pragma once
// How long a PCM WAV file plays, read from its header. A sound path that cannot ask its device whether
// a sound still plays (the Windows PlaySound call) counts a cue as playing for this long.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// The playing time of the RIFF/WAVE bytes given (the header and the start of the data are enough: the
// data chunk's declared size counts). No value for anything that is not a readable WAVE header.
std::optional<std::chrono::milliseconds> waveDuration(std::span<const std::uint8_t> bytes);
