/*
 * Binds a TableModel to its parameter boxes, a table chart and an optional dashboard. Each edit
 * goes to the model, and Redraw then copies the model's images into the chart curves, refreshes
 * the dashboard and emits Redrawn. ShowParameters writes the model's values into the boxes and
 * ReadParameters parses them back. SetupTableChart must run before SetupSecondSet and
 * SetupDashboard, because both dereference the chart. File failures become Reported signals.
 */
#include "table.h"

#include "colour.h"
#include "path_text.h"
#include "save_failure_text.h"

#include <QLineEdit>
#include <qcustomplot.h>

#include <exception>

Table::Table(QObject* owner) : QObject(owner) {}

void Table::SetupTableChart(QCustomPlot* plot, bool learnedCurve, const TTableChart::CurveStyle& curve0,
                            const TTableChart::CurveStyle& curve1, const ParameterBoxes& boxes) {
    boxes1 = boxes;
    model.SetEndsInterpolation(false);
    model.SetInvert(false);
    chart = new TTableChart(plot, learnedCurve, curve0, curve1);
    hasLearnedCurve = learnedCurve;
    connect(chart, &TTableChart::PointChosen, this, &Table::SetPoint);
    // A toggle click on the chart drops the model's knot marks; nothing is redrawn here.
    connect(chart, &TTableChart::ToggleClicked, this, [this] { model.clearKnotMarks(); });
    connect(chart, &TTableChart::AxesRestored, this, &Table::Redraw);
    // Defaults go to the model, then to the boxes, then to the chart. The snapshot taken last
    // makes this starting state the first undo point.
    model.SetDefaultParameters(TableSet::First);
    ShowParameters(TableSet::First);
    Redraw();
    TakeSnapshot();
}

void Table::SetupSecondSet(const TTableChart::CurveStyle& curve3, const TTableChart::CurveStyle& curve4,
                           const ParameterBoxes& boxes) {
    boxes2 = boxes;
    chart->AddSecondSet(curve3, curve4);
    hasSecondSet = true;
    // No snapshot follows the second set's defaults, unlike set 1.
    model.SetDefaultParameters(TableSet::Second);
    ShowParameters(TableSet::Second);
    Redraw();
}

void Table::SetDefaultParameters(TableSet set) {
    model.SetDefaultParameters(set);
}

void Table::ShowParameters(TableSet set) {
    const ParameterTexts texts = ::ShowParameters(model.image(set));
    const ParameterBoxes& boxes = Boxes(set);
    // A null box is skipped, so a parameter may have no box.
    for (int i = 0; i < ParameterCount; ++i)
        if (boxes[i])
            boxes[i]->setText(QString::fromStdString(texts[i]));
}

void Table::ReadParameters(TableSet set) {
    ParameterTexts texts;
    const ParameterBoxes& boxes = Boxes(set);
    for (int i = 0; i < ParameterCount; ++i)
        texts[i] = boxes[i] ? boxes[i]->text().toStdString() : std::string();
    model.ReadParameters(set, texts);
}

void Table::SetParameterText(Parameter parameter, const QString& text) {
    if (QLineEdit* box = boxes1[int(parameter)])
        box->setText(text);
}

QString Table::ParameterText(Parameter parameter) const {
    const QLineEdit* box = boxes1[int(parameter)];
    return box ? box->text() : QString();
}

void Table::CopyRegion(CopyMode mode, TableSet source, TableSet target) {
    model.CopyRegion(mode, source, target);
    Redraw();
}

void Table::SetPoint(int x, int y) {
    const std::optional<TableCurve> selected = chart->SelectedCurve();
    // With no curve selected on the chart, the click is ignored.
    if (!selected)
        return;
    model.SetPoint(*selected, x, y, chart->InterpolationOn());
    Redraw();
}

std::string Table::ThresholdText() const {
    // The threshold is read from set 1's box, not from the model. Text that was typed but not yet
    // read already decides which table is in effect for the active value and for the dashboard.
    return ParameterText(Parameter::TpsThreshold).toStdString();
}

void Table::SetActiveTableValue(int x, int value, int tps, bool markKnot) {
    model.SetActiveTableValue(x, value, tps, markKnot, ThresholdText());
    Redraw();
}

int Table::ActiveTableValue(int x, int tps) const {
    return model.ActiveTableValue(x, tps, ThresholdText());
}

void Table::InterpolateKnots(int a) {
    // Nothing is redrawn here; the caller redraws to show the result.
    model.InterpolateKnots(a);
}

void Table::ReplaceWithIdentity() {
    model.replaceWithIdentity();
    ShowParameters(TableSet::First);
    Redraw();
}

void Table::Undo() {
    // Set 2's boxes are refreshed only when the second set exists, and the chart is not redrawn
    // here.
    model.Undo();
    ShowParameters(TableSet::First);
    if (hasSecondSet)
        ShowParameters(TableSet::Second);
}

