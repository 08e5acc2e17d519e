#pragma once
// The series of one recorded drive that judging the mixture needs, packed small, so that a 10-hour
// drive can be copied out of the log store quickly and worked on without holding the store's lock.

#include "log_store.h"

#include <cstdint>
#include <vector>

struct RecordedSample {
    std::uint16_t period = 0; // engine period as the converter measures it
    std::uint8_t maf = 0;
    std::uint8_t tps = 0;
    std::uint8_t o2 = 0;
    std::uint8_t converter = 0; // the output the ECU was given
    std::int16_t ect = 0;
};

using RecordedRun = std::vector<RecordedSample>;

// The store's samples; values outside a field's range are clamped into it.
RecordedRun recordedRun(const LogStore::View& view);

// The engine speed of each period, worked out once: RpmFromPeriod's exact rounding costs too much to
// repeat for every sample of a long drive, and a drive holds few distinct periods.
class EngineSpeeds {
public:
    int rpm(std::uint16_t period) {
        const int known = speeds[period];
        return known >= 0 ? known : learn(period);
    }

private:
    int learn(std::uint16_t period);

    std::vector<int> speeds = std::vector<int>(std::size_t{1} << 16, -1);
};
