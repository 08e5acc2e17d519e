/*
 * Builds the page's texts in Russian or English. Each Caption holds both, Russian first, and In
 * picks one; numbers fill the %n places through QString::arg.
 */
#include "log_correction_texts.h"

#include <QStringList>

#include <array>

namespace {

// Indexed by drop reason: entry i names analysis.dropped[i], so the order must follow the reasons'
// order in the analysis.
constexpr std::array<Caption, kDropReasonCount> kDropReasons = {{
    {"начало поездки", "run start"},
    {"холостой ход и отсечка", "idle and fuel cut"},
    {"полный газ", "full throttle"},
    {"переходные режимы", "transients"},
    {"O2 вне диапазона", "O2 out of range"},
    {"нет цели в сетке", "no target in the grid"},
    {"холодный двигатель", "cold engine"},
    {"обученные точки", "learned points"},
}};

} // namespace

QString LogCorrectionSourceText(const LogCorrectionSource& s, Language language) {
    // Any language other than English gets the Russian text. The arg calls fill %1..%7 in order:
    // with 5000 samples and 2 added logs, the text opens "Drives: the log in memory (5000 samples)
    // and 2 added."
    if (language == Language::English)
        return QString("Drives: the log in memory (%1 samples) and %2 added. Read with the sensor \"%3\", table 2 "
                       "above throttle %4, forced idle at %5 rpm and %6 %, window up to %7, and the target grid "
                       "of the autotuning options.")
            .arg(s.driveSamples).arg(s.addedLogs).arg(s.sensorName).arg(s.tpsThreshold).arg(s.idleRpm)
            .arg(s.idleTps).arg(s.maxWindowSpan);
    return QString("Поездки: лог в памяти (%1 выборок) и добавленных: %2. Прочитаны с датчиком «%3», таблица 2 "
                   "выше дросселя %4, принудительный ХХ от %5 об/мин и %6 %, окно до %7 и сетка целей из "
                   "параметров автообучения.")
        .arg(s.driveSamples).arg(s.addedLogs).arg(s.sensorName).arg(s.tpsThreshold).arg(s.idleRpm)
        .arg(s.idleTps).arg(s.maxWindowSpan);
}

QString LogCorrectionSummaryText(const LogCorrectionAnalysis& analysis, Language language) {
    QStringList dropped;
    // One "name count" part per reason, such as "cold engine 12", joined by commas.
    for (std::size_t reason = 0; reason < kDropReasons.size(); ++reason)
        dropped << kDropReasons[reason].In(language) + " " + QString::number(analysis.dropped[reason]);
    const Caption format{"Прочитано выборок: %1. Отброшено: %2. Использовано: %3.",
                         "Samples read: %1. Dropped: %2. Used: %3."};
    // With 1000 read and 700 used, the English text reads "Samples read: 1000. Dropped: run start
    // 40, ... Used: 700."
    return format.In(language).arg(analysis.read).arg(dropped.join(", ")).arg(analysis.used);
}

QString DelayEstimateText(const std::optional<DelayEstimate>& estimate, Language language) {
    // No estimate means no throttle step at speed was found to measure from.
    if (!estimate)
        return Caption{"В поездке нет закрытия или открытия дросселя на ходу, по которому можно оценить задержку.",
                       "The drive has no closing or opening of the throttle at speed to estimate the delay from."}
            .In(language);
    const Caption format{"Оценка: %1 мс, медиана по %2 шагам дросселя (закрытие и открытие на ходу): время от "
                         "шага до половины отклика O2.",
                         "Estimate: %1 ms, the median over %2 throttle steps (closing and opening at speed): the "
                         "time from the step until the O2 reading has moved half the way."};
    // delayMs and steps fill %1 and %2, as in "Estimate: 180 ms, the median over 9 throttle
    // steps".
    return format.In(language).arg(estimate->delayMs).arg(estimate->steps);
}

QString TableDiffersText(int points, Language language) {
    const Caption format{"Рабочая таблица не та, с которой ехали: %1 точек предложения отличаются, применение "
                         "заменит их.",
                         "The working table is not the one the drive ran on: %1 of the proposed points differ, "
                         "and applying replaces them."};
    // points is the number of proposed points that differ from the working table.
    return format.In(language).arg(points);
}
