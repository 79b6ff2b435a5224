/*
 * Checks printf-style formatting, and that a list error is caught through the base exception type
 * with the same text from both of its message accessors.
 */
#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>

TEST(Format, FormatsLikePrintf) {
  EXPECT_EQ(Format("List index out of bounds (%d)", -1), "List index out of bounds (-1)");
  EXPECT_EQ(Format("%s", ""), "");
}

TEST(Exception, FamilyIsCaughtAsException) {
  try {
    throw EListError("List index out of bounds (4)");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (4)");
    EXPECT_STREQ(e.what(), "List index out of bounds (4)");
  }
  EXPECT_THROW(Abort(), EAbort);
}
