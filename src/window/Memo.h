#pragma once

#include <QObject>
#include <QString>
#include <string_view>

class QPlainTextEdit;

namespace quelmar::window {

class PaintPacer;

// The memo's text as the program counts it: lines end in CR LF, which the widget keeps as one
// line break each.
//
// Sentences arrive a few milliseconds apart, and putting each one into the widget lays out its
// line, adjusts both scroll bars and scrolls, only for the next sentence to do it all again
// before anything is painted. While the caret is at the end, what is inserted is therefore
// gathered and goes into the widget in one piece just before the window paints its next frame.
// Every answer given meanwhile (line count, length, text) counts the gathered text, and a user's
// press or key on the memo puts it in first, so what the user sees and does is as before.
class Memo : public QObject {
  Q_OBJECT

 public:
  // Serves `widget`, whose child it becomes; gathers for the frames of `frames`.
  Memo(QPlainTextEdit& widget, PaintPacer& frames);

  // Raw receiver bytes, one character per byte, inserted at the caret in place of any selection.
  // While the caret is at the end the view follows it.
  void InsertAtCaret(std::string_view bytes);
  // Lines, leaving out an empty last line.
  int LineCount() const;
  // Characters, each line break counted as the two of CR LF.
  int Length() const;
  QString Text();
  void SetText(const QString& text);

  // Puts what was gathered into the widget.
  void Flush();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit& widget_;
  PaintPacer& frames_;
  QString gathered_;  // one '\n' per line break, to go in at the end
  int gatheredBreaks_ = 0;
};

}  // namespace quelmar::window
