#pragma once

#include "reports/print_document.h"

#include <QString>

#include <optional>

class QWidget;

namespace pelora::reports {

// Whether the platform knows at least one printer.
bool printerAvailable();
// Tests decide whether a printer is there (nullopt: ask the platform).
void setPrinterAvailableForTesting(std::optional<bool> available);

// Prints a document through the platform's print dialog (printer, copies,
// page range). Without any printer the document goes into a PDF file
// chosen through the file dialog instead. False when the person cancelled or
// the output failed (a failure is reported to the person).
bool printDocument(const PrintDocument &doc, const QString &title, QWidget *parent = nullptr);

} // namespace pelora::reports
