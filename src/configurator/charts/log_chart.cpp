/*
 * Shows a recorded log as one level-over-time curve per series on a black plot, with a checkable
 * button per series, a markers button and an optional footer widget along the bottom. ViewStart
 * and ViewEnd hold the shown samples. ShowView, rubber-band zooms, right-button pans and CentreOn
 * set them and refill through Fill, which copies the chosen samples under the store's lock and
 * sets every graph from the same times. A cursor kept as a sample index is drawn by cursorLine and
 * moved by clicks and arrow keys. Input reaches the chart through an event filter on the plot, and
 * nothing is refilled during a live run.
 */
#include "log_chart.h"

#include "chart_controls.h"
#include "colour.h"
#include "log_cursor.h"
#include "numbers.h"
#include "time_axis_ticker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <qcustomplot.h>

#include <algorithm>

namespace {

constexpr int ButtonTop = 8;
// Between a footer and the series buttons.
constexpr int FooterGap = 4;
// The level axis' top, restored by every ShowView.
constexpr double LevelMax = 255;

// title goes on the button and into hover hints; legend names the graph and the button object, and
// is what SeriesName returns.
struct SeriesLook {
    const char* title;
    const char* legend;
    int colour; // 0x00BBGGRR
};

// Indexed by ChartSeries: entry j styles graph j and buttons[j], so the order must follow the
// enumeration.
constexpr SeriesLook Looks[kChartSeriesCount] = {
    {"MAF", "MAF", 0xA36644},         {"TPS", "TPS", 0xFF0080},       {"Converter", "Converter", 0x0080FF},
    {"Tab", "Tab", 0x0000B0},         {"Marker", "Marker", 0x0000FF}, {"Enrichment", "Enrichment", 0x00FFFF},
    {"RPM/100", "RPM", 0xFFD3A8},     {"O2", "O2", 0x0CD101},         {"Corr", "Corr", 0xC0DCBA},
    {"IAT", "IAT", 0xE49FEC},         {"ECT", "ECT", 0x8184ED},       {"O2SM", "O2SM", 0x9CE886},
    {"LogCorr", "LogCorr", 0xA8A5C9},
};

constexpr int LevelSubTicks = 4;
constexpr int TimeSubTicks = 9;

// The product is taken in long before conversion, so a sample's time is its index times kSampleMs,
// in seconds.
double SecondsOf(long index) {
    return static_cast<double>(index * kSampleMs) / 1000.0;
}

void StyleLogAxis(QCPAxis* axis, const QString& title) {
    const QColor labels = ColourFromBgr(0xC0C0C0);
    axis->setLabel(title);
    QFont font = axis->labelFont();
    font.setPointSize(12);
    axis->setLabelFont(font);
    axis->setLabelColor(labels);
    axis->setTickLabelColor(labels);
    axis->setBasePen(QPen(ColourFromBgr(0x808080)));
    axis->setTickPen(QPen(ColourFromBgr(0x808080)));
    axis->setSubTickPen(QPen(ColourFromBgr(0x808080)));
    axis->grid()->setPen(QPen(ColourFromBgr(0x808080), 0, Qt::DotLine));
}

} // namespace

