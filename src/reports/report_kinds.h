#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <vector>

namespace pelora::reports {

// The kinds of tabular report (AppContext::printKind) the report preview
// knows: how its pages lie and the title it opens with. A new kind is one
// more row of reportKinds().
struct ReportKind {
    QString kind;
    QPageLayout::Orientation orientation;
    // The title for the current period (AppContext periodStart, periodEnd).
    std::function<QString(const QDate &periodStart, const QDate &periodEnd)> title;
};

const std::vector<ReportKind> &reportKinds();
// Null for a kind that is not in the table.
const ReportKind *findReportKind(const QString &kind);

// The title a report opens with; a kind that is not in the table is its own
// title.
QString reportTitle(const QString &kind, const QDate &periodStart, const QDate &periodEnd);
// Landscape unless the kind says otherwise.
QPageLayout::Orientation reportOrientation(const QString &kind);

// The footer of printed reports, "left|centre|right": the product and its
// version, the company and the print date.
QString reportFooter(const QString &companyName);

} // namespace pelora::reports
