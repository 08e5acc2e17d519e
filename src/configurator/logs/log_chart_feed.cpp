/*
 * Holds the store, the live session and the working table, and once Setup has run, the chart built
 * on them; Redraw and Show do nothing before then.
 */
#include "log_chart_feed.h"

#include "live_session.h"
#include "log_chart.h"
#include "table.h"

LogChartFeed::LogChartFeed(LogStore& store, LiveSession& live, Table& workingTable)
    : store(store), live(live), workingTable(workingTable) {}

void LogChartFeed::Setup(QCustomPlot* plot) {
    // The callbacks read the live run and the table at each call, not once here.
    chart = new TLogChart(
        plot, store,
        {.running = [this] { return live.Running(); },
         .dataReceived = [this] { return live.DataReceived(); },
         .setDataReceived = [this] { live.SetDataReceived(true); },
         .tableValue = [this](int maf, int tps) { return workingTable.ActiveTableValue(maf, tps); },
         .setTableValue = [this](int maf, int level,
                                 int tps) { workingTable.SetActiveTableValue(maf, level, tps, true); }});
}

void LogChartFeed::Redraw() {
    if (chart)
        chart->RedrawChart();
}

void LogChartFeed::Show(long first, long last) {
    if (chart)
        chart->ShowRun(first, last);
}
