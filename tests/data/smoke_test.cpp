/*
 * Opens the test installation's database and expects exactly one row in 用户管理.
 */
#include "support/test_installation.h"

#include <gtest/gtest.h>

TEST(Smoke, InstallationOpens)
{
    pelora::test::TestInstallation inst;
    auto c = inst.connect();
    EXPECT_EQ(c->scalar(pelora::data::Query("SELECT count(*) FROM 用户管理")).toInteger(), 1);
}
