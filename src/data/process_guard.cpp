/*
 * Shuts off core files and the process's dumpable flag through two kernel calls.
 */
#include "data/process_guard.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace pelora::data {

void protectProcessMemory()
{
    // The hard limit is zero too, so the process cannot raise it again later.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace pelora::data
