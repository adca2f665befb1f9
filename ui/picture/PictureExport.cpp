/*
 * Turns a plot picture into file bytes, a clipboard entry or printed pages, and puts bytes on
 * disk. A file name and a filter settle the format, EncodeFor picks the encoder, and the encoders
 * draw through PaintPicture on a device of their own. They work in memory and give an empty array
 * on failure, while WriteFile is a separate step, so a caller can check the bytes before any file
 * is touched. The PDF goes through PaintPages with no formulas; other paged devices can use the
 * same function with a list.
 */
#include "ui/picture/PictureExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <vector>

namespace picture {

namespace {

// The suffix has no dot. The whole filter text is the key that SuffixOf compares, so a filter has
// to come back exactly as Filters gave it.
struct FormatName {
  Format format;
  const char* suffix;
  QString filter;
};
// The order matters twice: Filters lists the rows as they stand, and SuffixOf falls back to the
// first row for a filter it does not find.
const std::array<FormatName, 3> kFormats = {{
    {Format::Png, "png", QStringLiteral("Рисунок PNG (*.png)")},
    {Format::Svg, "svg", QStringLiteral("Рисунок SVG (*.svg)")},
    {Format::Pdf, "pdf", QStringLiteral("Документ PDF (*.pdf)")},
}};

// The title of a picture that shows no formula.
const QString kTitle = QStringLiteral("График");
const QString kCreator = QStringLiteral("Плотикс");

// Saved PNGs have twice the area's pixels.
constexpr int kPngScale = 2;
// SVG sizes are CSS pixels: the plot keeps its logical size on the screen.
constexpr int kSvgDotsPerInch = 96;
constexpr double kCmPerInch = 2.54;
// A4 is 210 by 297 mm, so 15 mm on each side leaves 180 by 267 mm to paint on.
constexpr double kPageMarginMm = 15.0;
// The formulas under a printed plot: their size, and the room above them.
constexpr double kListPoints = 10.0;
constexpr double kListGapCm = 0.5;

const QString kPngMime = QStringLiteral("image/png");
const QString kSvgMime = QStringLiteral("image/svg+xml");

QByteArray PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return {};
  return bytes;
}

QString TitleOf(const PlotPicture& picture) {
  return picture.title.isEmpty() ? kTitle : picture.title;
}

// The writer lists its formats in lower case, so "JPG" is looked up as "jpg". The answer depends
// on the image plugins present at run time.
bool WriterKnows(const QString& suffix) {
  return !suffix.isEmpty() &&
         QImageWriter::supportedImageFormats().contains(suffix.toLower().toLatin1());
}

// PNG and the image writer's other formats: twice the area's pixels.
QByteArray Raster(const PlotPicture& picture, const QByteArray& writerFormat) {
  // An area of 800 by 600 device pixels gives an image of 1600 by 1200; line widths double too,
  // because PaintPicture scales the whole drawing to the target.
  const QSize size = picture.PixelSize() * kPngScale;
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(picture.background);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintPicture(painter, picture, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, writerFormat);
  if (!writer.write(image)) return {};
  return bytes;
}

QByteArray Svg(const PlotPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  const QSizeF logical = picture.LogicalSize();
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(kSvgDotsPerInch);
  // The size takes whole pixels while the view box keeps the fraction: 1201 device pixels at a
  // ratio of 1.5 are 800.67 logical ones, so the width is 801 and the view box 800.67 across.
  generator.setSize(logical.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), logical));
  generator.setTitle(TitleOf(picture));
  generator.setDescription(kCreator);
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  PaintPicture(painter, picture, QRectF(QPointF(0, 0), logical));
  // The generator writes the document out when painting ends, so the bytes are complete only after
  // this call.
  if (!painter.end()) return {};
  return bytes;
}

void SetUpPage(QPagedPaintDevice& device) {
  device.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                  QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                  QPageLayout::Millimeter));
}

