#pragma once
// TResult and TStatus in assertions: ASSERT_TRUE(Succeeded(writer.Commit()))
// shows the error text when the work failed.

#include "routines/uErrors.h"

#include <gtest/gtest.h>

template <class TOutcome>
::testing::AssertionResult Succeeded(const TOutcome &outcome)
{
    if (outcome.Ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << outcome.Error().toStdString();
}
