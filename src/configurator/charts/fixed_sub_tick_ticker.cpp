/*
 * Makes the axis put the constructor's sub-tick count between every two major ticks.
 */
#include "fixed_sub_tick_ticker.h"

FixedSubTickTicker::FixedSubTickTicker(int subTicks) : subTicks(subTicks) {}

int FixedSubTickTicker::getSubTickCount(double) {
    return subTicks;
}
