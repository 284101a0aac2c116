#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelora::admin {

// pelora-admin report --kind <kind> --pdf FILE: a report laid out as the
// preview lays it out when it opens, written to a PDF file.
int reportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace pelora::admin
