/*
 * Builds the save dialog and keeps its default suffix in step with the chosen filter, taking the
 * suffixes from the export table.
 */
#include "ui/picture/PictureSaveDialog.h"

#include <QFileDialog>

#include "ui/picture/PictureExport.h"

namespace {
const QString kSaveCaption = QStringLiteral("Сохранить рисунок");
}  // namespace

std::unique_ptr<QFileDialog> MakePictureSaveDialog(QWidget* parent, const QString& suggested,
                                                   const QStringList& filters,
                                                   const QString& filter) {
  auto dialog = std::make_unique<QFileDialog>(parent, kSaveCaption);
  dialog->setObjectName(QStringLiteral("SavePicture_dlg"));
  dialog->setAccessibleName(kSaveCaption);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(filters);
  dialog->selectNameFilter(filter);
  // Set by hand for the first filter, because the connection below is made later and reports only
  // further choices.
  dialog->setDefaultSuffix(picture::SuffixOf(filter));
  // The lambda holds a plain pointer, as ownership leaves with the return; the dialog is also the
  // connection's context, so the two end together.
  QFileDialog* shown = dialog.get();
  QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown](const QString& chosen) {
    shown->setDefaultSuffix(picture::SuffixOf(chosen));
  });
  dialog->selectFile(suggested);
  return dialog;
}
