/*
 * Wraps a mixture X–Y chart and a summary label in one widget and builds the chart's points on a
 * TLatestJob. Refresh, also run on each show, snapshots the drive and the judging settings and
 * starts the job. The closure the job returns hands the result to Show, which keeps it in built
 * and redraws. ShowSummary reads its counts from built, or says it is building while the job is
 * busy.
 */
#include "log_xy_view.h"

#include "control_factory.h"
#include "latest_job.h"
#include "log.h"
#include "mixture_xy_chart.h"

#include <QVBoxLayout>
#include <qcustomplot.h>

// One build's whole result, kept together so the summary's counts match the drawn points.
struct TLogXYView::Built {
    MixtureXY xy;
    std::vector<MixtureXY::Point> points;
};

TLogXYView::TLogXYView(Log& log, std::function<LogXYJudging()> judging)
    : log(log), judging(std::move(judging)), job(new TLatestJob(this)) {
    setObjectName("LogXYView");
    ChartLogXY = Named<QCustomPlot>("ChartLogXY");
    chart = new TMixtureXYChart(ChartLogXY);
    LabelLogXY = Named<QLabel>("LabelLogXY");
    LabelLogXY->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ChartLogXY, 1);
    layout->addWidget(LabelLogXY);
    ShowSummary();
}

void TLogXYView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void TLogXYView::Refresh() {
    if (!isVisible())
        return;
    // While a run records, the store is the reader's; the view keeps the drive read before.
    if (!log.Live().Running())
        drive = std::make_shared<const std::vector<RecordedRun>>(1, recordedRun(log.Store().lock()));
    // judging() is called here, before the job starts, so the build uses the settings of this
    // moment.
    job->Start([this, drive = drive, with = judging()]() -> std::function<void()> {
        auto view = std::make_shared<Built>(Built{mixtureXY(*drive, with.context, with.settings), {}});
        view->points = view->xy.points();
        return [this, view = std::shared_ptr<const Built>(std::move(view))] { Show(view); };
    });
    ShowSummary();
}

void TLogXYView::WaitForBuild() {
    job->Wait();
}

void TLogXYView::Show(std::shared_ptr<const Built> view) {
    built = std::move(view);
    chart->Show(built->points, built->xy.errorLimit(), built->xy.afr());
    ShowSummary();
}

void TLogXYView::ShowSummary() {
    if (job->Busy()) {
        LabelLogXY->setText(Caption{"Построение…", "Building…"}.In(language));
        return;
    }
    const long long points = built ? static_cast<long long>(built->points.size()) : 0;
    const long long read = built ? built->xy.read() : 0;
    const long long beyond = built ? built->xy.beyond() : 0;
    // Samples past the error axis count as used but are not drawn, hence used minus beyond.
    const long long drawn = built ? built->xy.used() - beyond : 0;
    QString text =
        language == Language::English
            ? QString("Points: %1. Samples on the chart: %2 of %3 read").arg(points).arg(drawn).arg(read)
            : QString("Точек: %1. Выборок на графике: %2 из %3 прочитанных").arg(points).arg(drawn).arg(read);
    if (beyond > 0)
        text += (language == Language::English ? QString(", beyond the error axis: %1")
                                               : QString(", за шкалой ошибки: %1"))
                    .arg(beyond);
    LabelLogXY->setText(text + ".");
}

void TLogXYView::ApplyLanguage(Language chosen) {
    language = chosen;
    chart->ApplyLanguage(language);
    ShowSummary();
}
