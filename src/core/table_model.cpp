/*
 * Carries out TableModel's edits on one TableContent: both table images, their knot marks and the
 * learned values. The shared work is done by free functions: parameters, region copies and knot
 * interpolation. The model only picks which set's image to pass and records knots through
 * setEntry. Most edits copy the whole content into Snapshot first, so Undo returns to the state
 * just before that edit. CopyRegion and ApplyCorrection take no snapshot.
 */
#include "table_model.h"

#include "knot_interpolation.h"
#include "numbers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Callers pass chart or log indexes that are 0..255 by construction; anything else is a bug that
// must not write outside the arrays.
void requireMaf(int x) {
    if (x < 0 || x >= MafCount)
        throw std::out_of_range("MAF index out of range: " + std::to_string(x));
}

} // namespace

TableModel::TableModel() {
    ::SetDefaultParameters(current.set1);
    ::SetDefaultParameters(current.set2);
    TakeSnapshot();
}

const TableImage& TableModel::image(TableSet set) const {
    return set == TableSet::First ? current.set1 : current.set2;
}

TableImage& TableModel::imageOf(TableSet set) {
    return set == TableSet::First ? current.set1 : current.set2;
}

// The knot mark goes to the same index as the entry, so a Tab2 knot is marked at 256 + MAF.
void TableModel::setEntry(TableSet set, int index, int value, bool markKnot) {
    imageOf(set)[index] = value;
    if (markKnot)
        (set == TableSet::First ? current.KnotMarks1 : current.KnotMarks2)[index] = KnotMark;
}

void TableModel::SetDefaultParameters(TableSet set) {
    ::SetDefaultParameters(imageOf(set));
}

void TableModel::ReadParameters(TableSet set, const ParameterTexts& texts) {
    ::ReadParameters(imageOf(set), texts);
}

void TableModel::CopyRegion(CopyMode mode, TableSet source, TableSet target) {
    ::CopyRegion(mode, image(source), imageOf(target));
}

void TableModel::SetPoint(TableCurve curve, int x, int y, bool interpolate) {
    // Checked before the snapshot, so an index out of range throws with nothing changed.
    requireMaf(x);
    TakeSnapshot();
    switch (curve) {
    case TableCurve::Set1Tab1:
        setEntry(TableSet::First, x, y, true);
        break;
    case TableCurve::Set1Tab2:
        // Below MAF 8 nothing is written, yet the snapshot is taken and interpolation still runs.
        if (x >= Tab2FirstMaf)
            setEntry(TableSet::First, tab2Index(x), y, true);
        break;
    case TableCurve::Set2Tab1:
        setEntry(TableSet::Second, x, y, true);
        break;
    case TableCurve::Set2Tab2:
        if (x >= Tab2FirstMaf)
            setEntry(TableSet::Second, tab2Index(x), y, true);
        break;
    case TableCurve::Learned:
        // With set1[40] = 120: y = 100 stores 0, while y = 130 stores 120.
        current.LearnedValues[x] = current.set1[x] > y ? 0 : current.set1[x];
        current.LearnedKnotMarks[x] = KnotMark;
        break;
    }
    if (interpolate)
        InterpolateKnots(x);
}

void TableModel::SetActiveTableValue(int x, int value, int tps, bool markKnot,
                                     std::string_view thresholdText) {
    requireMaf(x);
    TakeSnapshot();
    // The Tab2 branch skips interpolation and writes nothing below MAF 8.
    if (!table2InEffect(tps, thresholdText)) {
        setEntry(TableSet::First, x, value, markKnot);
        if (markKnot)
            InterpolateKnots(x);
    } else if (x >= Tab2FirstMaf) {
        setEntry(TableSet::First, tab2Index(x), value, markKnot);
    }
}

void TableModel::ReplaceOutputs(bool table2, const MafOutputs& outputs) {
    TakeSnapshot();
    // Entries left empty are skipped; a value of 300 is stored as 255 and -5 as 0.
    for (int maf = table2 ? Tab2FirstMaf : 0; maf < MafCount; ++maf) {
        if (const std::optional<int> value = outputs[static_cast<std::size_t>(maf)])
            setEntry(TableSet::First, table2 ? tab2Index(maf) : maf, std::clamp(*value, 0, 255), false);
    }
}

int TableModel::ActiveTableValue(int x, int tps, std::string_view thresholdText) const {
    requireMaf(x);
    return table2InEffect(tps, thresholdText) ? tab2Value(current.set1, x) : current.set1[x];
}

void TableModel::InterpolateKnots(int a) {
    ::InterpolateKnots(current, a, EndsInterpolation, Invert);
}

void TableModel::clearKnotMarks() {
    current.KnotMarks1.fill(0);
    current.KnotMarks2.fill(0);
    current.LearnedKnotMarks.fill(0);
}

void TableModel::replaceWithIdentity() {
    TakeSnapshot();
    for (int x = 0; x < MafCount; ++x)
        current.set1[x] = Invert ? 255 - x : x;
    CopyRegion(CopyMode::Tab1ToTab2, TableSet::First, TableSet::First);
    SetDefaultParameters(TableSet::First);
}

void TableModel::ApplyCorrection(int value, int begin, int end, CorrectionScope scope) {
    requireMaf(begin);
    requireMaf(end);
    const auto correct = [&](int x) {
        current.set1[x] = std::clamp(current.set1[x] + value, 0, 255);
        current.LearnedValues[x] = current.set1[x];
        current.KnotMarks1[x] = KnotMark;
    };
    // A whole-window correction interpolates from the window's end.
    int edited = end;
    if (scope == CorrectionScope::WholeWindow) {
        for (int x = begin; x <= end; ++x) {
            correct(x);
            current.LearnedKnotMarks[x] = KnotMark;
        }
    } else {
        // The rounded midpoint: 10..13 gives 11.5, which becomes 12, and 9..12 gives 10.5, which
        // becomes 10. At MAF 0 or 255 the neighbours' knots are left as they are.
        edited = roundHalfEven((begin + end) / 2.0L);
        correct(edited);
        if (edited > 0 && edited < MafCount - 1) {
            current.KnotMarks1[edited - 1] = 0;
            current.KnotMarks1[edited + 1] = 0;
        }
    }
    InterpolateKnots(edited);
}

void TableModel::ClearLearned(int begin, int end) {
    requireMaf(begin);
    requireMaf(end);
    TakeSnapshot();
    // If begin is above end, nothing is cleared, but the snapshot has already been taken.
    for (int x = begin; x <= end; ++x) {
        current.LearnedValues[x] = 0;
        current.KnotMarks1[x] = 0;
        current.LearnedKnotMarks[x] = 0;
    }
}

void TableModel::LoadTabFile(TableSet set, const TabFileContent& file) {
    // Knot marks stay. Without a complete learned block in the file, set 1 keeps its earlier
    // learned values.
    imageOf(set) = file.image;
    if (set == TableSet::First && file.learnedValues)
        current.LearnedValues = *file.learnedValues;
    TakeSnapshot();
}
