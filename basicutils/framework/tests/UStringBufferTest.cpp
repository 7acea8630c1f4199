#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstring>

namespace {

// Reserves n bytes until the ring wraps; gives the start of the ring, with
// the next free byte at start + n.
char* WrapToStart(size_t n) {
    char* previous = UStringBuffer::Reserve(n);
    for (;;) {
        char* p = UStringBuffer::Reserve(n);
        if (p < previous)
            return p;
        previous = p;
    }
}

} // namespace

TEST(UStringBuffer, RequestsWrapUnlessTheyEndStrictlyBeforeTheEnd) {
    char* start = WrapToStart(16);
    // 16 + 65535 + 65489 = 131040 bytes in use: 32 are left.
    EXPECT_EQ(start + 16, UStringBuffer::Reserve(65535));
    EXPECT_EQ(start + 16 + 65535, UStringBuffer::Reserve(65489));
    EXPECT_EQ(start + 131040, UStringBuffer::Reserve(31)); // ends one byte before the end
    EXPECT_EQ(start, UStringBuffer::Reserve(2));           // does not fit: wraps

    start = WrapToStart(16);
    UStringBuffer::Reserve(65535);
    UStringBuffer::Reserve(65489);
    EXPECT_EQ(start, UStringBuffer::Reserve(32)); // would end exactly at the end
    EXPECT_EQ(start + 32, UStringBuffer::Reserve(1));
}

TEST(UStringBuffer, OversizedRequestIsClampedAndStaysInTheRing) {
    char* big = UStringBuffer::Reserve(1000000);
    ASSERT_NE(nullptr, big);
    std::memset(big, 'x', UStringBuffer::kMaxRequest); // must not overrun
    std::string longText(100000, 'y');
    char* copy = UStringBuffer::Text(longText.c_str());
    EXPECT_EQ(static_cast<size_t>(UStringBuffer::kMaxRequest - 2), std::strlen(copy));
}

TEST(UStringBuffer, TextsAreZeroedCopies) {
    EXPECT_EQ(nullptr, UStringBuffer::Text(static_cast<const char*>(nullptr)));
    EXPECT_STREQ("abc", UStringBuffer::Text("abcdef", 3));
    EXPECT_STREQ("hello", UStringBuffer::Text("hello"));
    EXPECT_STREQ("-42", UStringBuffer::Text(-42));
    char* reserved = UStringBuffer::Reserve(32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(0, reserved[i]);
}

TEST(UStringBuffer, WideRoundTripAndFourcc) {
    WCHAR* wide = UStringBuffer::ToWide("Caf\xe9");
    EXPECT_EQ(4, lstrlenW(wide));
    EXPECT_EQ(0xE9, wide[3]);
    EXPECT_STREQ("Caf\xe9", UStringBuffer::ToMultiByte(wide));
    EXPECT_STREQ("YUY2", UStringBuffer::FourccToText(844715353));
}

namespace {

DWORD WINAPI FormatOnAnotherThread(void* arg) {
    char** out = static_cast<char**>(arg);
    out[0] = UStringBuffer::Text("worker");
    for (int i = 0; i < 20; ++i)
        UStringBuffer::Reserve(60000);
    out[1] = UStringBuffer::Text("worker");
    return 0;
}

} // namespace

TEST(UStringBuffer, EachThreadHasItsOwnRing) {
    char* mine = UStringBuffer::Text("main thread text");
    char* theirs[2] = {};
    HANDLE thread = CreateThread(nullptr, 0, FormatOnAnotherThread, theirs, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // The worker went round its ring many times; this thread's text is intact.
    EXPECT_STREQ("main thread text", mine);
    EXPECT_STREQ("worker", theirs[1]);
}
