#include "data/log.h"

namespace pelora::data {

Q_LOGGING_CATEGORY(passedOver, "pelora.passed-over", QtInfoMsg)
Q_LOGGING_CATEGORY(db, "pelora.db", QtInfoMsg)

void notePassedOver(const char *where, const QString &what)
{
    qCInfo(passedOver).noquote() << where << what;
}

void noteEngineFailure(const QString &description, const QString &engineMessage, int engineCode)
{
    qCInfo(db).noquote() << description << "|" << engineMessage << "| code" << engineCode;
}

} // namespace pelora::data
