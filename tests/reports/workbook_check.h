#pragma once

// Reading back what the workbook writer wrote with an independent reader
// (python3-xlrd), and the fixtures made by other programs.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pelora::test {

// Every cell of a sheet (the first unless told) as xlrd sees it, one line per cell:
// "row<TAB>column<TAB>kind<TAB>value", kind text, number, date or bool;
// line breaks in texts as \\n, dates as yyyy-mm-dd, numbers as Python's repr, booleans TRUE/FALSE.
// The first line is "sheet<TAB>name<TAB>rows<TAB>columns". With the
// environment variable PELORA_KEEP_WORKBOOKS naming a folder, the workbook
// is copied there too (for scripts/check-xls-libreoffice).
QStringList xlrdCells(const QString &path, int sheet = 0);
// The names of the sheets, in order, as xlrd sees them.
QStringList xlrdSheetNames(const QString &path);

// The number format of every number cell of the first sheet, one line per
// cell: "row<TAB>column<TAB>format" ("General", "0.0", …).
QStringList xlrdNumberFormats(const QString &path);

// Whether the cell formats of the workbook carry any fill pattern.
bool xlrdHasFills(const QString &path);

QString fixture(const QString &name);

// The bytes of a file (empty when it cannot be read), and a file written
// with the given bytes.
QByteArray contentOf(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace pelora::test
