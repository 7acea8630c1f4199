/*
 * Checks the byte stream of the storage: how values are encoded, that they load back, and what a
 * load yields when the data is cut or states false lengths. The stream holds values without their
 * keys, so loads must repeat the order and types of the saves. Stored bytes pass through a
 * substitution table, and two helpers convert between stored and plain bytes so that tests can
 * spell out the plain ones. Many tests put a known number after the value of interest, which loads
 * correctly only if exactly the right bytes were consumed before it.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistStorage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

const GUID kNullGuid = {};

// The stream's bytes before substitution.
Bytes Plain(CPersistStorage& storage) {
    // GetData returns the substituted bytes and reports their number through length.
    ULONG length = 0;
    const BYTE* data = storage.GetData(length);
    Bytes out;
    for (ULONG i = 0; i < length; ++i)
        out.push_back(CPersistStorage::sLoadLookup[data[i]]);
    return out;
}

// A stream holding the given plain bytes.
void SetPlain(CPersistStorage& storage, const Bytes& plain) {
    // The reverse of Plain: SetData expects bytes as they are stored, so the save table is applied
    // first.
    Bytes stored;
    for (BYTE b : plain)
        stored.push_back(CPersistStorage::sSaveLookup[b]);
    storage.SetData(stored.data(), static_cast<ULONG>(stored.size()));
}

} // namespace

TEST(CPersistStorage, SubstitutionTableIsAPermutationWithItsInverse) {
    bool seen[256] = {};
    int identical = 0;
    for (int i = 0; i < 256; ++i) {
        BYTE s = CPersistStorage::sSaveLookup[i];
        // 256 inputs that give 256 different bytes make the table a permutation, without which two
        // values would load as the same one.
        EXPECT_FALSE(seen[s]) << i;
        seen[s] = true;
        EXPECT_EQ(i, CPersistStorage::sLoadLookup[s]);
        // Adds 1 for a byte that the table maps to itself.
        identical += s == i;
    }
    EXPECT_LT(identical, 8); // the stored bytes do not show the values
}

// Integers are stored high byte first: 2500 is 9 * 256 + 196, hence 00 00 09 C4, and -2 is FF FF
// FF FE. Texts and blocks start with a four-byte length, while single characters, bools and raw
// bytes have none.
TEST(CPersistStorage, EncodesEachTypeAsStored) {
    const GUID guid = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    CHandle block;
    block.Append("xyz", 3);
    float f = 1.5f;
    double d = -2.25;
    Bytes fb(4), db(8);
    // Floating-point values are stored in memory order, unlike the integers, so the expected bytes
    // are copied from memory instead of written out.
    std::memcpy(fb.data(), &f, 4);
    std::memcpy(db.data(), &d, 8);
    // A GUID is stored as text: 36 characters and the closing NUL make a length of 37. A null GUID
    // becomes an empty text, length 1 and a NUL.
    Bytes guidText = {0, 0, 0, 37};
    for (const char* c = "01234567-89AB-CDEF-0123-456789ABCDEF"; *c; ++c)
        guidText.push_back(static_cast<BYTE>(*c));
    guidText.push_back(0);

    struct Case {
        const char* name;
        // The lambdas capture nothing so that they fit a plain function pointer; a case that needs
        // an object gets it through arg.
        void (*save)(CPersistStorage&, const void*);
        const void* arg;
        Bytes plain;
    } cases[] = {
        {"long 1, text ab, bool",
         [](CPersistStorage& s, const void*) {
             s.Save("a", static_cast<LONG>(1));
             // The length of a text counts its NUL, so "ab" is stored as 3, 'a', 'b', 0.
             s.Save("b", "ab");
             s.Save("c", true);
         },
         nullptr,
         {0, 0, 0, 1, 0, 0, 0, 3, 'a', 'b', 0, 1}},
        {"ulong 2500",
         [](CPersistStorage& s, const void*) { s.Save("k", static_cast<ULONG>(2500)); },
         nullptr,
         {0x00, 0x00, 0x09, 0xC4}},
        {"negative long",
         [](CPersistStorage& s, const void*) { s.Save("k", static_cast<LONG>(-2)); },
         nullptr,
         {0xFF, 0xFF, 0xFF, 0xFE}},
        {"short and ushort",
         [](CPersistStorage& s, const void*) {
             s.Save("k", static_cast<short>(0x1234));
             s.Save("k", static_cast<unsigned short>(0xABCD));
         },
         nullptr,
         {0x12, 0x34, 0xAB, 0xCD}},
        {"chars",
         [](CPersistStorage& s, const void*) {
             s.Save("k", 'q');
             s.Save("k", static_cast<unsigned char>(0xF0));
             s.Save("k", false);
         },
         nullptr,
         {'q', 0xF0, 0}},
        {"text abc",
         [](CPersistStorage& s, const void*) { s.Save("k", "abc"); },
         nullptr,
         {0, 0, 0, 4, 'a', 'b', 'c', 0}},
        {"byte block",
         [](CPersistStorage& s, const void* a) { s.Save("k", *static_cast<const CHandle*>(a)); },
         &block,
         {0, 0, 0, 3, 'x', 'y', 'z'}},
        {"empty byte block",
         [](CPersistStorage& s, const void*) { s.Save("k", CHandle()); },
         nullptr,
         {0, 0, 0, 0}},
        {"null GUID", [](CPersistStorage& s, const void*) { s.Save("k", GUID{}); }, nullptr, {0, 0, 0, 1, 0}},
        {"GUID", [](CPersistStorage& s, const void* a) { s.Save("k", *static_cast<const GUID*>(a)); }, &guid,
         guidText},
        {"float in memory order", [](CPersistStorage& s, const void*) { s.Save("k", 1.5f); }, nullptr, fb},
        {"double in memory order", [](CPersistStorage& s, const void*) { s.Save("k", -2.25); }, nullptr, db},
        {"raw bytes",
         [](CPersistStorage& s, const void*) { s.Save("k", static_cast<const void*>("\x01\x02"), 2); },
         nullptr,
         {1, 2}},
    };
    for (const Case& c : cases) {
        // A new storage per case keeps the bytes of earlier cases out of the comparison.
        CPersistStorage storage;
        c.save(storage, c.arg);
        EXPECT_EQ(c.plain, Plain(storage)) << c.name;
    }
}

TEST(CPersistStorage, LoadsBackWhatWasSaved) {
    const GUID guid = {0xDEADBEEF, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    CHandle block, empty;
    // The block starts with a zero byte, so its size must come from the stored length and not from
    // a NUL.
    block.Append("\0\1\2\3", 4);
    CPersistStorage out;
    out.Save("", static_cast<LONG>(-7));
    out.Save("", static_cast<ULONG>(0xFFFFFFFF));
    out.Save("", static_cast<short>(-300));
    // 65000 does not fit a signed short, just as 200 below does not fit a signed char, so a mix-up
    // of sign would show.
    out.Save("", static_cast<unsigned short>(65000));
    out.Save("", true);
    out.Save("", 'z');
    out.Save("", static_cast<unsigned char>(200));
    out.Save("", 3.25f);
    out.Save("", 1e300);
    out.Save("", "hello");
    out.Save("", guid);
    out.Save("", GUID{});
    out.Save("", block);
    out.Save("", empty);
    // Loads correctly only if the fourteen values before it took exactly their own bytes.
    out.Save("", static_cast<LONG>(42));

    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    CPersistStorage in;
    in.SetData(data, length);
    LONG l = 0, ptrValue = 0;
    ULONG ul = 0;
    short s = 0;
    unsigned short us = 0;
    bool b = false;
    char c = 0;
    unsigned char uc = 0;
    float f = 0;
    double d = 0;
    char text[16] = {};
    // nullGuid starts with a real value, so the load has to overwrite it to pass.
    GUID g = {}, nullGuid = guid;
    CHandle loaded, loadedEmpty;
    // Old content shows whether loading an empty block really empties the handle.
    loadedEmpty.Append("old", 3);
    in.Load("", l);
    in.Load("", ul);
    in.Load("", s);
    in.Load("", us);
    in.Load("", b);
    in.Load("", c);
    in.Load("", uc);
    in.Load("", f);
    in.Load("", d);
    in.Load("", text, sizeof text);
    in.Load("", g);
    in.Load("", nullGuid);
    in.Load("", loaded);
    in.Load("", loadedEmpty);
    // Goes through the overload that takes a pointer, unlike the reference loads above.
    in.Load("", &ptrValue);
    EXPECT_EQ(-7, l);
    EXPECT_EQ(0xFFFFFFFFu, ul);
    EXPECT_EQ(-300, s);
    EXPECT_EQ(65000, us);
    EXPECT_TRUE(b);
    EXPECT_EQ('z', c);
    EXPECT_EQ(200, uc);
    EXPECT_EQ(3.25f, f);
    EXPECT_EQ(1e300, d);
    EXPECT_STREQ("hello", text);
    EXPECT_EQ(0, std::memcmp(&guid, &g, sizeof g));
    EXPECT_EQ(0, std::memcmp(&kNullGuid, &nullGuid, sizeof g));
    ASSERT_EQ(4u, loaded.GetSize());
    EXPECT_EQ(0, std::memcmp("\0\1\2\3", loaded.GetBuffer(), 4));
    EXPECT_EQ(0u, loadedEmpty.GetSize());
    EXPECT_EQ(nullptr, loadedEmpty.GetBuffer());
    EXPECT_EQ(42, ptrValue);
    EXPECT_FALSE(in.HasLoadFailed());
}

TEST(CPersistStorage, LongTextIsCutToTheBufferAndSkipped) {
    // The size includes the NUL: 5 leaves room for four characters, 1 for the NUL alone, and 11
    // fits the ten characters exactly.
    const struct {
        ULONG size;
        const char* expected;
    } cases[] = {{5, "abcd"}, {1, ""}, {11, "abcdefghij"}, {64, "abcdefghij"}};
    for (const auto& c : cases) {
        CPersistStorage storage;
        storage.Save("", "abcdefghij");
        // Reads as 77 only if the part of the text that did not fit was skipped.
        storage.Save("", static_cast<LONG>(77));
        char buffer[64];
        // Filled with a visible character, so a missing NUL cannot be hidden by zeros that were
        // already there.
        std::memset(buffer, '#', sizeof buffer);
        LONG next = 0;
        storage.Load("", buffer, c.size);
        storage.Load("", next);
        EXPECT_STREQ(c.expected, buffer) << c.size;
        EXPECT_EQ(77, next) << c.size;
    }

    // A text longer than one skip step.
    {
        std::string longText(3000, 'q');
        CPersistStorage storage;
        storage.Save("", longText.c_str());
        storage.Save("", static_cast<LONG>(78));
        char buffer[5];
        LONG next = 0;
        storage.Load("", buffer, sizeof buffer);
        storage.Load("", next);
        EXPECT_STREQ("qqqq", buffer);
        EXPECT_EQ(78, next);
    }

    // A size of 0 stores nothing and skips the whole text.
    CPersistStorage storage;
    storage.Save("", "abc");
    storage.Save("", static_cast<LONG>(5));
    char untouched[4] = "xy";
    LONG next = 0;
    storage.Load("", untouched, 0);
    storage.Load("", next);
    EXPECT_STREQ("xy", untouched);
    EXPECT_EQ(5, next);
}

TEST(CPersistStorage, StringLengthThenTextReadsTheTextOnce) {
    CPersistStorage storage;
    storage.Save("", "four");
    storage.Save("", "x");
    ULONG length = 0;
    // Reads the length, NUL included, and leaves the stream at the text. The load below then takes
    // the characters without expecting the length again.
    storage.LoadStringLength("", length);
    ASSERT_EQ(5u, length);
    std::vector<char> buffer(length);
    // This overload is given no size, so the buffer must have the length reported just before.
    storage.Load("", buffer.data());
    EXPECT_STREQ("four", buffer.data());
    char second[8] = {};
    storage.Load("", second, sizeof second);
    EXPECT_STREQ("x", second);
}

TEST(CPersistStorage, ResetAndCopiesReadFromTheirOwnPlace) {
    CPersistStorage storage;
    storage.Save("", static_cast<LONG>(1));
    storage.Save("", static_cast<LONG>(2));
    LONG v = 0;
    storage.Load("", v);
    // Copied after the first number was read, so the copy must continue with the second, whatever
    // the original does next.
    CPersistStorage copy(storage);
    storage.ResetLoad(false); // keeps the position
    storage.Load("", v);
    EXPECT_EQ(2, v);
    // Passing true goes back to the start of the data.
    storage.ResetLoad(true);
    storage.Load("", v);
    EXPECT_EQ(1, v);
    copy.Load("", v);
    EXPECT_EQ(2, v) << "a copy keeps the read offset";
}

TEST(CPersistStorage, CutStreamLoadsZerosEmptyAndNull) {
    CPersistStorage full;
    full.Save("", static_cast<LONG>(0x01020304));
    full.Save("", "text");
    ULONG length = 0;
    const BYTE* data = full.GetData(length);

    // Cut inside the long: what is there is read, the missing bytes are zeros.
    CPersistStorage cut;
    cut.SetData(data, 2);
    // Starts as -1, all bits set, so bytes that are merely left alone would not pass for zeros: 01
    // 02 must give 0x01020000.
    LONG l = -1;
    cut.Load("", l);
    EXPECT_EQ(0x01020000, l);
    EXPECT_TRUE(cut.HasLoadFailed());

    // Past the end everything reads as 0, empty or null; buffers stay as they were.
    ULONG ul = 9;
    double d = 9;
    bool b = true;
    char text[8] = "keep";
    CHandle block;
    block.Append("old", 3);
    GUID g = {1, 0, 0, {0}};
    ULONG textLength = 9;
    cut.Load("", ul);
    cut.Load("", d);
    cut.Load("", b);
    cut.LoadStringLength("", textLength);
    // With no length to read, a character buffer keeps its content, whereas the block below is
    // emptied.
    cut.Load("", text, sizeof text);
    cut.Load("", block);
    cut.Load("", g);
    EXPECT_EQ(0u, ul);
    EXPECT_EQ(0.0, d);
    EXPECT_FALSE(b);
    EXPECT_EQ(0u, textLength);
    EXPECT_STREQ("keep", text);
    EXPECT_EQ(0u, block.GetSize());
    EXPECT_EQ(0, std::memcmp(&kNullGuid, &g, sizeof g));
}

TEST(CPersistStorage, HostileLengthsStayInsideTheStream) {
    // A text that claims 4 GB, then three bytes without a NUL.
    CPersistStorage text;
    // The claimed length is 0xFFFFFFFF, but three bytes follow, so the reported length is cut down
    // to 3.
    SetPlain(text, {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    ULONG length = 0;
    text.LoadStringLength("", length);
    EXPECT_EQ(3u, length) << "a caller sizes its buffer from what the stream can hold";
    char buffer[3] = {'#', '#', '#'};
    text.Load("", buffer);
    // Three bytes fit the buffer, but its last place must hold the NUL, so 'c' is given up.
    EXPECT_STREQ("ab", buffer) << "the text ends inside the buffer";
    EXPECT_TRUE(text.HasLoadFailed());

    // The sized load of a text without its NUL still ends it.
    CPersistStorage sized;
    // The length says 3 and the three bytes contain no NUL; the number 9 follows them.
    SetPlain(sized, {0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 9});
    char shortBuffer[8];
    std::memset(shortBuffer, '#', sizeof shortBuffer);
    LONG next = 0;
    sized.Load("", shortBuffer, sizeof shortBuffer);
    sized.Load("", next);
    // The buffer has room for more, yet the last counted byte is taken as the place of the NUL,
    // which leaves "ab".
    EXPECT_STREQ("ab", shortBuffer);
    // The stream moved on by the stated three bytes, so the next number is still read from its own
    // place.
    EXPECT_EQ(9, next);

    // A byte block that claims 4 GB gets the bytes that are there.
    CPersistStorage block;
    // The length is far beyond the two bytes that follow, so the block's final size must come from
    // what was really read.
    SetPlain(block, {0xFF, 0xFF, 0xFF, 0xF0, 1, 2});
    CHandle handle;
    block.Load("", handle);
    ASSERT_EQ(2u, handle.GetSize());
    EXPECT_EQ(1, handle.GetBuffer()[0]);
    EXPECT_EQ(2, handle.GetBuffer()[1]);
    EXPECT_TRUE(block.HasLoadFailed());
}

TEST(CPersistStorage, SetDataReproducesTheLoadsOfAnotherStorage) {
    CPersistStorage first;
    first.Save("", static_cast<LONG>(11));
    // A number and a text together check that the copied data keeps both values and their order.
    first.Save("", "eleven");
    ULONG length = 0;
    const BYTE* data = first.GetData(length);
    CPersistStorage second;
    second.Save("", static_cast<LONG>(99)); // replaced by SetData
    second.SetData(data, length);
    LONG v = 0;
    char text[16] = {};
    second.Load("", v);
    second.Load("", text, sizeof text);
    EXPECT_EQ(11, v);
    EXPECT_STREQ("eleven", text);
    EXPECT_EQ(length, second.GetData(length) ? length : 0u);
}

TEST(CPersistStorage, SkippedObjectGivesUpTheRestOfTheStream) {
    CPersistStorage storage;
    storage.Save("", static_cast<LONG>(1));
    storage.Save("", static_cast<LONG>(2));
    LONG v = 0;
    storage.Load("", v);
    // Without object sizes in the stream there is no telling where the item ends, so the rest is
    // dropped: the stored 2 is still there, but the next load gives 0.
    storage.SkipObject("item");
    storage.Load("", v);
    EXPECT_EQ(0, v);
    EXPECT_TRUE(storage.HasLoadFailed());
    // Going back to the start also clears the failure, and the first number can be read again.
    storage.ResetLoad(true);
    storage.Load("", v);
    EXPECT_EQ(1, v);
    EXPECT_FALSE(storage.HasLoadFailed());
}
