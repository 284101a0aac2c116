#pragma once

#include "salary/salary_import.h"

namespace pelora::salary {

// The batch adjustment's conversation with the person, around the store's
// plan (salary/salary_import.h).

// Tells why a refused sheet was refused, or asks the plan's questions
// through the interaction seam in their order. True when the plan is then to
// be written; false after a refusal, a Cancel or an Abort.
bool askAdjustmentQuestions(AdjustmentPlan &plan);

// Tells how an import ended: the counts of a finished one, the message of an
// aborted one.
void tellAdjustmentOutcome(const ImportOutcome &outcome);

// Plan, questions, writing and the counts in a row, with no window of its
// own (the progress callback must not ask anything).
ImportOutcome importSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet,
                                      const reports::Progress &progress = {});

} // namespace pelora::salary
