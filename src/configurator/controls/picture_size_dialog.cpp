/*
 * Builds the picture-size dialog: two spin boxes limited to kMinSide..kMaxSide in a form layout,
 * then OK and Cancel pushed to the right. Each caption is taken from a Russian and English pair
 * according to the language given. PictureSize returns the boxes' current values however the
 * dialog closed, so a caller checks the exec result first.
 */
#include "picture_size_dialog.h"

#include "control_factory.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* SideBox(const char* name, int start) {
    auto* box = Named<QSpinBox>(name);
    box->setRange(TPictureSizeDialog::kMinSide, TPictureSizeDialog::kMaxSide);
    // The spin box clamps a start side outside its range, so a chart wider than kMaxSide on screen
    // starts at kMaxSide.
    box->setValue(start);
    return box;
}

} // namespace

TPictureSizeDialog::TPictureSizeDialog(const QSize& start, Language language, QWidget* parent)
    : QDialog(parent) {
    setObjectName("PictureSizeDialog");
    setWindowTitle(Caption{"Размер картинки", "Picture size"}.In(language));
    LabelPictureWidth = NamedLabel("LabelPictureWidth", Caption{"Ширина, пикс.:", "Width, px:"}.In(language));
    LabelPictureHeight =
        NamedLabel("LabelPictureHeight", Caption{"Высота, пикс.:", "Height, px:"}.In(language));
    SpinEditPictureWidth = SideBox("SpinEditPictureWidth", start.width());
    SpinEditPictureHeight = SideBox("SpinEditPictureHeight", start.height());
    ButtonPictureOk = Named<QPushButton>("ButtonPictureOk", Caption{"ОК", "OK"}.In(language));
    ButtonPictureCancel = Named<QPushButton>("ButtonPictureCancel", Caption{"Отмена", "Cancel"}.In(language));
    // Because OK is the default button, Enter in a spin box accepts the dialog.
    ButtonPictureOk->setDefault(true);

    auto* sides = new QFormLayout;
    sides->addRow(LabelPictureWidth, SpinEditPictureWidth);
    sides->addRow(LabelPictureHeight, SpinEditPictureHeight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonPictureOk);
    buttons->addWidget(ButtonPictureCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addLayout(buttons);

    connect(ButtonPictureOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonPictureCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QSize TPictureSizeDialog::PictureSize() const {
    return {SpinEditPictureWidth->value(), SpinEditPictureHeight->value()};
}
