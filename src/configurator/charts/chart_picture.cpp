#include "chart_picture.h"

#include "file_extension.h"
#include "file_io.h"
#include "path_text.h"

#include <QBuffer>
#include <QByteArray>
#include <QPixmap>
#include <qcustomplot.h>

#include <cstdint>
#include <span>

void SaveChartPng(QCustomPlot& plot, const QSize& size, const QString& fileName) {
    const std::filesystem::path target = withExtension(ToPath(fileName), ".png");
    const QPixmap picture = size.isEmpty() ? QPixmap() : plot.toPixmap(size.width(), size.height());
    // Drawing at another size laid the chart out for it: lay it out for the screen again, where mouse
    // positions are read against the axes.
    plot.replot();
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        throw FileError(FileError::Reason::CannotCreate,
                        "no PNG picture of the chart at this size: " + std::to_string(size.width()) + "x" +
                            std::to_string(size.height()));
    saveFileReplacing(target, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                        static_cast<std::size_t>(png.size())));
}
