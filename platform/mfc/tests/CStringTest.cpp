/*
 * Checks CString from formatting through to failed allocation. The tests are independent: each
 * builds its own strings, and several gather results in a table of cases that one loop compares.
 * The tests of in-place edits and of self-appending work on one string throughout, so the order of
 * their lines matters. The allocation test at the end also needs LimitMemory and RestoreMemory,
 * which have to be called as a pair.
 */
#include "platform/gtest/WineGTest.h"

#include "TestResources.h"
#include "platform/mfc/afx.h"

#include <string>

TEST(CString, FormatGivesTheWin32SizePrefixesTheirWin32Widths) {
    struct Case {
        const char* expected;
        CString actual;
    };
    LONG negative = -5;
    // LONG and DWORD hold 32 bits even where the compiler's own long holds 64. Reading 64 bits for
    // %ld could turn -5 into 4294967291.
    DWORD big = 0xFFFFFFFFu;
    // Needs more than 32 bits, so a truncated argument would print 23456789 instead of 123456789
    // in hexadecimal.
    LONGLONG huge = 0x123456789LL;
    SIZE_T size = 1234567;
    CString s1, s2, s3, s4, s5, s6;
    s1.Format("%ld|%lu|%lx", negative, big, big);
    s2.Format("%I64d|%I64x", huge, huge);
    s3.Format("%Iu|%I32d", size, negative);
    // 2.25 is exact in binary, so one decimal is a tie that goes to the even digit: 2.2, padded to
    // five places.
    s4.Format("%5.1f|%-4s|%%|%c", 2.25, "ab", 'z');
    s5.Format("%hs and %s", "narrow", "plain");
    s6.Format(IDS_PATTERN, 3, "C:\\");
    const Case cases[] = {
        {"-5|4294967295|ffffffff", s1}, {"4886718345|123456789", s2}, {"1234567|-5", s3},
        {"  2.2|ab  |%|z", s4},         {"narrow and plain", s5},     {"3 files in C:\\", s6}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.actual);

    CString longText;
    // The cast hands the variable arguments a plain character pointer. The temporary it points
    // into lives until the end of this statement.
    longText.Format("%s%s", (LPCSTR)CString('x', 3000), "!");
    EXPECT_EQ(3001, longText.GetLength());
    EXPECT_EQ('!', longText[3000]);
}