TLogChart::TLogChart(QCustomPlot* plot, LogStore& store, Hooks hooks)
    : QObject(plot), plot(plot), store(store), hooks(std::move(hooks)), cursorLine(*plot) {
    plot->clearGraphs();
    plot->setBackground(Qt::black);
    plot->axisRect()->setBackground(Qt::black);
    plot->legend->setVisible(false);
    StyleLogAxis(plot->yAxis, "Уровень сигнала");
    plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new FixedSubTickTicker(LevelSubTicks)));
    plot->yAxis->setRange(0, LevelMax);
    // Lengths as (inside, outside): the level axis' major ticks reach both ways, all others outward.
    plot->yAxis->setTickLength(10, 10);
    plot->yAxis->setSubTickLength(0, 5);
    StyleLogAxis(plot->xAxis, "Время");
    plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TimeAxisTicker(*plot->xAxis, TimeSubTicks)));
    plot->xAxis->setTickLength(0, 10);
    plot->xAxis->setSubTickLength(0, 3);
    // The time axis spans 0..1 second until the first fill sets it from the data.
    plot->xAxis->setRange(0, 1);
    // Each segment as a line of its own: Qt strokes a wide antialiased polyline as one path, which for
    // the jagged view of a long log (every point a step of minutes apart) took half a second a fill.
    // The points, pens and colours are the same; only the joins' antialiasing differs.
    plot->setPlottingHint(QCP::phFastPolylines, true);

    // Graphs and buttons are made in the same loop, so graph j, buttons[j] and Looks[j] stay the
    // same series.
    for (int j = 0; j < kChartSeriesCount; ++j) {
        QCPGraph* graph = plot->addGraph();
        graph->setName(Looks[j].legend);
        graph->setPen(QPen(ColourFromBgr(Looks[j].colour), 2));
        auto* button = new QPushButton(Looks[j].title, plot);
        button->setObjectName(QString("LogSeries") + Looks[j].legend);
        button->setCheckable(true);
        button->setChecked(true);
        button->setFixedSize(ChartButtonWidth, ChartButtonHeight);
        // Hiding only toggles visibility: the data stays, and PointUnder skips a hidden graph, so
        // that graph gets no hover hint of its own.
        connect(button, &QPushButton::toggled, this, [this, j](bool on) {
            this->plot->graph(j)->setVisible(on);
            this->plot->replot();
        });
        buttons[static_cast<std::size_t>(j)] = button;
    }
    // Unlike the series buttons, markers starts unchecked, so the graphs draw without scatter
    // symbols.
    markers = new QPushButton("*****", plot);
    markers->setObjectName("LogSeriesMarkers");
    markers->setCheckable(true);
    markers->setFixedSize(ChartButtonWidth, ChartButtonHeight);
    connect(markers, &QPushButton::toggled, this, [this](bool on) {
        // Every graph, hidden ones included, so a series shown later already has the current
        // markers.
        for (int j = 0; j < this->plot->graphCount(); ++j)
            this->plot->graph(j)->setScatterStyle(
                QCPScatterStyle(on ? QCPScatterStyle::ssCircle : QCPScatterStyle::ssNone, 5));
        this->plot->replot();
    });
    PlaceButtons();

    plot->setSelectionRectMode(QCP::srmCustom);
    connect(plot->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rectangle, QMouseEvent* event) { ZoomTo(rectangle, event->button()); });
    // Tracking delivers MouseMove with no button held, which the hover hints need.
    plot->setMouseTracking(true);
    // The arrow keys step the cursor once the chart has the focus.
    plot->setFocusPolicy(Qt::StrongFocus);
    plot->installEventFilter(this);
}

QString TLogChart::SeriesName(ChartSeries series) {
    return Looks[static_cast<int>(series)].legend;
}

// The column hangs from the right edge: for an 800-pixel-wide plot left is 722, button j sits at y
// = 33 j + 8, and markers follows the last series button at the same pitch. The footer fills the
// bottom from x 0 to 4 pixels short of the column.
void TLogChart::PlaceButtons() {
    const int left = plot->width() - ChartButtonInsetFromRight;
    for (int j = 0; j < kChartSeriesCount; ++j)
        buttons[static_cast<std::size_t>(j)]->move(left, j * ChartButtonPitch + ButtonTop);
    markers->move(left, kChartSeriesCount * ChartButtonPitch + ButtonTop);
    if (footer) {
        const int height = footer->sizeHint().height();
        footer->setGeometry(0, plot->height() - height, left - FooterGap, height);
    }
}

void TLogChart::SetFooter(QWidget* widget) {
    footer = widget;
    footer->setParent(plot);
    footer->setAutoFillBackground(true);
    footer->show();
    QCPLayoutGrid* layout = plot->plotLayout();
    // Automatic margins off, and a bottom margin of the footer's height keeps the plot layout
    // clear of the footer laid over the widget.
    layout->setAutoMargins(QCP::msNone);
    layout->setMargins(QMargins(0, 0, 0, footer->sizeHint().height()));
    PlaceButtons();
    plot->replot();
}

// The step between drawn samples and its text for hints come from viewSpanFor for a span of count
// samples.
void TLogChart::SetViewSpan(long count) {
    const ViewSpan view = viewSpanFor(count);
    ViewStep = view.step;
    StepText = QString::fromStdString(view.text);
}

