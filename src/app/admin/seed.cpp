#include "app/admin/seed.h"

namespace pelora::admin {

SeedSummary seedDemoData(data::Connection &, const SeedOptions &)
{
    return {};
}

} // namespace pelora::admin
