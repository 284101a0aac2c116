// The tests of this program see the rows of the list windows as the program
// registers them when it starts.

#include "lists/test_windows.h"

#include <gtest/gtest.h>

namespace {

class ListRows : public ::testing::Environment {
public:
    void SetUp() override
    {
        using namespace pelora;
        archive::registerArchiveListRows();
        changes::registerChangeListRows();
        contracts::registerContractListRows();
        salary::registerSalaryListRows();
        training::registerTrainingListRows();
        rewards::registerRewardListRows();
        queries::registerQueryListRows();
    }
};

[[maybe_unused]] const ::testing::Environment *const registration =
    ::testing::AddGlobalTestEnvironment(new ListRows);

} // namespace
