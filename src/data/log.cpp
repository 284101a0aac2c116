#include "data/log.h"

namespace pelora::data {

Q_LOGGING_CATEGORY(passedOver, "pelora.passed-over", QtInfoMsg)

void notePassedOver(const char *where, const QString &what)
{
    qCInfo(passedOver).noquote() << where << what;
}

} // namespace pelora::data
