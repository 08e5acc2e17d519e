#pragma once
// The chart saved as a PNG picture: drawn off the screen at the size asked for, as it would show at
// that size, then saved as every file of the program is (written aside, forced onto the disk, put in
// place only when whole).

#include <QSize>
#include <QString>

class QCustomPlot;

// Saves under fileName, ".png" appended unless the name ends in exactly ".png". Throws FileError:
// CannotCreate when no picture can be made at that size, else as saveFileReplacing does.
void SaveChartPng(QCustomPlot& plot, const QSize& size, const QString& fileName);
