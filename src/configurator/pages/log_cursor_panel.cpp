/*
 * Builds the panel under the log chart that shows the values at the chart's cursor and the list of
 * markers found in the log store. The chart drives it: its CursorChanged, RunShown and
 * MarkerStepAsked signals, and each series button's toggle, call back into the panel. The panel
 * reads the sample at the cursor index from the store's view and writes it into a fixed grid of
 * name and value cells. Marker rows, the two buttons and the chart's step requests all end in
 * JumpToMarker, which moves the chart's cursor to the marker's sample index and selects that
 * marker's row. Only ShowMarkers replaces the marker vector, so steps and clicks work on the list
 * the last shown run left.
 */
#include "log_cursor_panel.h"

#include "control_factory.h"
#include "log_chart.h"
#include "log_store.h"
#include "system_locale.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Height of every row in both tables, and also their smallest column width; the read-out's fixed
// height is a whole multiple of it.
constexpr int RowHeight = 18;
// The read-out lists the time and the thirteen series as name and value side by side, three pairs to
// a row, so that it takes the chart's height and not its width: the time axis keeps its resolution.
constexpr int ReadoutEntries = 1 + kChartSeriesCount;
constexpr int ReadoutPairs = 3;
// Rounds up so that a partly filled last row still exists: with thirteen series, 14 entries give
// (14 + 2) / 3 = 5 rows, and the last row holds two pairs and one blank pair.
constexpr int ReadoutRows = (ReadoutEntries + ReadoutPairs - 1) / ReadoutPairs;
// The read-out's columns alternate name and value, so its fixed width is 3 * (68 + 60) = 384
// pixels plus the frame.
constexpr int NameWidth = 68;
constexpr int ValueWidth = 60;
// Time, MAF and engine speed, and a scroll bar.
constexpr int MarkerListWidth = 160;

// Shared by the read-out's first entry and the marker list's first header, so both switch language
// together.
constexpr Caption TimeCaption{"Время", "Time"};

