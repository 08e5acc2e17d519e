/*
 * Turns one live packet into a log sample: each byte goes to its series, bytes 5 and 6 form the
 * period, byte 1 is unused.
 */
#include "live_packet.h"

LogSample LivePacket::toSample(bool markerHeld, int currentCorrection) const {
    LogSample sample;
    sample[LogSeries::Converter] = bytes[0];
    sample[LogSeries::Marker] = markerHeld ? kMarkerHeld : 0;
    sample[LogSeries::Enrichment] = bytes[2];
    sample[LogSeries::MAF] = bytes[3];
    sample[LogSeries::TPS] = bytes[4];
    sample[LogSeries::RPM] = period();
    sample[LogSeries::O2] = bytes[7];
    sample[LogSeries::Corr] = currentCorrection;
    return sample;
}