// CursorChanged follows the refill only when a cursor is set; Fill alone emits nothing, for
// callers that emit it themselves.
void TLogChart::FillChart(long step) {
    Fill(step);
    if (cursor)
        emit CursorChanged();
}

void TLogChart::Fill(long step) {
    // During a live run the chart keeps its last picture.
    if (hooks.running())
        return;
    std::array<QVector<double>, kChartSeriesCount> values;
    QVector<double> times;
    {
        // The store stays locked only while samples are copied; the graphs are set and drawn after
        // the lock is released.
        LogStore::View view = store.lock();
        const std::vector<std::size_t> indexes = drawnIndexes(ViewStart, ViewEnd, step, view.size());
        // With no sample in view, the graphs, the axis and the data flag are left as they were.
        if (indexes.empty())
            return;
        times.reserve(qsizetype(indexes.size()));
        for (auto& series : values)
            series.reserve(qsizetype(indexes.size()));
        for (const std::size_t index : indexes) {
            times.push_back(SecondsOf(static_cast<long>(index)));
            for (int j = 0; j < kChartSeriesCount; ++j)
                values[static_cast<std::size_t>(j)].push_back(
                    drawnValue(ChartSeries(j), view[index], hooks.tableValue));
        }
    }
    // Every graph gets the same times, so point i is the same sample in each, which the hints and
    // DoubleClick rely on.
    for (int j = 0; j < kChartSeriesCount; ++j)
        plot->graph(j)->setData(times, values[static_cast<std::size_t>(j)], true);
    // times.back() exists because indexes was not empty; the floor of SecondsOf(1) keeps a
    // single-sample log from a zero-width axis.
    if (axisFollowsView)
        plot->xAxis->setRange(0, std::max(times.back(), SecondsOf(1)));
    hooks.setDataReceived();
    plot->replot();
}

// Refills only once data has arrived, at the current step.
void TLogChart::RedrawChart() {
    if (hooks.dataReceived())
        FillChart(ViewStep);
}

void TLogChart::SetAxisTitles(const QString& left, const QString& bottom) {
    plot->yAxis->setLabel(left);
    plot->xAxis->setLabel(bottom);
    plot->replot();
}

// Following the view means each refill stretches the time axis from 0 to the last drawn sample.
void TLogChart::ShowView(long first, long last) {
    ViewStart = first;
    ViewEnd = last;
    axisFollowsView = true;
    plot->yAxis->setRange(0, LevelMax);
    SetViewSpan(last - first);
    FillChart(ViewStep);
}

void TLogChart::ShowRun(long first, long last) {
    // CursorChanged is emitted even with no cursor, after RunShown.
    cursor.reset();
    cursorLine.Place(std::nullopt);
    ShowView(first, last);
    emit RunShown();
    emit CursorChanged();
}

bool TLogChart::SetCursor(long index) {
    const std::size_t n = store.size();
    if (!hooks.dataReceived() || n == 0)
        return false;
    // Out-of-range indexes are clamped: with n = 100, -5 becomes 0 and 140 becomes 99.
    cursor = std::clamp(index, 0L, static_cast<long>(n) - 1);
    cursorLine.Place(SecondsOf(*cursor));
    return true;
}

void TLogChart::MoveCursor(long index) {
    if (!SetCursor(index))
        return;
    // A cursor still in view just moves its line; one that has left the view recentres the chart.
    const QCPRange shown = plot->xAxis->range();
    if (shown.contains(SecondsOf(*cursor)))
        cursorLine.Redraw();
    else
        CentreOn(*cursor);
    emit CursorChanged();
}

void TLogChart::JumpTo(long index) {
    if (!SetCursor(index))
        return;
    CentreOn(*cursor);
    emit CursorChanged();
}

// Converts the shown time range to sample indexes and asks centredView for the view around index,
// bounded by the store's size.
void TLogChart::CentreOn(long index) {
    const QCPRange shown = plot->xAxis->range();
    const long first = indexAtSeconds(shown.lower);
    const long last = indexAtSeconds(shown.upper);
    const SampleRange view = centredView(first, last, index, store.size());
    // A view that stays, or one that cannot be drawn during a live run, keeps its picture.
    if ((view.first == first && view.last == last) || hooks.running()) {
        cursorLine.Redraw();
        return;
    }
    plot->xAxis->setRange(SecondsOf(view.first), SecondsOf(view.last));
    // From here on the time range stays as set instead of following each refill; Fill, not
    // FillChart, because callers emit CursorChanged.
    axisFollowsView = false;
    ViewFromAxis();
    Fill(ViewStep);
}

