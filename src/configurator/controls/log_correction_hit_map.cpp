/*
 * Fills a table widget with the correction hit map: the first column holds throttle headers and
 * the last row holds speed headers, with a grey blank corner between them. Every other cell shows
 * its sample count and mean error, coloured by ErrorColour. The table is a square of kRows + 1
 * cells per side to hold the headers. Each call to Show replaces the items it sets.
 */
#include "log_correction_hit_map.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSize = TargetLookup::kRows + 1;
constexpr int kHeaderRow = TargetLookup::kRows;

QTableWidgetItem* Item(const QString& text, const QColor& background) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(background);
    return item;
}

// Lean blue, rich red, full colour at 1 AFR (or 0.2 V) off and with a few hundred samples.
QColor ErrorColour(double leanness, int samples, bool afr) {
    const double full = afr ? 1.0 : 0.2;
    // The share is error strength times a sample weight clamped to 0.2..1, so even one sample
    // shows a fifth of the colour. Example: AFR error 0.5 with 150 samples gives 0.5 × 0.5 = 0.25,
    // so fade is 191.
    const double share = std::clamp(std::abs(leanness) / full, 0.0, 1.0) * std::clamp(samples / 300.0, 0.2, 1.0);
    const int fade = static_cast<int>(255 * (1 - share));
    return leanness > 0 ? QColor(fade, fade, 255) : QColor(255, fade, fade);
}

} // namespace

TLogCorrectionHitMap::TLogCorrectionHitMap() : QTableWidget(kSize, kSize) {
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    // Two short lines a cell: samples and mean error.
    QFont small = font();
    small.setPointSize(7);
    setFont(small);
}

void TLogCorrectionHitMap::Show(const LogCorrectionAnalysis& analysis, const TargetLookup& targets, bool afr) {
    const QColor header(0xCD, 0xCD, 0xCD);
    for (int row = 0; row < TargetLookup::kRows; ++row)
        setItem(row, 0, Item(QString::number(targets.throttleHeader(row)), header));
    for (int column = 1; column <= TargetLookup::kColumns; ++column)
        setItem(kHeaderRow, column, Item(QString::number(targets.speedHeader(column)), header));
    setItem(kHeaderRow, 0, Item({}, QColor(0x80, 0x80, 0x80)));
    for (int row = 0; row < TargetLookup::kRows; ++row) {
        for (int column = 1; column <= TargetLookup::kColumns; ++column) {
            const CellStatistics& cell =
                analysis.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
            if (cell.count == 0) {
                setItem(row, column, Item({}, Qt::white));
                continue;
            }
            // Volts are rich when positive, so their sign is flipped so that a positive value
            // means lean in both units; the printed error keeps its own sign.
            const double leanness = afr ? cell.meanError() : -cell.meanError();
            const QString error = QString::number(cell.meanError(), 'f', afr ? 2 : 3);
            setItem(row, column,
                    Item(QString::number(cell.count) + "\n" + error, ErrorColour(leanness, cell.count, afr)));
        }
    }
}
