#pragma once

#include "reports/print_document.h"

#include <QString>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace pelora::reports {

// How a page is painted: on the screen lines are kept crisp (no
// antialiasing, thinnest lines one screen pixel); on paper and in PDF files
// everything is drawn exactly.
enum class PaintTarget { Screen, Paper };

// Paints one page. The painter's coordinates must be page twips (the caller
// scales and translates it); the page is not cleared.
void paintPage(QPainter &painter, const Page &page, PaintTarget target = PaintTarget::Paper);

// Paints pages of a document (indexes from 0, in the order given, repeats
// allowed for copies) onto a paged device (a PDF writer or a printer) whose
// page layout is already set: one device page per document page, scaled from
// twips to the device's resolution with the origin at the corner of the
// paper. False when the device cannot be painted.
bool paintPages(QPagedPaintDevice &device, const PrintDocument &doc, const std::vector<int> &pages);

// Writes the whole document into a PDF file, readable by its owner only (it
// holds personnel data). Empty when written; otherwise the message that says
// why not (the file named). A file that cannot be written whole leaves the old
// one; a folder, device, pipe or symbolic link is refused.
QString writePdf(const PrintDocument &doc, const QString &file, const QString &title = {});

} // namespace pelora::reports
