/*
 * Registers the change journal's browse window and the requester 变动管理 with the list tools. The
 * requester's period comes from journalPeriod, which spans the journal's dated records, or the
 * last thirty days when there are none.
 */
#include "changes/list_rows.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "lists/list_tools.h"

namespace pelora::changes {

namespace {

// The period picker starts at the journal's first and last 变动日期; 30 days
// up to today when the journal is empty.
lists::Period journalPeriod()
{
    auto c = data::openConnection();
    const lists::Period journal = lists::dateSpan(*c, QStringLiteral("调动记录"), QStringLiteral("变动日期"));
    // An empty journal gives an invalid start, and the thirty-day fallback below applies.
    if (journal.start.isValid())
        return journal;
    const QDate today = data::today();
    return {today.addDays(-30), today};
}

} // namespace

void registerChangeListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(ChangeBrowseWindow);
    registerListWindow({window, ColumnChoice::Stored, QStringLiteral("changebrowse"), {}, {}, {}, {}, {}});
    // The first list names all eleven columns of changeListQuery. The second names the nine
    // without ID and 部门级码.
    registerRequester({QString::fromUtf16(ChangeBrowseRequester), window,
                       fixedColumns({u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务",
                                     u"原职务", u"记录编号", u"ID", u"部门级码"}),
                       {}, {},
                       fixedColumns({u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务",
                                     u"原职务", u"记录编号"}),
                       journalPeriod});
}

} // namespace pelora::changes
