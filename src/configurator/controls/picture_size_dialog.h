#pragma once
// Asks for the size of a picture to save, in pixels: a width and a height box that start at the size
// given (the chart's as it stands on the screen), OK and Cancel, captioned in the window's language.

#include "language.h"

#include <QDialog>
#include <QSize>

class QLabel;
class QPushButton;
class QSpinBox;

class TPictureSizeDialog : public QDialog {
    Q_OBJECT
public:
    // Each side is held within kMinSide..kMaxSide: a picture at most this big stays within what a
    // machine of the program's users holds in memory at once (4096 x 4096 x 4 bytes, 64 MiB).
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 4096;

    TPictureSizeDialog(const QSize& start, Language language, QWidget* parent);

    QSize PictureSize() const;

private:
    QLabel* LabelPictureWidth;
    QLabel* LabelPictureHeight;
    QSpinBox* SpinEditPictureWidth;
    QSpinBox* SpinEditPictureHeight;
    QPushButton* ButtonPictureOk;
    QPushButton* ButtonPictureCancel;
};
