/*
 * Takes an adjustment plan through its refusal, its questions and the notices of its outcome;
 * importSalaryAdjustments chains planning, questions, writing and notices on one connection,
 * without a progress window of its own.
 */
#include "salary/ui/salary_import_flow.h"

#include "shell/interaction.h"

namespace pelora::salary {

bool askAdjustmentQuestions(AdjustmentPlan &plan)
{
    if (plan.outcome.ending == ImportOutcome::Ending::Refused) {
        shell::say(plan.refusal);
        return false;
    }
    // Each answer goes back into the plan, which chooses the next question or none.
    while (const AdjustmentQuestion *q = plan.nextQuestion())
        plan.answer(shell::interaction().message(q->message));
    return plan.readyToWrite();
}

void tellAdjustmentOutcome(const ImportOutcome &outcome)
{
    for (const AdjustmentNotice &n : adjustmentOutcomeNotices(outcome))
        shell::say(n.text, {}, n.icon);
}

ImportOutcome importSalaryAdjustments(data::Connection &c, const data::ResultSet &sheet,
                                      const reports::Progress &progress)
{
    AdjustmentPlan plan = planSalaryAdjustments(c, sheet);
    if (askAdjustmentQuestions(plan))
        writeSalaryAdjustments(c, plan, progress);
    tellAdjustmentOutcome(plan.outcome);
    return plan.outcome;
}

} // namespace pelora::salary