// Gives a named table that cannot be edited and selects one whole row at a time, with no row
// header and no horizontal scroll bar. Callers adjust it further: the read-out turns off selection
// and the stretch of its last column.
QTableWidget* ReadOnlyTable(const char* name, int columns) {
    auto* table = Named<QTableWidget>(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    // Set before the columns exist: a stretched last column is never narrower than its first size.
    table->horizontalHeader()->setMinimumSectionSize(RowHeight);
    table->horizontalHeader()->setDefaultSectionSize(RowHeight);
    table->setColumnCount(columns);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// Reuses the cell's item and sets its text only when the text differs, so a refresh on every
// cursor move leaves unchanged cells alone; a missing item is created and given to the table.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

} // namespace

// The default units source supplies only the system's decimal separator; SetUnitsSource replaces
// it with the page's full source.
TLogCursorPanel::TLogCursorPanel(TLogChart& chart, LogStore& store)
    : chart(chart), store(store), units([] { return ReadoutUnits{.separator = DecimalSeparator()}; }) {
    setObjectName("LogCursorPanel");
    LogCursorReadout = ReadOnlyTable("LogCursorReadout", 2 * ReadoutPairs);
    LogCursorReadout->horizontalHeader()->hide();
    // The pair widths below are fixed, so the last column must not stretch as ReadOnlyTable set it
    // to.
    LogCursorReadout->horizontalHeader()->setStretchLastSection(false);
    LogCursorReadout->setSelectionMode(QAbstractItemView::NoSelection);
    LogCursorReadout->setFocusPolicy(Qt::NoFocus);
    LogCursorReadout->setShowGrid(false);
    for (int pair = 0; pair < ReadoutPairs; ++pair) {
        LogCursorReadout->setColumnWidth(2 * pair, NameWidth);
        LogCursorReadout->setColumnWidth(2 * pair + 1, ValueWidth);
    }
    // frameWidth is one side's frame, so both sides add twice that. With five rows the table is
    // 384 + f wide and 5 * 18 + f = 90 + f high, where f is the doubled frame. It never needs to
    // scroll.
    const int frame = 2 * LogCursorReadout->frameWidth();
    LogCursorReadout->setFixedSize(ReadoutPairs * (NameWidth + ValueWidth) + frame,
                                   ReadoutRows * RowHeight + frame);
    LogCursorReadout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LogMarkerList = ReadOnlyTable("LogMarkerList", 3);
    LogMarkerList->horizontalHeader()->setFixedHeight(RowHeight);
    // Time and MAF get fixed widths; the rpm column takes the rest because the last section
    // stretches.
    LogMarkerList->setColumnWidth(0, 66);
    LogMarkerList->setColumnWidth(1, 32);
    LogMarkerList->setMinimumWidth(MarkerListWidth);
    // Matches the read-out's height, so the two tables line up side by side.
    LogMarkerList->setFixedHeight(LogCursorReadout->height());
    ButtonLogMarkerPrevious = Named<QPushButton>("ButtonLogMarkerPrevious");
    ButtonLogMarkerNext = Named<QPushButton>("ButtonLogMarkerNext");

    auto* buttons = new QVBoxLayout;
    // The stretch pushes both buttons to the bottom of their column.
    buttons->addStretch(1);
    buttons->addWidget(ButtonLogMarkerPrevious);
    buttons->addWidget(ButtonLogMarkerNext);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 0, 2);
    layout->addWidget(LogCursorReadout);
    // Stretch factor 1: the marker list takes the extra width, and the read-out keeps its fixed
    // size.
    layout->addWidget(LogMarkerList, 1);
    layout->addLayout(buttons);

    connect(&chart, &TLogChart::CursorChanged, this, &TLogCursorPanel::ShowCursorValues);
    connect(&chart, &TLogChart::RunShown, this, &TLogCursorPanel::ShowMarkers);
    connect(&chart, &TLogChart::MarkerStepAsked, this, &TLogCursorPanel::StepMarker);
    // A series shown or hidden changes which entries the read-out packs, so each toggle redraws
    // it.
    for (int j = 0; j < kChartSeriesCount; ++j)
        connect(chart.SeriesButton(ChartSeries(j)), &QPushButton::toggled, this,
                &TLogCursorPanel::ShowCursorValues);
    connect(ButtonLogMarkerPrevious, &QPushButton::clicked, this,
            &TLogCursorPanel::ButtonLogMarkerPreviousClick);
    connect(ButtonLogMarkerNext, &QPushButton::clicked, this, &TLogCursorPanel::ButtonLogMarkerNextClick);
    connect(LogMarkerList, &QTableWidget::cellClicked, this,
            [this](int row, int) { LogMarkerListClick(row); });
    // Keyboard activation of a row jumps the same way a click does.
    connect(LogMarkerList, &QTableWidget::cellActivated, this,
            [this](int row, int) { LogMarkerListClick(row); });
    // Sets the captions in the starting language and draws the first read-out.
    ApplyLanguage(language);
}

// The new source is used at once, so the read-out shows the new units without waiting for a cursor
// move.
void TLogCursorPanel::SetUnitsSource(UnitsSource source) {
    units = std::move(source);
    ShowCursorValues();
}

// Ends with a redraw, so the read-out's time name also changes language.
void TLogCursorPanel::ApplyLanguage(Language chosen) {
    language = chosen;
    SetCaptions({{ButtonLogMarkerPrevious, {"Пред. метка", "Prev. marker"}},
                 {ButtonLogMarkerNext, {"След. метка", "Next marker"}}},
                language);
    LogCursorReadout->setToolTip(
        Caption{"Щелчок по графику ставит курсор; стрелки ←/→ сдвигают его на отсчёт, "
                "Shift+←/→ на секунду",
                "A click on the chart places the cursor; the arrow keys ←/→ move it "
                "by a sample, Shift+←/→ by a second"}
            .In(language));
    LogMarkerList->setToolTip(
        Caption{"Места, отмеченные пробелом во время записи; щелчок переводит туда курсор",
                "Places marked with the space bar during the run; a click takes the "
                "cursor there"}
            .In(language));
    ButtonLogMarkerPrevious->setToolTip(
        Caption{"Курсор на предыдущую метку (PageUp)", "Cursor to the previous marker (PageUp)"}.In(
            language));
    ButtonLogMarkerNext->setToolTip(
        Caption{"Курсор на следующую метку (PageDown)", "Cursor to the next marker (PageDown)"}.In(language));
    LogMarkerList->setHorizontalHeaderLabels(
        {TimeCaption.In(language), "MAF", Caption{"об/мин", "rpm"}.In(language)});
    ShowCursorValues();
}

