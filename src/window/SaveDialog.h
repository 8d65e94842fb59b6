#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quelmar::window {

// A save-file dialog set up the way the program describes it: a filter of "text|pattern" pairs,
// no default extension, and it opens on the name chosen last.
class SaveDialog : public QObject {
  Q_OBJECT

 public:
  explicit SaveDialog(QString filter, QObject* parent = nullptr);

  // The chosen path, or nothing when cancelled.
  std::optional<QString> Execute(QWidget* owner);

  // One name filter per "text|pattern" pair, for a dialog that shows the texts only.
  static QStringList NameFilters(const QString& filter);

 private:
  QString filter_;
  QString lastChosen_;
};

}  // namespace quelmar::window
