/*
 * Stacks two arrow buttons whose clicks step a position by one and mirror it into an optional
 * bound edit box. Every setter goes through SetPosition, so the position stays inside the range
 * and the box text is refreshed after any change of range or box.
 */
#include "up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), upButton(new QToolButton(this)), downButton(new QToolButton(this)) {
    upButton->setObjectName("Up");
    downButton->setObjectName("Down");
    upButton->setArrowType(Qt::UpArrow);
    downButton->setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {upButton, downButton}) {
        button->setFixedSize(17, 11);
        // The buttons never take keyboard focus, so a click leaves focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(upButton, &QToolButton::clicked, this, [this] { Click(+1); });
    connect(downButton, &QToolButton::clicked, this, [this] { Click(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    associate = edit;
    SetPosition(position);
}

void TUpDown::SetRange(int newMin, int newMax) {
    minValue = newMin;
    // A reversed range collapses to its minimum: SetRange(10, 5) gives 10..10, so std::clamp below
    // never gets a maximum under the minimum.
    maxValue = std::max(newMin, newMax);
    SetPosition(position);
}

void TUpDown::SetPosition(int value) {
    position = std::clamp(value, minValue, maxValue);
    // Writes only when the text differs, so a box already showing the number is left untouched.
    if (associate && associate->text() != QString::number(position))
        associate->setText(QString::number(position));
}

void TUpDown::Click(int step) {
    emit Changing();
    const int before = position;
    // At a bound the clamp holds the position: with maximum 100 and position 100, Up asks for 101,
    // gets 100, so Changing fires but Moved does not.
    SetPosition(position + step);
    if (position != before)
        emit Moved();
}
