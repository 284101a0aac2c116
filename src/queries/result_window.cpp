/*
 * Keeps a registry of result families keyed by requester name, shared by every caller in the
 * process. Registering adds a row or replaces the one with the same requester. Lookup returns a
 * pointer into the registry or null.
 */
#include "queries/result_window.h"

#include "training/training_queries.h"

#include <vector>

namespace pelora::queries {

namespace {

std::vector<ResultFamily> &families()
{
    // A function-local static, created on first use, so registration does not depend on the order
    // in which globals start up.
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
    // A later registration that adds a row can move the rows, so the returned pointer should not
    // be kept across registrations.
    return nullptr;
}

void registerResultFamilies()
{
    // The summary is a work table of the session it was made in.
    registerResultFamily({QString::fromUtf16(training::TrainingCostRequester), false, {},
                          QString::fromUtf16(training::TrainingCostSession)});
}

bool printsContractExpiry(const QString &queryTitle)
{
    // A substring test: both "合同到期提醒" and "合同到期查询(提前 N 天)" count.
    return queryTitle.contains(QStringLiteral("合同到期"));
}

} // namespace pelora::queries
