#include "shell/db_step.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "shell/interaction.h"

namespace pelora::shell {

void reportDbError(const data::DbError &e)
{
    say(e.description());
}

bool runOnConnection(const std::function<void(data::Connection &)> &step)
{
    return runDbStep([&] {
        auto c = data::openConnection();
        step(*c);
    });
}

} // namespace pelora::shell
