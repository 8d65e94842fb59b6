#include "window/PortListDelegate.h"

#include <QApplication>
#include <QPainter>

namespace quelmar::window {

namespace {

constexpr int kMargin = 4;

QString Detail(const QModelIndex& index) {
  return index.data(PortListDelegate::kDetailRole).toString();
}

QFont EntryFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
  QFont font = option.font;
  font.setBold(index.data(PortListDelegate::kMarkedRole).toBool());
  return font;
}

}  // namespace

int PortListDelegate::NameColumnWidth(const QFontMetrics& metrics) {
  return metrics.horizontalAdvance(QStringLiteral("Com99")) + 3 * metrics.horizontalAdvance(' ');
}

void PortListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem entry = option;
  initStyleOption(&entry, index);
  entry.font = EntryFont(option, index);
  entry.fontMetrics = QFontMetrics(entry.font);
  const QString detail = Detail(index);
  const QStyle* style = entry.widget != nullptr ? entry.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, entry.widget);
  if (detail.isEmpty()) return;

  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &entry, entry.widget);
  QRect column = text.adjusted(NameColumnWidth(entry.fontMetrics), 0, 0, 0);
  painter->save();
  painter->setFont(entry.font);
  const bool selected = (entry.state & QStyle::State_Selected) != 0;
  painter->setPen(entry.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(column, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    entry.fontMetrics.elidedText(detail, Qt::ElideMiddle, column.width()));
  painter->restore();
}

QSize PortListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem entry = option;
  entry.font = EntryFont(option, index);
  QSize size = QStyledItemDelegate::sizeHint(entry, index);
  const QString detail = Detail(index);
  if (detail.isEmpty()) return size;
  const QFontMetrics metrics(entry.font);
  size.setWidth(std::max(
      size.width(), NameColumnWidth(metrics) + metrics.horizontalAdvance(detail) + 2 * kMargin));
  return size;
}

}  // namespace quelmar::window
