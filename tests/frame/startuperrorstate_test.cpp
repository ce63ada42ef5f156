/*
 * Checks the startup error record, which keeps the gravest kind reported so far together with its
 * code; a lower number is graver, and 7 means no error.
 */
#include <frame/startuperrorstate.h>

#include <gtest/gtest.h>

class StartupErrorState : public ::testing::Test
{
protected:
    // The record is shared by the whole process, so it is cleared on both sides of each test.
    void SetUp() override { resetErrors(); }
    void TearDown() override { resetErrors(); }
};

TEST_F(StartupErrorState, StartsWithoutErrorAndUsable)
{
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(getErrorCode(), 0);
    EXPECT_TRUE(isDatabaseUsable());
}

TEST_F(StartupErrorState, MilderKindNeverReplacesGraverOne)
{
    setError(3, 0);
    setError(5, 0);
    EXPECT_EQ(getErrorKind(), 3);
    // The same kind again updates the code.
    setError(3, 9);
    EXPECT_EQ(getErrorKind(), 3);
    EXPECT_EQ(getErrorCode(), 9);
    setError(1, 1060);
    setError(4, 57);
    EXPECT_EQ(getErrorKind(), 1);
    EXPECT_EQ(getErrorCode(), 1060);
}

TEST_F(StartupErrorState, ResetForgetsEveryKind)
{
    setError(0, 0);
    resetErrors();
    EXPECT_EQ(getErrorKind(), 7);
    EXPECT_EQ(getErrorCode(), 0);
}

TEST_F(StartupErrorState, OnlySettingsErrorLeavesDatabaseUsable)
{
    for (int kind = 0; kind <= 7; ++kind) {
        // Without this reset, kind 0 would stick and hide the later ones.
        resetErrors();
        setError(kind, 0);
        EXPECT_EQ(isDatabaseUsable(), kind >= 6) << "kind " << kind;
    }
}
