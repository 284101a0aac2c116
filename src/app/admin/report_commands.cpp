#include "app/admin/report_commands.h"

namespace pelora::admin {

int reportCommand(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "report: 尚未提供。\n";
    return 1;
}

} // namespace pelora::admin
