#pragma once
// What the log chart draws and where its edits go: the store, the live run's state and the working
// table. Builds the chart on the log page's plot, then redraws it or shows a range of the store.

#include "log_store.h"

class LiveSession;
class QCustomPlot;
class TLogChart;
class Table;

class LogChartFeed {
public:
    LogChartFeed(LogStore& store, LiveSession& live, Table& workingTable);

    // Once, with the log page's chart.
    void Setup(QCustomPlot* plot);
    TLogChart& Chart() const { return *chart; }
    // The chart again, once it has been filled (the log page shown, an undo of a table edit).
    void Redraw();
    // A run newly in the store: samples first..last drawn, without a cursor (nothing before the set-up).
    void Show(long first, long last);

private:
    LogStore& store;
    LiveSession& live;
    Table& workingTable;
    TLogChart* chart = nullptr;
};
