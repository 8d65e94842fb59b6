#include "window/Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace quelmar::window::memo {
namespace {

QString OneBreakPerLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

void InsertAtCaret(QPlainTextEdit& memo, std::string_view bytes) {
  const QString text =
      OneBreakPerLine(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
  QTextCursor caret = memo.textCursor();
  const bool following = caret.atEnd();
  caret.insertText(text);
  memo.setTextCursor(caret);
  if (following) memo.ensureCursorVisible();
}

int LineCount(const QPlainTextEdit& memo) {
  const QTextDocument& document = *memo.document();
  return document.blockCount() - (document.lastBlock().text().isEmpty() ? 1 : 0);
}

int Length(const QPlainTextEdit& memo) {
  const QTextDocument& document = *memo.document();
  // characterCount holds one separator per block, the last block's included.
  const int breaks = document.blockCount() - 1;
  return document.characterCount() - 1 + breaks;
}

QString Text(const QPlainTextEdit& memo) {
  return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void SetText(QPlainTextEdit& memo, const QString& text) {
  memo.setPlainText(OneBreakPerLine(text));
}

}  // namespace quelmar::window::memo
