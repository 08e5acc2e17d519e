#pragma once
// An axis ticker that puts the same number of minor ticks between every two major ticks, whatever
// step it chooses.

#include <qcustomplot.h>

class FixedSubTickTicker : public QCPAxisTicker {
public:
    explicit FixedSubTickTicker(int subTicks);

protected:
    int getSubTickCount(double tickStep) override;

private:
    int subTicks;
};
