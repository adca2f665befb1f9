// The picture of the plot leaving the program: the clipboard's entry, the
// files of the three formats, and the printed page. Files are written whole
// or not at all.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <span>

#include "ui/picture/PlotPicture.h"

class QMimeData;
class QPagedPaintDevice;

namespace picture {

// Image: another format that Qt's image writer knows by the file's extension
// (JPEG, BMP, WebP where its plugin is present), written as PNG is.
enum class Format { Png, Svg, Pdf, Image };

// The save dialog's filters, in the order of the formats.
QStringList Filters();
inline const QString kDefaultFileName = QStringLiteral("график.png");

// The extension the save dialog adds to a name without one, for a filter.
QString SuffixOf(const QString& filter);

// The format of a file name chosen with the given filter: the one its
// extension names (.png, .svg, .pdf, or one the image writer knows, in any
// case), else the filter's. The name is never changed here: the dialog adds
// the extension before it asks whether to replace a file.
Format FormatFor(const QString& fileName, const QString& filter);

// The picture as the file of that name and filter: FormatFor's format.
QByteArray EncodeFor(const PlotPicture& picture, const QString& fileName, const QString& filter);

// The picture as a file of the format: PNG at twice the area's pixels, SVG
// at the area's size, PDF on an A4 page at 1 cm per unit where the plot is
// then large enough and fits, else fitted to the page. Empty when it could
// not be made.
QByteArray Encode(const PlotPicture& picture, Format format);

// The clipboard's entry: the shown pixels as an image and as PNG, and the SVG.
QMimeData* ClipboardData(const PlotPicture& picture);

// Writes the bytes under the name through a temporary file beside it, which
// replaces the file only once it is complete. On failure the reason, in
// Russian, and false.
bool WriteFile(const QString& fileName, const QByteArray& bytes, QString& reason);

// A formula listed under the printed plot, in its colour.
struct PrintedFormula {
  QString text;
  QRgb colour;
};

// Where the plot goes on a page of `page` device units with `below` of them
// kept free under it: one world unit per centimetre when the plot is then at
// least kLeastCmPlot across and up and fits, else as large as fits; centred
// across, at the top. Smaller than that a plot of a small scale would shrink
// to a dot or to nothing.
inline constexpr double kLeastCmPlot = 8.0;
QRectF PlaceOnPage(const PlotPicture& picture, QSizeF page, double dotsPerCm, double below);

// The plot on the device's page, with the formulas listed under it from the
// plot's left edge (further pages take what does not fit). False when
// nothing could be painted.
bool PaintPages(QPagedPaintDevice& device, const PlotPicture& picture,
                std::span<const PrintedFormula> formulas);

}  // namespace picture
