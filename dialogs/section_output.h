#pragma once

// Saving the active page as a picture file and printing it with a preview. The project window binds
// them to its drawable manager and page size; they know nothing of the window.

#include "platform/gfx/rect.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace ostrel {

class TDrawableManager;

// "Save Picture As": asks for a file name (PNG, SVG or PDF by the chosen type or extension) and
// writes the page, with the footer's title line under it unless the user unticks it. Returns the
// file written, empty when the user cancelled or the writing failed (reported in a warning box).
QString SaveSectionPictureAs(QWidget* parent, TDrawableManager& manager, gfx::TSize size,
                             const QString& title, const QString& proposedName, const QString& footer = {});

// Printing with a preview: the page fitted to the paper with the footer (the title line) under it. Returns
// the dialog's result (accepted after printing).
int PrintSectionWithPreview(QWidget* parent, TDrawableManager& manager, gfx::TSize size,
                            const QString& footer);
// What the preview and the printer paint: one page on the printer.
void PaintSectionOnPrinter(QPrinter& printer, TDrawableManager& manager, gfx::TSize size,
                           const QString& footer);

// The same for any page: write(file, withFooter, scale) writes the picture the user asked for and
// throws std::runtime_error naming the file when it cannot.
using TWritePicture = std::function<void(const QString& file, bool withFooter, int scale)>;
QString SavePictureAs(QWidget* parent, const QString& proposedName, bool hasFooter,
                      const TWritePicture& write);
int PrintWithPreview(QWidget* parent, gfx::TSize size, const QString& docName,
                     const std::function<void(QPrinter&)>& print);

} // namespace ostrel
