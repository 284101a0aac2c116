#include "app/admin/export_commands.h"

namespace pelora::admin {

int exportCommand(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "export: 尚未提供。\n";
    return 1;
}

int readXlsCommand(const QStringList &, QTextStream &, QTextStream &err)
{
    err << "read-xls: 尚未提供。\n";
    return 1;
}

} // namespace pelora::admin
