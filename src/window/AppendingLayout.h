#pragma once

#include <QPlainTextDocumentLayout>

namespace quelmar::window {

// The plain-text layout, but text added at the very end repaints only the lines it changed.
// Qt's layout repaints the whole view for every change that adds a line, unless the line is
// added after the last line's text; the echo adds lines that end in their break, so each one
// repainted all the memo shows. A change at the end moves no line that was there before it.
class AppendingLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
};

}  // namespace quelmar::window