void TLogCursorPanel::ShowCursorValues() {
    // An empty cursor clears the read-out to zero rows. A cursor past the store's end keeps the
    // names and leaves the values empty.
    const std::optional<long> at = chart.Cursor();
    if (!at) {
        LogCursorReadout->setRowCount(0);
        return;
    }
    std::optional<LogSample> sample;
    {
        // The view lives only in this block, so the store is held just while the one sample is
        // copied out.
        const LogStore::View view = store.lock();
        // Through the cast to an unsigned size, a negative cursor becomes a huge value and also
        // fails this check.
        if (static_cast<std::size_t>(*at) < view.size())
            sample = view[static_cast<std::size_t>(*at)];
    }
    // Units are read once per redraw, so every value in one read-out uses the same units.
    const ReadoutUnits inUse = units();
    LogCursorReadout->setRowCount(ReadoutRows);
    int entry = 0;
    // Entry e goes to row e / 3, in columns 2 * (e % 3) and the one after it; entry 4, for
    // example, lands in row 1, columns 2 and 3.
    const auto show = [this, &entry](const QString& name, const QString& value) {
        const int row = entry / ReadoutPairs;
        const int column = 2 * (entry % ReadoutPairs);
        SetCell(LogCursorReadout, row, column, name);
        SetCell(LogCursorReadout, row, column + 1, value);
        ++entry;
    };
    show(TimeCaption.In(language), QString::fromStdString(sampleTimeText(*at)));
    for (int j = 0; j < kChartSeriesCount; ++j) {
        const auto series = ChartSeries(j);
        // Only checked series take an entry, so the shown series pack together without gaps. A
        // missing sample leaves their values empty.
        if (chart.SeriesButton(series)->isChecked())
            show(TLogChart::SeriesName(series),
                 sample ? QString::fromStdString(readoutValue(series, *sample, inUse, chart.TableValue()))
                        : QString());
    }
    // The cells of the hidden series stay empty.
    while (entry < ReadoutRows * ReadoutPairs)
        show({}, {});
}

void TLogCursorPanel::ShowMarkers() {
    // Recomputed from the store each time a run is shown. setRowCount below drops rows left over
    // from a longer earlier list.
    markers = findMarkers(store.lock());
    LogMarkerList->setRowCount(static_cast<int>(markers.size()));
    for (std::size_t k = 0; k < markers.size(); ++k) {
        const int row = static_cast<int>(k);
        SetCell(LogMarkerList, row, 0, QString::fromStdString(sampleTimeText(markers[k].index)));
        SetCell(LogMarkerList, row, 1, QString::number(markers[k].maf));
        SetCell(LogMarkerList, row, 2, QString::number(markers[k].rpm));
    }
    // No row looks current until a jump selects one.
    LogMarkerList->clearSelection();
}

void TLogCursorPanel::ButtonLogMarkerPreviousClick() {
    StepMarker(-1);
}

void TLogCursorPanel::ButtonLogMarkerNextClick() {
    StepMarker(1);
}

void TLogCursorPanel::LogMarkerListClick(int row) {
    // Rows outside the list, such as -1, are ignored, so JumpToMarker only ever gets a valid
    // position.
    if (row >= 0 && static_cast<std::size_t>(row) < markers.size())
        JumpToMarker(static_cast<std::size_t>(row));
}

// previousMarker or nextMarker gets the cursor, which may be empty. When neither finds a marker,
// the cursor stays where it is.
void TLogCursorPanel::StepMarker(int direction) {
    const std::optional<std::size_t> position =
        direction < 0 ? previousMarker(markers, chart.Cursor()) : nextMarker(markers, chart.Cursor());
    if (position)
        JumpToMarker(*position);
}

// The position must lie inside markers. The list click checks it; the step takes it from
// previousMarker or nextMarker.
void TLogCursorPanel::JumpToMarker(std::size_t position) {
    chart.JumpTo(markers[position].index);
    // Selects the marker's row, so the list follows the buttons and the chart's PageUp and
    // PageDown.
    LogMarkerList->setCurrentCell(static_cast<int>(position), 0);
}

void TLogCursorPanel::showEvent(QShowEvent* event) {
    // Redraws after the base handling, since the units source may now give different values.
    QWidget::showEvent(event);
    ShowCursorValues();
}
