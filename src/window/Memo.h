#pragma once

#include <QString>
#include <string_view>

class QPlainTextEdit;

namespace quelmar::window {

// The memo's text as the program counts it: lines end in CR LF, which the widget keeps as one
// line break each.
namespace memo {

// Raw receiver bytes, one character per byte, inserted at the caret in place of any selection.
// While the caret is at the end the view follows it.
void InsertAtCaret(QPlainTextEdit& memo, std::string_view bytes);
// Lines, leaving out an empty last line.
int LineCount(const QPlainTextEdit& memo);
// Characters, each line break counted as the two of CR LF.
int Length(const QPlainTextEdit& memo);
QString Text(const QPlainTextEdit& memo);
void SetText(QPlainTextEdit& memo, const QString& text);

}  // namespace memo
}  // namespace quelmar::window
