// The picture commands: the plot as shown, with the mark of a found point
// or the shading of an integral, copied to the clipboard, saved as PNG, SVG
// or PDF, or printed with the ticked formulas under it. They act on the
// whole plot whatever interval was selected. A saved file is told on the
// status line; otherwise they leave it to the menu's usual restoring.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/main/ContextMenu.h"
#include "ui/main/Main_frm.h"
#include "ui/main/StatusLine.h"
#include "ui/picture/PictureDialogs.h"
#include "ui/picture/PictureExport.h"
#include "ui/picture/PlotPicture.h"
#include "ui/picture/PlotTracer.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/IntegralShade.h"
#include "ui/plot/PlotCanvas.h"
#include "ui/plot/PlotColours.h"
#include "ui/plot/PlotRenderer.h"

namespace {

const QString kSaveCaption = QStringLiteral("Сохранить рисунок");
const QString kSaveFailed = QStringLiteral("Не удалось сохранить рисунок в файл «%1»: %2.");
const QString kNotDrawn = QStringLiteral("рисунок не удалось построить");
const QString kPrintCaption = QStringLiteral("Печать");
const QString kPrintFailed = QStringLiteral("Не удалось напечатать рисунок.");
const QString kSaved = QStringLiteral("Рисунок сохранён: ");
const QString kCreator = QStringLiteral("Плотикс");
const QString kTitleSeparator = QStringLiteral("; ");

}  // namespace

void Main_frm::SetUpPictureCommands() {
  // The menu's items carry the keys; added to the window they work from any
  // of its controls (a text field keeps Ctrl+C for itself).
  addAction(MainMenu->CopyPicture_mnu());
  addAction(MainMenu->SavePicture_mnu());
  addAction(MainMenu->PrintPicture_mnu());
  connect(MainMenu, &ContextMenu::CopyPictureChosen, this, &Main_frm::CopyPicture_Click);
  connect(MainMenu, &ContextMenu::SavePictureChosen, this, &Main_frm::SavePicture_Click);
  connect(MainMenu, &ContextMenu::PrintPictureChosen, this, &Main_frm::PrintPicture_Click);
}

PictureDialogs& Main_frm::Dialogs() const {
  return pictureDialogs_ ? *pictureDialogs_ : SystemPictureDialogs();
}

PlotPicture Main_frm::CurrentPicture() const {
  const PlotRequest plot = CurrentPlot();
  const PlotView& view = plot.view;

  PlotPicture picture;
  const QImage& shown = Picture1->ShownImage();
  picture.screen = shown.copy();
  picture.devicePixelRatio =
      shown.isNull() ? Picture1->devicePixelRatioF() : shown.devicePixelRatio();
  picture.frame = WorldFrame(view.Xmin - view.XDop, view.Ymax, view.Xmax + view.XDop, view.Ymin,
                             shown.width(), shown.height());
  picture.background = Picture1->Background();
  picture.lineWidth = Picture1->LineWidth();
  QStringList drawn;
  for (int i = 0; i < F_lst->count(); ++i) {
    if (EntryTicked(i)) drawn << EntryText(i).trimmed();
  }
  picture.title = drawn.join(kTitleSeparator);
  if (foundMark_ && foundMark_->Mark()) {
    // The screen shows the mark over the image; the copy gets it the same way.
    picture.mark = *foundMark_->Mark();
    if (!picture.screen.isNull()) {
      picture.screen.setDevicePixelRatio(1.0);
      QPainter painter(&picture.screen);
      PaintFoundMark(painter, Picture1->World(), *picture.mark, picture.lineWidth,
                     picture.devicePixelRatio, picture.background);
      painter.end();
      picture.screen.setDevicePixelRatio(picture.devicePixelRatio);
    }
  }
  if (integralShade_ && integralShade_->Shade()) {
    picture.shade = *integralShade_->Shade();
    if (!picture.screen.isNull()) {
      picture.screen.setDevicePixelRatio(1.0);
      QPainter painter(&picture.screen);
      PaintIntegralShade(painter, Picture1->World(), *picture.shade, picture.background,
                         picture.devicePixelRatio);
      painter.end();
      picture.screen.setDevicePixelRatio(picture.devicePixelRatio);
    }
  }
  // Samples closer than a point's square join up, as the squares do on the
  // screen; further apart they leave the screen's gaps.
  PlotTracer tracer(picture.frame, std::max(1.0, std::round(picture.PenWidth())),
                    Picture1->Persistent(), Picture1->LineWidth() * Picture1->devicePixelRatioF());
  if (DrawPlot(tracer, plot, false)) picture.lines = tracer.TakeLines();
  return picture;
}

void Main_frm::CopyPicture_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard) clipboard->setMimeData(picture::ClipboardData(CurrentPicture()));
}

void Main_frm::SavePicture_Click() {
  // A dialog opened by a key in the middle of a drag would take the release
  // that ends the gesture.
  if (state_.MouseIsDown) return;
  const QStringList filters = picture::Filters();
  QString filter = filters.front();
  const QString suggested = pictureFolder_.isEmpty()
                                ? picture::kDefaultFileName
                                : QDir(pictureFolder_).filePath(picture::kDefaultFileName);
  const QString fileName = Dialogs().SaveFileName(this, suggested, filters, filter);
  if (fileName.isEmpty()) return;
  pictureFolder_ = QFileInfo(fileName).absolutePath();

  const QByteArray bytes = picture::EncodeFor(CurrentPicture(), fileName, filter);
  QString reason = kNotDrawn;
  if (!bytes.isEmpty() && picture::WriteFile(fileName, bytes, reason)) {
    Status_lbl->setText(kSaved + QFileInfo(fileName).fileName());
    // Saved from the context menu, the message stays when the menu closes.
    state_.MenuDone = true;
    return;
  }
  QMessageBox::warning(this, kSaveCaption,
                       kSaveFailed.arg(QDir::toNativeSeparators(fileName), reason));
}

void Main_frm::PrintPicture_Click() {
  if (state_.MouseIsDown) return;
  QPrinter printer(QPrinter::HighResolution);
  const PlotPicture picture = CurrentPicture();
  if (!picture.title.isEmpty()) printer.setDocName(picture.title);
  printer.setCreator(kCreator);
  if (!Dialogs().SetUpPrinter(this, printer)) return;
  std::vector<picture::PrintedFormula> formulas;
  for (int i = 0; i < F_lst->count(); ++i) {
    if (!EntryTicked(i)) continue;
    formulas.push_back({EntryText(i), i == F_lst->currentRow() ? kCurrentColour : kOtherColour});
  }
  if (!picture::PaintPages(printer, picture, formulas)) {
    QMessageBox::warning(this, kPrintCaption, kPrintFailed);
  }
}