TEST(CString, ExtractionsClampTheirRanges) {
    const CString s("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    };
    // Ranges are clipped, not rejected: Mid(4, 10) takes the two characters left, and Mid(-3, 2)
    // moves its start to 0 but keeps the count of 2. The span functions treat their argument as a
    // set, so "cba" matches the leading "abc".
    const Case cases[] = {{s.Mid(2), "cdef"},
                          {s.Mid(2, 2), "cd"},
                          {s.Mid(4, 10), "ef"},
                          {s.Mid(-3, 2), "ab"},
                          {s.Mid(9), ""},
                          {s.Mid(1, -1), ""},
                          {s.Left(3), "abc"},
                          {s.Left(-1), ""},
                          {s.Left(99), "abcdef"},
                          {s.Right(2), "ef"},
                          {s.Right(0), ""},
                          {s.Right(99), "abcdef"},
                          {s.SpanIncluding("cba"), "abc"},
                          {s.SpanExcluding("ed"), "abc"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.actual);
}

TEST(CString, SearchesReportPositionsOrMinusOne) {
    const CString s("a.b.c");
    EXPECT_EQ(1, s.Find('.'));
    EXPECT_EQ(3, s.Find('.', 2));
    EXPECT_EQ(-1, s.Find('.', 5));
    EXPECT_EQ(-1, s.Find('.', -1));
    EXPECT_EQ(2, s.Find("b.c"));
    // The only match starts at 2, before the start position.
    EXPECT_EQ(-1, s.Find("b.c", 3));
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(3, s.ReverseFind('.'));
    EXPECT_EQ(-1, s.ReverseFind('x'));
    // The earliest position in the text wins, not the first character of the set: 'b' at 2 comes
    // before 'c' at 4.
    EXPECT_EQ(2, s.FindOneOf("cb"));
    EXPECT_EQ(-1, s.FindOneOf("xy"));
}

TEST(CString, EditsInPlace) {
    CString s("  Mixed Case\t\n");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_STREQ("Mixed Case", s);
    s.MakeUpper();
    EXPECT_STREQ("MIXED CASE", s);
    s.MakeLower();
    EXPECT_STREQ("mixed case", s);
    s.MakeReverse();
    EXPECT_STREQ("esac dexim", s);

    CString path("xxpathxx");
    path.TrimLeft('x');
    // The string is a set of characters to strip, not a suffix, so "xx" goes although "xy" never
    // occurs.
    path.TrimRight("xy");
    EXPECT_STREQ("path", path);

    CString r("one two one");
    EXPECT_EQ(2, r.Replace("one", "three"));
    EXPECT_STREQ("three two three", r);
    // An empty search text matches nothing here, so the call returns instead of looping.
    EXPECT_EQ(0, r.Replace("", "x"));
    EXPECT_EQ(3, r.Replace('t', 'T'));
    EXPECT_EQ(4, r.Remove('e'));
    EXPECT_STREQ("Thr Two Thr", r);
    // Insert and Delete return the new length: 11 + 2 = 13, then 13 - 2 = 11. Counts and positions
    // past the end are clipped to it.
    EXPECT_EQ(13, r.Insert(3, "ee"));
    EXPECT_EQ(11, r.Delete(0, 2));
    EXPECT_EQ(0, r.Delete(0, 99));
    EXPECT_EQ(2, r.Insert(99, "ab"));
    EXPECT_STREQ("ab", r);
}

TEST(CString, ComparisonsAndConcatenation) {
    CString a("Alpha");
    EXPECT_TRUE(a == "Alpha");
    EXPECT_TRUE("Alpha" == a);
    EXPECT_TRUE(a != "alpha");
    EXPECT_EQ(0, a.CompareNoCase("ALPHA"));
    EXPECT_LT(a.CompareNoCase("beta"), 0);
    EXPECT_GT(a.Compare("Aaa"), 0);
    EXPECT_TRUE(a < "Beta");
    EXPECT_TRUE(a < CString("alpha")); // ordinal: capitals first

    // Appending a text to itself or a part of itself.
    a += a;
    EXPECT_STREQ("AlphaAlpha", a);
    // The source points into the string's own buffer, so growing must not free the old characters
    // before they are copied.
    a += (LPCSTR)a + 5;
    EXPECT_STREQ("AlphaAlphaAlpha", a);
    a = (LPCSTR)a + 10;
    EXPECT_STREQ("Alpha", a);
    EXPECT_STREQ("<Alpha>", '<' + a + ">");
    EXPECT_STREQ("x", CString("x") + "" + CString());

    CString wide(L"wide text");
    EXPECT_STREQ("wide text", wide);
    CString empty((LPCSTR) nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString, BuffersHandOutWritableRoom) {
    CString s("keep");
    char* p = s.GetBuffer(100);
    EXPECT_STREQ("keep", p);
    strcpy(p + 4, " going");
    // Without a length, the text is measured up to its terminator; until this call the stored
    // length doesn't know of the added characters.
    s.ReleaseBuffer();
    EXPECT_STREQ("keep going", s);
    EXPECT_EQ(10, s.GetLength());

    GetModuleFileNameA(nullptr, s.GetBuffer(MAX_PATH), MAX_PATH);
    s.ReleaseBuffer();
    EXPECT_NE(-1, s.ReverseFind('\\'));

    s.GetBufferSetLength(3);
    EXPECT_EQ(3, s.GetLength());
    s.ReleaseBuffer(1);
    EXPECT_EQ(1, s.GetLength());

    CString copy(s);
    copy.SetAt(0, '#');
    EXPECT_NE(copy, s); // copies never share characters
}

TEST(CString, LoadsTextsFromTheStringTable) {
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_GREETING));
    EXPECT_STREQ("Hello from the table", s);
    EXPECT_TRUE(s.LoadString(IDS_LONG_TEXT));
    EXPECT_EQ(280, s.GetLength()); // longer than the first buffer tried
    // The pointer is really a small number, which the constructor has to recognise as a resource
    // id and not read as text.
    CString fromId(MAKEINTRESOURCEA(IDS_GREETING));
    EXPECT_STREQ("Hello from the table", fromId);
    // A failed load clears the string, so the 280 characters loaded before are gone.
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
}

bool LimitMemory(unsigned long long room);
void RestoreMemory();

// A text that cannot be allocated raises the memory exception and leaves the
// text as it was; nothing is written through a null block.
TEST(CString, AFailedAllocationRaisesTheMemoryException) {
    const int big = 1 << 30;
    const int part = 96 << 20;
    // Allocated before the limit is set, so that only the growing step can run out of memory.
    CString half(' ', part);
    const struct {
        const char* what;
        void (*grow)(CString& s, const CString& half);
        const char* after; // the text once the exception is caught
    } cases[] = {
        {"buffer", [](CString& s, const CString&) { s.GetBuffer(big); }, "kept"},
        {"assignment", [](CString& s, const CString&) { s = CString('x', big); }, "kept"},
        {"format", [](CString& s, const CString&) { s.Format("%*s", big, ""); }, "kept"},
        {"append",
         [](CString& s, const CString& half) {
             // This copy of 96 MiB fits into the 256 MiB allowed. The append needs at least 192
             // MiB more while the old text must survive, 288 MiB together.
             s = half;
             s += half; // needs room for one and a half more
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString s("kept");
        ASSERT_TRUE(LimitMemory(256u << 20));
        bool raised = false;
        try {
            c.grow(s, half);
        } catch (CMemoryException* e) {
            raised = true;
            // The exception is thrown as a pointer, and whoever catches it has to release it.
            e->Delete();
        }
        // Comes before the checks, because building the expected string and reporting a failure
        // need memory themselves.
        RestoreMemory();
        EXPECT_TRUE(raised);
        EXPECT_EQ(c.after ? CString(c.after) : half, s);
    }
}
