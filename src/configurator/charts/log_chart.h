#pragma once
// The log chart: the log store against time in thirteen series with their toggle buttons, the view
// (a range of samples drawn with a step), zoom, undo zoom, panning with the right button, the hints,
// the double-click that writes a table point, and the cursor that a click places and the arrow keys
// step. The chart's rules are the core's (log_view.h, log_cursor.h); this draws them. Drawing is
// refused while a live run goes on.

#include "log_chart_cursor.h"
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
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QWidget;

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
    // Draws the view with the step; the cursor's read-out is told, since the values at the cursor may
    // have changed (a table edit changes the "Tab" series).
    void FillChart(long step);
    // A fill with the current step, once the chart has been filled.
    void RedrawChart();
    void SetAxisTitles(const QString& left, const QString& bottom);
    // The view of samples first..last, with the step for that span, drawn on the whole level axis.
    void ShowView(long first, long last);
    // A run newly in the store (a load, the end of a live run): the view first..last, without a cursor.
    void ShowRun(long first, long last);

    // The sample the cursor stands at; none until a click or a key places it in a run.
    std::optional<long> Cursor() const { return cursor; }
    // Puts the cursor at a sample of the store (nothing before the chart has been filled). A cursor
    // outside the view takes the view along, centred on it with the view's width; otherwise only the
    // cursor's layer is drawn again.
    void MoveCursor(long index);
    // Puts the cursor at a sample and centres the view on it, keeping the view's width.
    void JumpTo(long index);
    const LogChartCursorLine& CursorLine() const { return cursorLine; }
    // The legend's name of a series ("RPM" for the one drawn as "RPM/100").
    static QString SeriesName(ChartSeries series);
    // The working table's output for a MAF at a raw throttle value, as the "Tab" series draws it.
    const TableOutput& TableValue() const { return hooks.tableValue; }

    long ViewStart = 0;
    long ViewEnd = 0;
    long ViewStep = 1;
    QString StepText = "0.01s";

    // A widget under the plot area, left of the series buttons: the plot keeps room for it at the bottom,
    // so the buttons keep the chart's whole height.
    void SetFooter(QWidget* widget);

    QPushButton* SeriesButton(ChartSeries series) const { return buttons[static_cast<std::size_t>(series)]; }
    QPushButton* MarkersButton() const { return markers; }
    // The hint of the last press or move, empty when hints are off.
    const QString& HintText() const { return hint; }

signals:
    // The cursor moved, or the values at it may have changed.
    void CursorChanged();
    // ShowRun has shown a new run.
    void RunShown();
    // PageUp (-1) or PageDown (+1) on the focused chart: to the previous or next marker.
    void MarkerStepAsked(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only a drag with the left button zooms; the right button pans.
    static constexpr Qt::MouseButtons ZoomButtons = Qt::LeftButton;
    // A press and release this close (in pixels, as QCustomPlot tells a click from a drag) is a click.
    static constexpr int ClickSlack = 3;

    void PlaceButtons();
    void ZoomTo(const QRect& rectangle, Qt::MouseButton button);
    void UndoZoom();
    // The series (last in order) and point under the pointer, among the drawn points.
    std::optional<std::pair<int, int>> SeriesAt(const QPoint& pointer) const;
    void MousePress(QMouseEvent& event);
    void MouseMove(QMouseEvent& event);
    void DoubleClick();
    bool KeyPress(const QKeyEvent& key);
    void PlaceCursorAt(const QPoint& pixel);
    // The cursor at index within the store; false when there is no run to place it in.
    bool SetCursor(long index);
    // The view of the same width centred on index, drawn; only the cursor's layer when it stays.
    void CentreOn(long index);
    // FillChart without telling the read-out.
    void Fill(long step);
    void ShowHint(const QString& text, const QPoint& pointer);
    void ViewFromAxis();

    QCustomPlot* plot;
    LogStore& store;
    Hooks hooks;
    std::array<QPushButton*, kChartSeriesCount> buttons{};
    QPushButton* markers = nullptr;
    QWidget* footer = nullptr;
    // The time axis follows the view until the user zooms or pans.
    bool axisFollowsView = true;
    QPoint pressPosition;
    Qt::MouseButton pressButton = Qt::NoButton;
    QPoint panFrom;
    QString hint;
    std::optional<long> cursor;
    LogChartCursorLine cursorLine;
};
