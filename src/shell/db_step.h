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

// Shows a failure to the person by its Chinese description (no title, OK
// button): a failure of the database, a workbook, maintenance, an
// installation or the settings. The one way a window tells of one.
void reportFailure(const data::Failure &e);
// Shows a database failure to the person (as reportFailure).
void reportDbError(const data::DbError &e);

// A failure of the program itself (a logic error, a library's exception that
// is no Failure): its words go to the log category "pelora.programming", the
// person is told one sentence (ProgrammingErrorText) that the step did not
// happen. `where` names the step for the log.
void reportProgrammingError(const char *where, const char *what);
inline constexpr char16_t ProgrammingErrorText[] = u"程序内部出错，刚才的操作没有完成。请把这一情况告诉系统管理员。";

// Runs a step; false when it failed with an Error (shown by reportFailure).
template <typename Error, typename Step>
bool runReporting(Step &&step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const Error &e) {
        reportFailure(e);
        return false;
    }
}

// Runs a step; false when it failed (the failure has been shown).
template <typename Step>
bool runDbStep(Step &&step)
{
    return runReporting<data::DbError>(std::forward<Step>(step));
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

// Runs a step that may fail in any of the ways a Failure tells (the settings
// file, a workbook, maintenance, the database); false when it failed (shown
// by reportFailure).
template <typename Step>
bool runStep(Step &&step)
{
    return runReporting<data::Failure>(std::forward<Step>(step));
}

// Runs a step on a connection of its own (data::openConnection); false when
// opening or the step failed (shown).
bool runOnConnection(const std::function<void(data::Connection &)> &step);

} // namespace pelora::shell
