#pragma once

#include <QStyledItemDelegate>

namespace quelmar::window {

// Draws the port box's open list: each entry's name and, in a column beside it, the device the
// name opens (the entry's text stays the name alone, which is what the box reads). Marked
// entries, likely receivers, are drawn bold.
class PortListDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kDetailRole = Qt::UserRole + 1;  // QString
  static constexpr int kMarkedRole = Qt::UserRole + 2;  // bool

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // Where the device column starts: after the widest name and a gap.
  static int NameColumnWidth(const QFontMetrics& metrics);
};

}  // namespace quelmar::window
