/*
 * Keeps one AppContext, built on first use as a function-local static; resetting assigns a fresh
 * default-constructed record over it.
 */
#include "shell/app_context.h"

namespace pelora::shell {

namespace {
AppContext &instance()
{
    static AppContext ctx;
    return ctx;
}
} // namespace

AppContext &appContext()
{
    return instance();
}

void resetAppContext()
{
    instance() = AppContext();
}

bool hasRight(int index)
{
    return instance().hasRight(index);
}

} // namespace pelora::shell
