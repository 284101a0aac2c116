/*
 * Keeps the condition, the engine's message and its code beside the description held by Failure.
 */
#include "data/db_error.h"

namespace pelora::data {

DbError::DbError(DbCondition condition, QString description, QString engineMessage, int engineCode)
    : Failure(std::move(description)),
      condition_(condition),
      engineMessage_(std::move(engineMessage)),
      engineCode_(engineCode)
{
}

} // namespace pelora::data
