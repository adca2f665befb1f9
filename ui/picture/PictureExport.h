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

enum class Format { Png, Svg, Pdf };

// The save dialog's filters, in the order of the formats.
QStringList Filters();
inline const QString kDefaultFileName = QStringLiteral("график.png");

// The format of a file name chosen with the given filter: the one its
// extension names (.png, .svg, .pdf in any case), else the filter's, whose
// extension is then added to the name.
Format FormatFor(QString& fileName, const QString& filter);

// The picture as a file of the format: PNG at twice the area's pixels, SVG
// at the area's size, PDF on an A4 page at 1 cm per unit where that fits.
// Empty when it could not be made.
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
// kept free under it: one world unit per centimetre when that fits, else as
// large as fits; centred across, at the top.
QRectF PlaceOnPage(const PlotPicture& picture, QSizeF page, double dotsPerCm, double below);

// The plot on the device's page, with the formulas listed under it (further
// pages take what does not fit). False when nothing could be painted.
bool PaintPages(QPagedPaintDevice& device, const PlotPicture& picture,
                std::span<const PrintedFormula> formulas);

}  // namespace picture
