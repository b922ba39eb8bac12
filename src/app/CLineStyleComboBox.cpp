/*
 * Fills a combo box with the line styles and paints each list row as a sample line through a
 * delegate. The row number is the style index, which PenStyle turns into a Qt pen style.
 */
#include "app/CLineStyleComboBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class LineStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
        painter->setPen(QPen(Qt::black, 1, CLineStyleComboBox::PenStyle(index.row())));
        // The line is inset 5 pixels at both ends: a row from x 0 to 99 gets a line from 5 to 94.
        const int y = option.rect.center().y();
        painter->drawLine(option.rect.left() + 5, y, option.rect.right() - 5, y);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CLineStyleComboBox::kItemHeight);
    }
};

} // namespace

CLineStyleComboBox::CLineStyleComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new LineStyleDelegate(this));
    // The blank texts only create the rows; reordering or inserting items would break the match
    // between row and style.
    for (int i = 0; i < kStyleCount; ++i)
        addItem(QStringLiteral(" "));
}

Qt::PenStyle CLineStyleComboBox::PenStyle(int index)
{
    // The order must match the style numbers: 0 is solid and 4 dash-dot-dot.
    constexpr Qt::PenStyle kStyles[kStyleCount] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};
    return index >= 0 && index < kStyleCount ? kStyles[index] : Qt::SolidLine;
}