// Sample indexes at the time axis' ends, used by the next Fill.
void TLogChart::ViewFromAxis() {
    ViewStart = indexAtSeconds(plot->xAxis->range().lower);
    ViewEnd = indexAtSeconds(plot->xAxis->range().upper);
}

void TLogChart::ZoomTo(const QRect& rectangle, Qt::MouseButton button) {
    switch (ZoomDragOf(rectangle, button, ZoomButtons)) {
    case ZoomDrag::None:
        break;
    case ZoomDrag::WholeView:
        UndoZoom();
        break;
    case ZoomDrag::ZoomIn:
        plot->axisRect()->zoom(QRectF(rectangle.normalized()));
        axisFollowsView = false;
        ViewFromAxis();
        // The step is recomputed for the narrower span, so the drawn density follows the new view.
        SetViewSpan(ViewEnd - ViewStart);
        FillChart(ViewStep);
        break;
    }
}

void TLogChart::UndoZoom() {
    // The whole store, from its first sample to its last.
    ShowView(0, static_cast<long>(store.size()) - 1);
}

bool TLogChart::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps an event from QCustomPlot; events of other objects are never filtered.
    if (watched != plot)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        // The button column and the footer follow the plot's right and bottom edges.
        PlaceButtons();
        break;
    case QEvent::MouseButtonPress: {
        auto& press = static_cast<QMouseEvent&>(*event);
        MousePress(press);
        // The rubber band starts only for a button that zooms: a drag with another (the right
        // button's pan) must not end in a zoom, nor show a band meanwhile.
        return !(ZoomButtons & press.button());
    }
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::MouseButtonRelease: {
        // A click without a drag places the cursor; QCustomPlot still ends its rubber band.
        const auto& release = static_cast<const QMouseEvent&>(*event);
        const QPoint at = release.position().toPoint();
        // A left press and a left release within ClickSlack pixels, counted as Manhattan distance,
        // make a click.
        if (release.button() == Qt::LeftButton && pressButton == Qt::LeftButton &&
            (at - pressPosition).manhattanLength() <= ClickSlack)
            PlaceCursorAt(at);
        break;
    }
    case QEvent::KeyPress:
        // Handled keys return true so QCustomPlot does not see them; other keys pass on.
        return KeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonDblClick: {
        auto& click = static_cast<QMouseEvent&>(*event);
        if (click.button() != Qt::LeftButton) {
            // Another button's double-click is its second press.
            MousePress(click);
            return true;
        }
        // A left double-click edits the table only once data has arrived, and is kept from
        // QCustomPlot either way.
        if (hooks.dataReceived())
            DoubleClick();
        return true;
    }
    default:
        break;
    }
    return false;
}

// The graph index and the point's index within that graph.
std::optional<std::pair<int, int>> TLogChart::SeriesAt(const QPoint& pointer) const {
    if (const std::optional<PointUnderPointer> under = PointUnder(*plot, pointer))
        return std::pair{under->graph, under->point};
    return std::nullopt;
}

