#include "window/SaveDialog.h"

#include <QFileDialog>

namespace quelmar::window {

SaveDialog::SaveDialog(QString filter, QObject* parent)
    : QObject(parent), filter_(std::move(filter)) {}

QStringList SaveDialog::NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
  }
  return filters;
}

std::optional<QString> SaveDialog::Execute(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The log adds its own extension to the name, so asking about overwriting the bare name would
  // ask about the wrong file.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                    QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(NameFilters(filter_));
  if (!lastChosen_.isEmpty()) dialog.selectFile(lastChosen_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  lastChosen_ = dialog.selectedFiles().constFirst();
  return lastChosen_;
}

}  // namespace quelmar::window
