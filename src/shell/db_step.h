#pragma once

// One database step of a window, with its failure told to the person: the
// step runs; a data::DbError is shown by its description (no title, OK
// button) through the interaction seam and the caller learns that the step
// did not happen. Windows use these instead of writing the try/catch out.
//
//     if (!shell::runDbStep([&] { store(*c); }))
//         return;                               // told already; nothing lost
//     auto rows = shell::readDbStep([&] { return readRows(); });
//     if (!rows) ...

#include "data/db_error.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelora::data {
class Connection;
}

namespace pelora::shell {

// Shows a database failure to the person.
void reportDbError(const data::DbError &e);

// Runs a step; false when it failed (the failure has been shown).
template <typename Step>
bool runDbStep(Step &&step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const data::DbError &e) {
        reportDbError(e);
        return false;
    }
}

// Runs a step that gives a value; nothing when it failed (shown).
template <typename Step>
auto readDbStep(Step &&step) -> std::optional<std::invoke_result_t<Step>>
{
    try {
        return std::forward<Step>(step)();
    } catch (const data::DbError &e) {
        reportDbError(e);
        return std::nullopt;
    }
}

// Runs a step on a connection of its own (data::openConnection); false when
// opening or the step failed (shown).
bool runOnConnection(const std::function<void(data::Connection &)> &step);

} // namespace pelora::shell
