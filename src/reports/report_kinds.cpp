/*
 * Holds a fixed table of report kinds, each with a page orientation and a function that makes its
 * title from the period. Lookups by kind name supply the title and the orientation. The footer is
 * built in the document's "left|centre|right" form.
 */
#include "reports/report_kinds.h"

#include "data/dates.h"
#include "shell/app_context.h" // ProductName
#include "shell/startup.h"

namespace pelora::reports {

namespace {

// The title is the kind itself, whatever the period; the orientation is landscape unless given.
ReportKind fixed(const char16_t *kind, QPageLayout::Orientation o = QPageLayout::Landscape)
{
    const QString k = QString::fromUtf16(kind);
    return {k, o, [k](const QDate &, const QDate &) { return k; }};
}

// "<name>   (<label>:" + period start + "至" + period end + ")".
ReportKind periodic(const char16_t *kind, const char16_t *name, const char16_t *label)
{
    // The title joins the name, the label and both period dates as written by dateText.
    const QString n = QString::fromUtf16(name);
    const QString l = QString::fromUtf16(label);
    return {QString::fromUtf16(kind), QPageLayout::Landscape, [n, l](const QDate &start, const QDate &end) {
                return n + QStringLiteral("   (") + l + QStringLiteral(":") + data::dateText(start)
                       + QStringLiteral("至") + data::dateText(end) + QStringLiteral(")");
            }};
}

} // namespace

const std::vector<ReportKind> &reportKinds()
{
    // The table is built once on the first call, so pointers returned by findReportKind stay valid
    // for the rest of the program.
    static const std::vector<ReportKind> kinds = {
        fixed(u"人事基本信息表"),
        fixed(u"通讯录", QPageLayout::Portrait),
        periodic(u"合同", u"签订合同统计表", u"最后到期"),
        fixed(u"合同到期名单"),
        periodic(u"人事变动", u"人事变动统计表", u"统计日期"),
        periodic(u"培训管理", u"培训管理统计表", u"统计日期"),
        periodic(u"奖惩管理", u"奖惩管理统计表", u"统计日期"),
        fixed(u"档案工资表"),
        fixed(u"工资变动表"),
        fixed(u"员工银行帐号"),
    };
    return kinds;
}

const ReportKind *findReportKind(const QString &kind)
{
    // Linear search; the first entry with an equal name wins.
    for (const ReportKind &k : reportKinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QString reportTitle(const QString &kind, const QDate &periodStart, const QDate &periodEnd)
{
    const ReportKind *k = findReportKind(kind);
    return k ? k->title(periodStart, periodEnd) : kind;
}

QPageLayout::Orientation reportOrientation(const QString &kind)
{
    const ReportKind *k = findReportKind(kind);
    return k ? k->orientation : QPageLayout::Landscape;
}

QString reportFooter(const QString &companyName)
{
    // The two '|' separators split the footer into three parts: product and version on the left,
    // company in the centre, print date on the right.
    return QString::fromUtf16(shell::ProductName) + QStringLiteral("  V") + shell::versionText() + u'|' + companyName
           + QStringLiteral("|打印日期:") + data::dateText(data::today());
}

} // namespace pelora::reports
