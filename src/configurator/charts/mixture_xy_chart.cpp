/*
 * Draws mixture-error points as one scatter graph per throttle band, each in its fixed colour from
 * the band table. Show sorts the points into per-band vectors by band index and sets a symmetric
 * error range. ShowTitles writes the axis labels and band legend names in the chosen language and
 * replots, so every change ends in a redraw.
 */
#include "mixture_xy_chart.h"

#include <qcustomplot.h>

namespace {

// Cold to hot as the throttle opens; each distinct from its neighbours on a white plot.
constexpr std::array<QRgb, MixtureXY::kBands> kBandColours = {
    qRgb(0, 0, 190),   qRgb(0, 80, 255),  qRgb(0, 160, 255), qRgb(0, 200, 190), qRgb(0, 170, 70),
    qRgb(120, 190, 0), qRgb(215, 185, 0), qRgb(255, 130, 0), qRgb(235, 60, 0),  qRgb(180, 0, 0)};

constexpr double kPointSize = 4;

// Each band covers ten percent of throttle: band 0 reads "0–9 %" and band 3 reads "30–39 %". The
// last band ends at 100 instead of its tens plus nine.
QString BandRange(int band) {
    const int last = band == MixtureXY::kBands - 1 ? 100 : band * 10 + 9;
    return QString("%1–%2 %").arg(band * 10).arg(last);
}

} // namespace

QColor TMixtureXYChart::BandColour(int band) {
    return QColor(kBandColours[static_cast<std::size_t>(band)]);
}

TMixtureXYChart::TMixtureXYChart(QCustomPlot* chart) : QObject(chart), plot(chart) {
    // Half a count beyond the ends, so that points at MAF 0 and 255 are whole.
    plot->xAxis->setRange(-2, 257);
    plot->yAxis->grid()->setZeroLinePen(QPen(QColor(90, 90, 90), 1.5));
    plot->legend->setVisible(true);
    plot->legend->setBrush(QColor(255, 255, 255, 210));
    plot->legend->setWrap(5);
    plot->legend->setFillOrder(QCPLegend::foRowsFirst);
    plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    for (int band = 0; band < MixtureXY::kBands; ++band) {
        QCPGraph* graph = plot->addGraph();
        const QColor colour = BandColour(band);
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setPen(QPen(colour));
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, colour, colour, kPointSize));
        graphs[static_cast<std::size_t>(band)] = graph;
    }
    // An empty first draw with a default MixtureXY's error limit gives the error axis a range
    // before any build finishes.
    Show({}, MixtureXY(1).errorLimit(), true);
    ShowTitles();
}

void TMixtureXYChart::Show(const std::vector<MixtureXY::Point>& points, double errorLimit, bool afrUnits) {
    std::array<QVector<double>, MixtureXY::kBands> x, y;
    // point.band indexes the arrays directly, so it must lie in 0..kBands-1.
    for (const MixtureXY::Point& point : points) {
        x[static_cast<std::size_t>(point.band)] << point.maf;
        y[static_cast<std::size_t>(point.band)] << point.error;
    }
    for (std::size_t band = 0; band < graphs.size(); ++band)
        graphs[band]->setData(x[band], y[band], true);
    plot->yAxis->setRange(-errorLimit, errorLimit);
    // Kept so that ShowTitles, also run from ApplyLanguage, labels the error axis in the right
    // unit.
    afr = afrUnits;
    ShowTitles();
}

void TMixtureXYChart::ApplyLanguage(Language chosen) {
    language = chosen;
    ShowTitles();
}

void TMixtureXYChart::ShowTitles() {
    plot->xAxis->setLabel("MAF");
    const Caption error = afr ? Caption{"Ошибка смеси, AFR", "Mixture error, AFR"}
                              : Caption{"Ошибка смеси, В", "Mixture error, V"};
    plot->yAxis->setLabel(error.In(language));
    const QString throttle = Caption{"Дроссель", "Throttle"}.In(language);
    for (int band = 0; band < MixtureXY::kBands; ++band)
        graphs[static_cast<std::size_t>(band)]->setName(throttle + " " + BandRange(band));
    plot->replot();
}