QByteArray Pdf(const PlotPicture& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The inner scope destroys the writer, which then has finished with the buffer, before the
    // bytes are returned.
    QPdfWriter writer(&buffer);
    writer.setTitle(TitleOf(picture));
    writer.setCreator(kCreator);
    SetUpPage(writer);
    if (!PaintPages(writer, picture, {})) return {};
  }
  return bytes;
}

QString ReasonOf(const QSaveFile& file) {
  QString reason;
  switch (file.error()) {
    // Both cases speak of the folder, because QSaveFile creates its temporary file there even when
    // the target already exists.
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
      reason = QStringLiteral("в этой папке нельзя создать файл");
      break;
    case QFileDevice::ResourceError:
      reason = QStringLiteral("на диске не хватает места");
      break;
    case QFileDevice::RenameError:
      reason = QStringLiteral("прежний файл не удалось заменить");
      break;
    default:
      reason = QStringLiteral("ошибка записи");
  }
  const QString system = file.errorString();
  return system.isEmpty() ? reason : reason + QStringLiteral(" (") + system + u')';
}

}  // namespace

QStringList Filters() {
  QStringList filters;
  for (const FormatName& name : kFormats) filters << name.filter;
  return filters;
}

QString SuffixOf(const QString& filter) {
  const auto chosen = std::find_if(kFormats.begin(), kFormats.end(),
                                   [&](const FormatName& name) { return name.filter == filter; });
  const FormatName& name = chosen != kFormats.end() ? *chosen : kFormats.front();
  return QLatin1String(name.suffix);
}

// "plot.SVG" gives Svg whatever the filter, "plot.jpg" gives Image if the writer knows it, and
// "plot" or "plot.v2" goes by the filter. The table is searched before the writer is asked: the
// writer knows "png" too and would turn it into Image.
Format FormatFor(const QString& fileName, const QString& filter) {
  const QString suffix = QFileInfo(fileName).suffix();
  for (const FormatName& name : kFormats) {
    if (suffix.compare(QLatin1String(name.suffix), Qt::CaseInsensitive) == 0) return name.format;
  }
  if (WriterKnows(suffix)) return Format::Image;
  const QString chosen = SuffixOf(filter);
  for (const FormatName& name : kFormats) {
    if (chosen == QLatin1String(name.suffix)) return name.format;
  }
  return Format::Png;
}

// Image alone does not tell which format is meant, so the extension is passed to the writer here.
// This path goes round Encode and repeats its check for an empty area; Encode itself, given Image,
// writes PNG.
QByteArray EncodeFor(const PlotPicture& picture, const QString& fileName, const QString& filter) {
  const Format format = FormatFor(fileName, filter);
  if (format != Format::Image) return Encode(picture, format);
  if (picture.PixelSize().isEmpty()) return {};
  return Raster(picture, QFileInfo(fileName).suffix().toLower().toLatin1());
}

QByteArray Encode(const PlotPicture& picture, Format format) {
  if (picture.PixelSize().isEmpty()) return {};
  switch (format) {
    case Format::Png:
    case Format::Image:
      return Raster(picture, "png");
    case Format::Svg:
      return Svg(picture);
    case Format::Pdf:
      return Pdf(picture);
  }
  return {};
}

// The object has no parent, so the caller owns it until it hands it on, as to QClipboard. An empty
// area gives an object without data, not null; without screen pixels the SVG is still offered.
QMimeData* ClipboardData(const PlotPicture& picture) {
  auto* data = new QMimeData;
  if (picture.PixelSize().isEmpty()) return data;
  if (!picture.screen.isNull()) {
    data->setImageData(picture.screen);
    const QByteArray png = PngOf(picture.screen);
    if (!png.isEmpty()) data->setData(kPngMime, png);
  }
  const QByteArray svg = Svg(picture);
  if (!svg.isEmpty()) data->setData(kSvgMime, svg);
  return data;
}

bool WriteFile(const QString& fileName, const QByteArray& bytes, QString& reason) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    reason = ReasonOf(file);
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    // The reason is read before cancelWriting, which sets an error of its own and would hide the
    // cause.
    reason = ReasonOf(file);
    file.cancelWriting();
    return false;
  }
  // Up to this call a file already under that name is untouched; a failure to replace it shows up
  // only here.
  if (!file.commit()) {
    reason = ReasonOf(file);
    return false;
  }
  return true;
}

