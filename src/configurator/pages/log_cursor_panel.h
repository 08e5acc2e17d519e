#pragma once
// Under the log chart's plot: the cursor's read-out (the time and the value of every shown series at the
// cursor, in the user's units) and the list of the places marked with the marker key, with the
// buttons that go from one to the next. The chart's PageUp and PageDown do the same as the buttons.

#include "language.h"
#include "log_markers.h"
#include "log_readout.h"

#include <QWidget>

#include <functional>
#include <vector>

class LogStore;
class QPushButton;
class QTableWidget;
class TLogChart;

class TLogCursorPanel : public QWidget {
    Q_OBJECT
public:
    // What the units depend on besides the log: the O2 sensor selected, the throttle calibration.
    using UnitsSource = std::function<ReadoutUnits()>;

    TLogCursorPanel(TLogChart& chart, LogStore& store);

    void SetUnitsSource(UnitsSource source);
    void ApplyLanguage(Language language);

    // The read-out of the cursor as the chart and the units stand now.
    void ShowCursorValues();
    // The list of the markers the store holds now.
    void ShowMarkers();
    void ButtonLogMarkerPreviousClick();
    void ButtonLogMarkerNextClick();
    void LogMarkerListClick(int row);

protected:
    // The sensor type or the calibration may have changed on another page meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    // To the marker before (-1) or after (+1) the cursor.
    void StepMarker(int direction);
    void JumpToMarker(std::size_t position);

    TLogChart& chart;
    LogStore& store;
    UnitsSource units;
    std::vector<LogMarker> markers;
    Language language = Language::Russian;

    QTableWidget* LogCursorReadout;
    QTableWidget* LogMarkerList;
    QPushButton* ButtonLogMarkerPrevious;
    QPushButton* ButtonLogMarkerNext;
};
