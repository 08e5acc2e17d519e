#pragma once
// The X–Y chart of the mixture error against MAF: one graph of points per throttle band, each in its
// band's colour from blue (throttle closed) to red (wide open), a legend of the bands and a line at
// no error.

#include "language.h"
#include "mixture_xy.h"

#include <QColor>
#include <QObject>

#include <array>
#include <vector>

class QCPGraph;
class QCustomPlot;

class TMixtureXYChart : public QObject {
    Q_OBJECT
public:
    explicit TMixtureXYChart(QCustomPlot* plot);

    // The points (by MAF, as MixtureXY gives them) on an error axis of ±errorLimit in AFR or volts.
    void Show(const std::vector<MixtureXY::Point>& points, double errorLimit, bool afr);
    void ApplyLanguage(Language chosen);

    QCPGraph* BandGraph(int band) const { return graphs[static_cast<std::size_t>(band)]; }
    static QColor BandColour(int band);

private:
    void ShowTitles();

    QCustomPlot* plot;
    std::array<QCPGraph*, MixtureXY::kBands> graphs{};
    Language language = Language::Russian;
    bool afr = true;
};
