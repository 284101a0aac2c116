#include "queries/result_window.h"

#include <vector>

namespace pelora::queries {

namespace {

std::vector<ResultFamily> &families()
{
    static std::vector<ResultFamily> rows;
    return rows;
}

} // namespace

void registerResultFamily(ResultFamily family)
{
    auto &rows = families();
    for (ResultFamily &r : rows)
        if (r.requester == family.requester) {
            r = std::move(family);
            return;
        }
    rows.push_back(std::move(family));
}

const ResultFamily *resultFamily(const QString &requester)
{
    for (const ResultFamily &r : families())
        if (r.requester == requester)
            return &r;
    return nullptr;
}

void registerResultFamilies()
{
    registerResultFamily({QStringLiteral("培训经费查询"), false, {}});
}

bool printsContractExpiry(const QString &queryTitle)
{
    return queryTitle.contains(QStringLiteral("合同到期"));
}

} // namespace pelora::queries
