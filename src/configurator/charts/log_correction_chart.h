#pragma once
// The chart of the correction from recorded drives over MAF 0..255: the output the drive ran on, the
// working table, the proposal (with the points the user left out), the samples used per point on a
// second axis, and the mean mixture error per point with its spread on a third. A click tells where
// along the MAF axis it fell.

#include "log_correction.h"

#include <QObject>

#include <bitset>

class QCPAxis;
class QCPErrorBars;
class QCPGraph;
class QCustomPlot;

class TLogCorrectionChart : public QObject {
    Q_OBJECT
public:
    explicit TLogCorrectionChart(QCustomPlot* plot);

    struct Shown {
        const TableStatistics& points;
        const std::array<int, MafCount>& working;
        const TableProposal& proposal;
        const std::bitset<MafCount>& excluded;
        bool afr; // the error in AFR, else in volts
    };
    void Show(const Shown& shown);
    void SetCaptions(const QString& inEffect, const QString& working, const QString& proposal,
                     const QString& excluded, const QString& samples, const QString& error);
    QCustomPlot* Plot() const { return plot; }

signals:
    // reach: a few pixels, in MAF counts, so a hand's click finds a point of about a pixel's width.
    void PointClicked(double maf, double reach);

private:
    QCustomPlot* plot;
    QCPAxis* errorAxis;
    QCPGraph* inEffectCurve;
    QCPGraph* workingCurve;
    QCPGraph* proposalCurve;
    QCPGraph* excludedPoints;
    QCPGraph* sampleCounts;
    QCPGraph* errorCurve;
    QCPErrorBars* errorSpread;
};