QRectF PlaceOnPage(const PlotPicture& picture, QSizeF page, double dotsPerCm, double below) {
  const double roomHeight = std::max(page.height() - below, 0.0);
  QSizeF size(picture.WorldWidth() * dotsPerCm, picture.WorldHeight() * dotsPerCm);
  const double least = kLeastCmPlot * dotsPerCm;
  // On A4 with 180 mm across, a world of 10 by 8 units takes 10 by 8 cm. One of 20 by 10 is too
  // wide, so with an area of 800 by 400 pixels it is fitted to 18 by 9 cm. One of 6 by 6 misses
  // the 8 cm minimum and is enlarged.
  const bool unitPerCm = size.width() >= least && size.height() >= least &&
                         size.width() <= page.width() && size.height() <= roomHeight;
  if (!unitPerCm) {
    // Fitted to the page with the area's proportions, which equal scales
    // give the world too; the pixels still have them where the world's span
    // has become too small for a single to tell.
    const QSize pixels = picture.PixelSize();
    if (pixels.isEmpty()) return QRectF(QPointF(page.width() / 2.0, 0.0), QSizeF(0.0, 0.0));
    size = QSizeF(pixels).scaled(QSizeF(page.width(), roomHeight), Qt::KeepAspectRatio);
  }
  return QRectF(QPointF((page.width() - size.width()) / 2.0, 0.0), size);
}

bool PaintPages(QPagedPaintDevice& device, const PlotPicture& picture,
                std::span<const PrintedFormula> formulas) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The scale and the page size both come from logicalDpiX, so centimetres and page lengths are in
  // the same dots: 96 per inch would make about 37.8 per centimetre.
  const double dotsPerCm = device.logicalDpiX() / kCmPerInch;
  const QSizeF page = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();

  QFont font;
  font.setPointSizeF(kListPoints);
  painter.setFont(font);
  // Measured for the device, not the screen, since the same point size takes a different number of
  // dots on each.
  const QFontMetricsF metrics(font, &device);
  const double gap = kListGapCm * dotsPerCm;
  const int wrap = Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;
  std::vector<double> heights;
  double listHeight = formulas.empty() ? 0.0 : gap;
  // This first pass measures at full page width only to reserve room, as the plot's left edge, and
  // so the list's real width, is not known until the plot is placed.
  for (const PrintedFormula& formula : formulas) {
    const QRectF box =
        metrics.boundingRect(QRectF(0, 0, page.width(), page.height()), wrap, formula.text);
    heights.push_back(std::min(box.height(), page.height()));
    listHeight += heights.back();
  }
  // The list keeps at most half the page from the plot; the rest of it goes on.
  const QRectF place =
      PlaceOnPage(picture, page, dotsPerCm, std::min(listHeight, page.height() / 2));
  PaintPicture(painter, picture, place);

  // Under the plot from its left edge to the page's right one; measured
  // again for that width, the page breaks take any line it adds.
  const double left = std::clamp(place.left(), 0.0, page.width() / 2);
  const double width = page.width() - left;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const QRectF box =
        metrics.boundingRect(QRectF(0, 0, width, page.height()), wrap, formulas[i].text);
    heights[i] = std::min(box.height(), page.height());
  }
  double y = place.bottom() + gap;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    // On a page 26.7 cm high, a formula of 0.5 cm at 26.4 would end at 26.9, so it moves whole to
    // the top of a new page. No height exceeds the page's, so it has room there.
    if (y + heights[i] > page.height()) {
      if (!device.newPage()) break;
      y = 0.0;
    }
    painter.setPen(QColor::fromRgb(formulas[i].colour));
    painter.drawText(QRectF(left, y, width, heights[i]), wrap, formulas[i].text);
    y += heights[i];
  }
  return painter.end();
}

}  // namespace picture
