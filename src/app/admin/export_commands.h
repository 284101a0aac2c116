#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelora::admin {

// pelora-admin export --list <list> --out FILE.xls: a list of the archive
// written as the grid export writes it.
int exportCommand(const QStringList &args, QTextStream &out, QTextStream &err);
// pelora-admin read-xls FILE: the first sheet as the workbook reader sees it.
int readXlsCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace pelora::admin
