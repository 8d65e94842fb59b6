#include "window/Memo.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "window/AppendingLayout.h"
#include "window/PaintPacer.h"

namespace quelmar::window {
namespace {

QString OneBreakPerLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// What a user does that reads or moves the caret, the selection or the text.
bool IsUserAction(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

Memo::Memo(QPlainTextEdit& widget, PaintPacer& frames)
    : QObject(&widget), widget_(widget), frames_(frames) {
  // A document as the widget makes its own, but laid out by AppendingLayout.
  auto* document = new QTextDocument(this);
  auto* layout = new AppendingLayout(document);
  layout->setPaintDevice(widget_.viewport());
  document->setDocumentLayout(layout);
  document->setDefaultFont(widget_.font());
  document->setUndoRedoEnabled(widget_.document()->isUndoRedoEnabled());
  widget_.setDocument(document);
  connect(&frames_, &PaintPacer::framePainting, this, &Memo::Flush);
  widget_.installEventFilter(this);
  widget_.viewport()->installEventFilter(this);
}

void Memo::InsertAtCaret(std::string_view bytes) {
  const QString text =
      OneBreakPerLine(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QTextCursor caret = widget_.textCursor();
  if (caret.atEnd() && !caret.hasSelection()) {
    if (gathered_.isEmpty()) frames_.RequestFrame();
    gathered_ += text;
    gatheredBreaks_ += static_cast<int>(text.count(QLatin1Char('\n')));
    return;
  }
  Flush();
  caret = widget_.textCursor();
  const bool following = caret.atEnd();
  caret.insertText(text);
  widget_.setTextCursor(caret);
  if (following) widget_.ensureCursorVisible();
}

void Memo::Flush() {
  if (gathered_.isEmpty()) return;
  QTextCursor caret = widget_.textCursor();
  caret.insertText(gathered_);
  widget_.setTextCursor(caret);
  widget_.ensureCursorVisible();
  gathered_.clear();
  gatheredBreaks_ = 0;
}

int Memo::LineCount() const {
  const QTextDocument& document = *widget_.document();
  const bool emptyLastLine = gathered_.isEmpty() ? document.lastBlock().text().isEmpty()
                                                 : gathered_.endsWith(QLatin1Char('\n'));
  return document.blockCount() + gatheredBreaks_ - (emptyLastLine ? 1 : 0);
}

int Memo::Length() const {
  const QTextDocument& document = *widget_.document();
  // characterCount holds one separator per block, the last block's included.
  const int breaks = document.blockCount() - 1;
  return document.characterCount() - 1 + breaks + static_cast<int>(gathered_.size()) +
         gatheredBreaks_;
}

QString Memo::Text() {
  Flush();
  return widget_.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void Memo::SetText(const QString& text) {
  gathered_.clear();
  gatheredBreaks_ = 0;
  widget_.setPlainText(OneBreakPerLine(text));
}

bool Memo::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (IsUserAction(event->type())) Flush();
  return false;
}

}  // namespace quelmar::window
