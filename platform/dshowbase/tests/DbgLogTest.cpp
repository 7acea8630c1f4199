#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/DbgLog.h"

namespace {
int calls = 0;
bool Counted() {
    ++calls;
    return false;
}
HRESULT NullArgument(void* p) {
    CheckPointer(p, E_POINTER);
    return S_OK;
}
} // namespace

// This build is a release build: checks cost nothing, and only
// EXECUTE_ASSERT still runs its expression.
TEST(DbgLog, ReleaseBuildsEvaluateOnlyExecuteAssert) {
    calls = 0;
    ASSERT(Counted());
    DbgLog((LOG_TRACE, 1, TEXT("%d"), Counted()));
    EXPECT_EQ(0, calls);
    EXECUTE_ASSERT(Counted());
    EXPECT_EQ(1, calls);
    EXPECT_EQ(nullptr, NAME("object"));
    EXPECT_EQ(E_POINTER, NullArgument(NULL));
    EXPECT_EQ(S_OK, NullArgument(&calls));
}
