#include "window/BandedStyle.h"

#include <QPainter>
#include <QStyleOption>

#include "window/PaintBands.h"

namespace quelmar::window {

BandedStyle::BandedStyle(QStyle* base) : QProxyStyle(base) {}

void BandedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  PaintInBands(*painter, option->rect,
               [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void BandedStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  PaintInBands(*painter, option->rect,
               [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  PaintInBands(*painter, option->rect,
               [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

void BandedStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                 const QPixmap& pixmap) const {
  PaintInBands(*painter, rect,
               [&] { QProxyStyle::drawItemPixmap(painter, rect, alignment, pixmap); });
}

}  // namespace quelmar::window
