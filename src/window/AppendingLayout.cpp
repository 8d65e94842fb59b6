#include "window/AppendingLayout.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace quelmar::window {

void AppendingLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  const QTextDocument& text = *document();
  const bool appended =
      charsRemoved == 0 && charsAdded > 0 && from + charsAdded == text.characterCount() - 1;
  if (!appended) {
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    return;
  }
  // A line's glyphs are kept from its layout to its paints: without, each paint of the memo
  // shaped every line it shows again (the memo holds a few dozen lines).
  for (QTextBlock block = text.findBlock(from); block.isValid(); block = block.next())
    block.layout()->setCacheEnabled(true);
  {
    // Its own signals would repaint everything; the same news follows, told precisely.
    const QSignalBlocker quiet(this);
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  }
  // Whether or not the size shows it yet (a new line may not be laid out), the scroll bars
  // follow the document's lines.
  emit documentSizeChanged(documentSize());
  for (QTextBlock block = text.findBlock(from); block.isValid(); block = block.next())
    emit updateBlock(block);
}

}  // namespace quelmar::window
