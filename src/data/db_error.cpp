#include "data/db_error.h"

namespace pelora::data {

DbError::DbError(DbCondition condition, QString description, QString engineMessage, int engineCode)
    : std::runtime_error(description.toStdString()),
      condition_(condition),
      description_(std::move(description)),
      engineMessage_(std::move(engineMessage)),
      engineCode_(engineCode)
{
}

} // namespace pelora::data