void Table::ReplaceOutputs(bool table2, const MafOutputs& outputs) {
    model.ReplaceOutputs(table2, outputs);
    Redraw();
}

void Table::Redraw() {
    if (!chart)
        return;
    // Every curve uses 0..MafCount-1 as its x values, and tab2 is derived from the same image by
    // tab2Value.
    QVector<double> maf(MafCount), tab1(MafCount), tab2(MafCount), learned(MafCount);
    const auto fill = [&](const TableImage& image, TableCurve tab1Curve, TableCurve tab2Curve) {
        for (int x = 0; x < MafCount; ++x) {
            maf[x] = x;
            tab1[x] = image[x];
            tab2[x] = tab2Value(image, x);
        }
        chart->SetCurve(tab1Curve, maf, tab1);
        chart->SetCurve(tab2Curve, maf, tab2);
    };
    fill(model.image(TableSet::First), TableCurve::Set1Tab1, TableCurve::Set1Tab2);
    // The learned curve is drawn only when the chart was set up with one.
    if (hasLearnedCurve) {
        for (int x = 0; x < MafCount; ++x)
            learned[x] = model.content().LearnedValues[x];
        chart->SetCurve(TableCurve::Learned, maf, learned);
    }
    if (hasSecondSet)
        fill(model.image(TableSet::Second), TableCurve::Set2Tab1, TableCurve::Set2Tab2);
    // The replot comes before the dashboard refresh and Redrawn, so listeners see the finished
    // chart.
    chart->Plot()->replot();
    RedrawDashboard();
    emit Redrawn();
}

void Table::SetupDashboard(QCustomPlot* plot) {
    // The live state is reset before the dashboard exists; the chart's styles are read, so
    // SetupTableChart must have run.
    LiveTps = 255;
    WindowBegin = WindowEnd = LiveMaf = LiveOut = 0;
    dashboard =
        new TDashboardChart(plot, chart->Style(TableCurve::Set1Tab1), chart->Style(TableCurve::Set1Tab2));
    connect(dashboard, &TDashboardChart::AxesRestored, this, &Table::RedrawDashboard);
    RedrawDashboard();
}

void Table::RedrawDashboard() {
    if (!dashboard)
        return;
    const TableContent& content = model.content();
    // Only set 1 is shown. Learned values go in only when there is a learned curve, and whether
    // table 2 is in effect is judged from LiveTps and the threshold box.
    dashboard->Fill({&content.set1, hasLearnedCurve ? &content.LearnedValues : nullptr, WindowBegin,
                     WindowEnd, LiveMaf, LiveOut, table2InEffect(LiveTps, ThresholdText())});
}

void Table::ShowLiveSample(int maf, int out, int tps) {
    LiveMaf = maf;
    LiveOut = out;
    LiveTps = tps;
    RedrawDashboard();
}

void Table::SetDashboardColour(int colour) {
    if (dashboard)
        dashboard->SetColour(ColourFromBgr(colour));
}

void Table::SetCorrectionWindow(int value, int begin, int end, CorrectionSend send) {
    WindowBegin = begin;
    WindowEnd = end;
    // The window is stored before any send. If a send throws, the exception reaches the caller and
    // the dashboard is not redrawn.
    if (send == CorrectionSend::Correction)
        SendCorrection(value);
    else if (send == CorrectionSend::Window)
        SendWindow();
    RedrawDashboard();
}

void Table::ApplyCorrection(int value, int begin, int end, CorrectionScope scope) {
    model.ApplyCorrection(value, begin, end, scope);
    Redraw();
}

void Table::ClearLearned(int begin, int end) {
    model.ClearLearned(begin, end);
    Redraw();
}

void Table::SaveTabFile(TableSet set, const QString& fileName) {
    try {
        // The boxes are read into the model first, so the file holds what they show. Anything
        // thrown while reading them is reported like a write failure.
        ReadParameters(set);
        saveTabFile(ToPath(fileName), model.image(set));
    } catch (const FileError& e) {
        emit Reported(SaveFailureText(tabFileErrorMessage(e.reason()), e), MessageKind::Message);
    } catch (const std::exception& e) {
        emit Reported(QString::fromUtf8(e.what()), MessageKind::Message);
    }
}

void Table::LoadTabFile(TableSet set, const QString& fileName) {
    try {
        model.LoadTabFile(set, readTabFile(ToPath(fileName)));
    } catch (const FileError&) {
        // The message names the file, and returning skips the box and chart refresh.
        emit Reported(fileName + FromUtf8(TabFileLoadErrorMessage), MessageKind::Message);
        return;
    } catch (const std::exception& e) {
        emit Reported(QString::fromUtf8(e.what()), MessageKind::Message);
        return;
    }
    ShowParameters(set);
    Redraw();
}