void TLogChart::ShowHint(const QString& text, const QPoint& pointer) {
    hint = text;
    // Also set as the widget's tool tip, so Qt's own tool-tip event shows the same text; an empty
    // text hides it.
    plot->setToolTip(hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(plot->mapToGlobal(pointer), hint, plot);
}

void TLogChart::MousePress(QMouseEvent& event) {
    if (!hooks.dataReceived())
        return;
    pressPosition = event.position().toPoint();
    pressButton = event.button();
    // The press point starts any right-button pan and is where DoubleClick reads its level and
    // time.
    panFrom = pressPosition;
    const auto found = SeriesAt(pressPosition);
    // No point under the press, or the graph's first point, clears the hint.
    if (!found || found->second == 0) {
        ShowHint({}, pressPosition);
        return;
    }
    const double value = (plot->graph(found->first)->data()->constBegin() + found->second)->value;
    ShowHint(QString::number(static_cast<long>(value)) + "  " + StepText, pressPosition);
}

void TLogChart::MouseMove(QMouseEvent& event) {
    if (!hooks.dataReceived())
        return;
    const QPoint pointer = event.position().toPoint();
    if (const auto found = SeriesAt(pointer)) {
        // One point index read on any graph is the same sample, since all graphs share their
        // times.
        const auto valueAt = [this, point = found->second](int series) {
            return static_cast<long>((plot->graph(series)->data()->constBegin() + point)->value);
        };
        const int o2 = static_cast<int>(ChartSeries::O2);
        // The O2 line is in every hint, shown or hidden.
        ShowHint(QString("%1=%2\n%3=%4\n%5")
                     .arg(Looks[found->first].title)
                     .arg(valueAt(found->first))
                     .arg(Looks[o2].title)
                     .arg(valueAt(o2))
                     .arg(StepText),
                 pointer);
    } else {
        ShowHint({}, pointer);
    }
    // Only while a pan started by a right press is still held.
    if (pressButton == Qt::RightButton && (event.buttons() & Qt::RightButton)) {
        // The right button pans the time axis.
        QCPAxis* time = plot->xAxis;
        // Example: dragging right by 50 pixels where a pixel is 0.1 s gives a shift of -5 s, so
        // the range moves 5 s earlier and the curves follow the pointer.
        const double shift = time->pixelToCoord(panFrom.x()) - time->pixelToCoord(pointer.x());
        time->setRange(time->range().lower + shift, time->range().upper + shift);
        // Reset so that each move shifts only by its own distance.
        panFrom = pointer;
        axisFollowsView = false;
        ViewFromAxis();
        FillChart(ViewStep);
    }
}

void TLogChart::DoubleClick() {
    const std::optional<AxisValues> at = ValuesAtPixel(*plot, pressPosition);
    if (!at)
        return;
    const int level = roundHalfEven(at->y);
    // Times left of zero count as zero.
    const double time = std::max(at->x, 0.0);
    // A second double-click without a new press falls outside the plot.
    pressPosition.setX(0);

    const QCPGraph* mafGraph = plot->graph(static_cast<int>(ChartSeries::Maf));
    std::vector<double> times;
    times.reserve(std::size_t(mafGraph->data()->size()));
    for (auto p = mafGraph->data()->constBegin(); p != mafGraph->data()->constEnd(); ++p)
        times.push_back(p->key);
    // The double-click's time is matched against the MAF graph's drawn times; the index found then
    // reads every graph.
    const std::optional<std::size_t> point = nearestDrawnPoint(times, time);
    if (!point)
        return;
    const auto valueAt = [this, point](ChartSeries series) {
        return static_cast<int>(
            (plot->graph(static_cast<int>(series))->data()->constBegin() + int(*point))->value);
    };
    // MAF and level are clamped into 0..255 before the table is set, and the chart is then
    // refilled with the new table value.
    const int maf = std::clamp(valueAt(ChartSeries::Maf), 0, 255);
    const int tps = valueAt(ChartSeries::Tps);
    hooks.setTableValue(maf, std::clamp(level, 0, 255), tps);
    FillChart(ViewStep);
}

bool TLogChart::KeyPress(const QKeyEvent& key) {
    if (!hooks.dataReceived())
        return false;
    const long direction = key.key() == Qt::Key_Left ? -1 : 1;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const std::size_t n = store.size();
        if (n == 0)
            return false;
        if (!cursor) {
            // The first step puts the cursor in the middle of what the chart shows.
            MoveCursor(sampleNearest(plot->xAxis->range().center(), n));
            return true;
        }
        // Shift steps kCursorSecond samples at once; otherwise the step is one sample.
        const long step = key.modifiers() & Qt::ShiftModifier ? kCursorSecond : 1;
        MoveCursor(steppedSample(*cursor, direction * step, n));
        return true;
    }
    case Qt::Key_PageUp:
        // The page keys ask for the previous or next marker; the chart itself does not move.
        emit MarkerStepAsked(-1);
        return true;
    case Qt::Key_PageDown:
        emit MarkerStepAsked(1);
        return true;
    default:
        return false;
    }
}

void TLogChart::PlaceCursorAt(const QPoint& pixel) {
    // A click outside the plot area leaves the cursor where it was.
    if (const std::optional<AxisValues> at = ValuesAtPixel(*plot, pixel))
        MoveCursor(sampleNearest(at->x, store.size()));
}
