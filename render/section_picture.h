#pragma once

// The picture of the manager's current page, as the copy command makes it: erased, scroll offsets 0.
// The same drawing goes into a PNG, an SVG or a PDF, and onto a printed page.

#include "platform/gfx/rect.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QPagedPaintDevice;

namespace ostrel {

class TAllData;
class TDrawableManager;

// Paints every drawable of the current view onto a new picture of the given size on a white page,
// scale times as many pixels each way (the drawables then draw at that size). The manager's canvas
// is given back afterwards; its scroll bars are left unset, so the caller points them back at its page.
// A null image when the picture cannot be allocated.
QImage PaintSectionPicture(TDrawableManager& manager, gfx::TSize size, int scale = 1);

// Paints the page through an open painter: the rectangle (0, 0, size) in the painter's present
// coordinates receives the white page, every drawable drawing straight onto the device (text stays text,
// lines stay lines; the cell maps go in as pictures at their own resolution).
void PaintSectionOnPainter(TDrawableManager& manager, QPainter& painter, gfx::TSize size);

enum class TPictureFormat { Png, Svg, Pdf };
// The format a file name asks for by its extension (any case), none for another extension.
std::optional<TPictureFormat> PictureFormatOf(const QString& fileName);

// The page as the bytes of a file of that format; title goes into the document's properties. A
// footer, where given, is one line of text in a band of kFooterHeight pixels under the page. A PNG
// has scale times the page's pixels each way; SVG and PDF are drawn at any size by their viewers.
QByteArray SectionPictureData(TDrawableManager& manager, gfx::TSize size, TPictureFormat format,
                              const QString& title, const QString& footer = {}, int scale = 1);
constexpr int kFooterHeight = 20;

// Writes the page to fileName, the format from its extension, aside and renamed so that a failure
// never leaves half a file. Throws std::runtime_error with a message naming the file.
void SaveSectionPicture(TDrawableManager& manager, gfx::TSize size, const QString& fileName,
                        const QString& title, const QString& footer = {}, int scale = 1);

// The title line for a report: project, panel, model, distance, program version and date. The date
// is that of SOURCE_DATE_EPOCH where it is set, so that pictures drawn by a build stay reproducible.
QString PictureFooter(const TAllData& data);

// The name proposed for a file made of the section shown: project, model and distance, as in
// "LW101-roof-large-150m.png"; suffix without its dot.
QString SectionFileName(const TAllData& data, const QString& suffix);

// "project — description" on one line, for a document's title and a printed page's footer.
QString PictureCaption(const QString& projectName, const QString& sectionDescription);

// One printed page: the picture scaled to fit the device's page (never above its natural size when
// it fits), centred at the top, with the footer's text in one line under it at the page's foot.
// device is the printer (or a PDF writer) whose page is being painted by painter.
void PrintSectionPage(TDrawableManager& manager, gfx::TSize size, QPainter& painter,
                      const QPagedPaintDevice& device, const QString& footer);

// A page that is not the manager's (the plot along the panel): what paints it on a white page filling
// (0, 0, size) of the painter's present coordinates. The same pictures, files and printed pages.
using TPaintPage = std::function<void(QPainter& painter, gfx::TSize size)>;
QImage PaintPagePicture(const TPaintPage& paint, gfx::TSize size, int scale = 1);
QByteArray PagePictureData(const TPaintPage& paint, gfx::TSize size, TPictureFormat format,
                           const QString& title, const QString& footer = {}, int scale = 1);
void SavePagePicture(const TPaintPage& paint, gfx::TSize size, const QString& fileName, const QString& title,
                     const QString& footer = {}, int scale = 1);
void PrintPage(const TPaintPage& paint, gfx::TSize size, QPainter& painter, const QPagedPaintDevice& device,
               const QString& footer);

} // namespace ostrel
