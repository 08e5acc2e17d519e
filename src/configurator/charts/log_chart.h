#pragma once
// The log chart: the log store against time in thirteen series with their toggle buttons, the view
// (a range of samples drawn with a step), zoom, undo zoom, panning with the right button, the hints
// and the double-click that writes a table point. The chart's rules are the core's (log_view.h);
// this draws them. Drawing is refused while a live run goes on.

#include "log_csv.h"
#include "log_store.h"
#include "log_view.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <Qt>

#include <array>
#include <functional>
#include <optional>

class QCustomPlot;
class QMouseEvent;
class QPushButton;

class TLogChart : public QObject {
    Q_OBJECT
public:
    // What the chart asks of the rest of the program.
    struct Hooks {
        // A live run is in progress: fills are refused.
        std::function<bool()> running;
        // The converter has answered or the chart has been filled: only then do the mouse handlers act.
        std::function<bool()> dataReceived;
        // A fill has drawn the store: DataReceived becomes true.
        std::function<void()> setDataReceived;
        // The "Tab" series: the table's output for a sample.
        TableOutput tableValue;
        // A double-click's point: the table in effect at tps takes level at maf, marked as a knot.
        std::function<void(int maf, int level, int tps)> setTableValue;
    };
    TLogChart(QCustomPlot* plot, LogStore& store, Hooks hooks);

    void SetViewSpan(long count);
    void FillChart(long step);
    // A fill with the current step, once the chart has been filled.
    void RedrawChart();
    void SetAxisTitles(const QString& left, const QString& bottom);
    // The view of samples first..last, with the step for that span, drawn on the whole level axis.
    void ShowView(long first, long last);

    long ViewStart = 0;
    long ViewEnd = 0;
    long ViewStep = 1;
    QString StepText = "0.01s";

    QPushButton* SeriesButton(ChartSeries series) const { return buttons[static_cast<std::size_t>(series)]; }
    QPushButton* MarkersButton() const { return markers; }
    // The hint of the last press or move, empty when hints are off.
    const QString& HintText() const { return hint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only a drag with the left button zooms; the right button pans.
    static constexpr Qt::MouseButtons ZoomButtons = Qt::LeftButton;

    void PlaceButtons();
    void ZoomTo(const QRect& rectangle, Qt::MouseButton button);
    void UndoZoom();
    // The series (last in order) and point under the pointer, among the drawn points.
    std::optional<std::pair<int, int>> SeriesAt(const QPoint& pointer) const;
    void MousePress(QMouseEvent& event);
    void MouseMove(QMouseEvent& event);
    void DoubleClick();
    void ShowHint(const QString& text, const QPoint& pointer);
    void ViewFromAxis();

    QCustomPlot* plot;
    LogStore& store;
    Hooks hooks;
    std::array<QPushButton*, kChartSeriesCount> buttons{};
    QPushButton* markers = nullptr;
    // The time axis follows the view until the user zooms or pans.
    bool axisFollowsView = true;
    QPoint pressPosition;
    Qt::MouseButton pressButton = Qt::NoButton;
    QPoint panFrom;
    QString hint;
};
