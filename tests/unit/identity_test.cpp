/*
 * Checks that the identity string carries the version when one is given, and otherwise the build
 * date as yymmdd, with month 00 for "Xyz".
 */
#include <gtest/gtest.h>

#include "frontend/identity.h"

namespace {

TEST(Identity, VersionGivesNameAndVersion) {
    EXPECT_EQ(identityString(), "Talvik 2.2.1");
    EXPECT_EQ(identityFor("2.2.1", "Mar  5 2010"), "Talvik 2.2.1");
}

TEST(Identity, EmptyVersionGivesBuildDateDigits) {
    EXPECT_EQ(identityFor("", "Mar  5 2010"), "Talvik 100305");
    EXPECT_EQ(identityFor("", "Dec 31 1999"), "Talvik 991231");
    EXPECT_EQ(identityFor("", "Xyz 12 2024"), "Talvik 240012");
}

}  // namespace
