/*
 * Keeps TargetGridModel as the only store of the grid's cells and mirrors it into a bound
 * QTableWidget. SetCell, LoadFrom and FillTargets change the model first and then push the cells
 * into the widget; the widget's itemChanged signal sends typed text back into the model. The
 * showing flag breaks that loop, so the model's own pushes are not taken as user edits. The
 * widget-facing methods return early until Bind, or once the widget is destroyed, since grid is a
 * QPointer. Painting, edit masks and selection take their rules from the model and apply them to
 * the widget.
 */
#include "o2_target_grid.h"

#include "system_locale.h"

#include <QPainter>
#include <QTableWidget>

namespace {

const QColor kCornerColour(0x80, 0x80, 0x80);

} // namespace

O2TargetGrid::O2TargetGrid(QObject* owner) : QObject(owner) {}

void O2TargetGrid::Bind(QTableWidget* boundGrid) {
    grid = boundGrid;
    // Saved so that SelectCell can put them back after it turns editing off for a cell that cannot
    // be edited.
    editTriggers = grid->editTriggers();
    ShowAllCells();
    connect(grid, &QTableWidget::itemChanged, this, &O2TargetGrid::TakeTypedCell);
}

void O2TargetGrid::TakeTypedCell(QTableWidgetItem* item) {
    // The model takes (column, row), while the item reports each one separately; keep the order
    // straight.
    if (!showing)
        model.setCell(item->column(), item->row(), item->text().toStdString());
}

void O2TargetGrid::ShowCell(int column, int row) {
    if (!grid)
        return;
    const QString text = QString::fromStdString(model.cell(column, row));
    showing = true;
    // An existing item is reused; otherwise setItem hands the widget a new item, which it then
    // owns.
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
    showing = false;
}

void O2TargetGrid::SetCell(int column, int row, const std::string& text) {
    model.setCell(column, row, text);
    ShowCell(column, row);
}

void O2TargetGrid::ShowAllCells() {
    // The same kSize bounds both rows and columns.
    for (int row = 0; row < TargetGridModel::kSize; ++row) {
        for (int column = 0; column < TargetGridModel::kSize; ++column)
            ShowCell(column, row);
    }
}

void O2TargetGrid::LoadFrom(const SettingsRead& read) {
    model.LoadFrom(read);
    ShowAllCells();
}

void O2TargetGrid::FillTargets(int value) {
    model.FillTargets(value);
    ShowAllCells();
}

void O2TargetGrid::ShowTarget(const TargetGridModel::Choice& choice) {
    if (!grid)
        return;
    grid->setCurrentCell(choice.row, choice.column);
    grid->viewport()->update();
}

void O2TargetGrid::SetHeaderColours(const QColor& throttle, const QColor& speed) {
    throttleColour = throttle;
    speedColour = speed;
    if (grid)
        grid->viewport()->update();
}

void O2TargetGrid::DrawCell(QPainter& canvas, int column, int row, const QRect& rect) const {
    using Kind = TargetGridModel::CellKind;
    const Kind kind = TargetGridModel::kindOf(column, row);
    // Without the widget there is no palette or font to paint with, so an unbound grid keeps the
    // ordinary drawing too.
    if (kind == Kind::Target || !grid)
        return;
    // Widened to the left so the fill also covers the grid line before the cell.
    const QRect widened = rect.adjusted(-4, 0, 0, 0);
    // Any kind that is neither throttle nor speed header, the corner, gets kCornerColour.
    canvas.fillRect(widened, kind == Kind::ThrottleHeader ? throttleColour
                             : kind == Kind::SpeedHeader  ? speedColour
                                                          : kCornerColour);
    canvas.setPen(grid->palette().color(QPalette::Text));
    canvas.setFont(grid->font());
    // The text starts 5 px inside the widened rect, so it sits 1 px right of the cell's own left
    // edge (−4 + 5).
    canvas.drawText(widened.adjusted(5, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    QString::fromStdString(Cell(column, row)));
}

QString O2TargetGrid::EditMaskFor(int row) {
    const std::string_view mask = TargetGridModel::EditMaskFor(row);
    // The explicit size means the conversion does not rely on a terminator after the string_view's
    // characters.
    return QString::fromLatin1(mask.data(), qsizetype(mask.size()));
}

void O2TargetGrid::SelectCell(int column, int row, int sensorType) {
    if (!grid)
        return;
    const TargetGridModel::Selection selection =
        TargetGridModel::SelectCell(column, row, Cell(column, row), sensorType, DecimalSeparator());
    // Editable cells get back the triggers saved at Bind; all others get NoEditTriggers.
    grid->setEditTriggers(selection.editable ? editTriggers : QAbstractItemView::NoEditTriggers);
    // A selection with no hint leaves the stored one unchanged; hintShown alone decides whether
    // the tooltip shows it.
    if (selection.hint)
        hint = QString::fromStdString(*selection.hint);
    grid->setToolTip(selection.hintShown ? hint : QString());
}
