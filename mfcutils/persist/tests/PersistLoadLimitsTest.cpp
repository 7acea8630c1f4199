#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"
#include "mfcutils/persist/CXmlElement.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"
#include "mfcutils/persist/tests/PersistTestSupport.h"

#include <psapi.h>

#include <functional>
#include <memory>
#include <string>

// Damaged and hostile files in the shapes that once crashed or hung a load:
// each is loaded through the XML reader and through the binary stream, and
// must end with a reported failure, quickly and in little memory.
namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

std::string Repeat(const std::string& part, int times) {
    std::string out;
    out.reserve(part.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// XML of lists nested levels deep, each holding the next as item 0; when
// open, the tags are left open as a cut or hostile file leaves them.
std::string NestedListsXml(int levels, bool open) {
    std::string item = "<obj_ver>2500</obj_ver><count>1</count><type_0>1818850164</type_0><item_0>";
    std::string text = std::string(kHeader) + "<Settings>" + Repeat(item, levels - 1);
    if (!open)
        text += "<obj_ver>2500</obj_ver>" + Repeat("</item_0>", levels - 1) + "</Settings>";
    return text;
}

// The same shape as a binary stream.
std::string NestedListsStream(int levels, bool open) {
    CPersistStorage out;
    for (int i = 0; i < levels; ++i) {
        out.Save("obj id", ULONG(0));
        out.Save("obj ver", ULONG(2500));
        bool last = i == levels - 1;
        out.Save("count", LONG(last && !open ? 0 : 1));
        if (!last || open)
            out.Save("type 0", LONG(CPersistList::kPersistListType));
    }
    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    return std::string(reinterpret_cast<const char*>(data), length);
}

// A stream of the given values after the object's id and version.
std::string Stream(const std::function<void(CPersistStorage&)>& values) {
    CPersistStorage out;
    out.Save("obj id", ULONG(1));
    out.Save("obj ver", ULONG(2500));
    values(out);
    ULONG length = 0;
    const BYTE* data = out.GetData(length);
    return std::string(reinterpret_cast<const char*>(data), length);
}

std::string ItemsStream(LONG count, int items) {
    return Stream([=](CPersistStorage& s) {
        s.Save("count", count);
        for (int i = 0; i < items; ++i) {
            s.Save("type", LONG(CPersistValueList::kPersistValueListType));
            s.Save("obj id", ULONG(10 + i));
            s.Save("obj ver", ULONG(2500));
            s.Save("count", LONG(0));
        }
    });
}

int NestedLevels(const CPersistObject& root) {
    int levels = 1;
    const CPersistObject* o = &root;
    while (o->IsInstanceOf(CPersistList::kPersistListType) &&
           static_cast<const CPersistList*>(o)->GetItemCount() == 1) {
        o = static_cast<const CPersistList*>(o)->GetAt(0);
        ++levels;
    }
    return levels;
}

int Items(const CPersistObject& o) {
    if (o.IsInstanceOf(CPersistList::kPersistListType))
        return static_cast<const CPersistList&>(o).GetItemCount();
    return static_cast<const CPersistValueList&>(o).GetItemCount();
}

SIZE_T PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

struct Outcome {
    bool parsed;
    bool failed;
    int items;
    int levels;
};

Outcome LoadXml(const std::string& path, CPersistObject& object) {
    CXmlReaderPersistStorage reader("Settings", path.c_str());
    if (!reader.IsValid())
        return {false, true, Items(object), 0};
    object.Load("Settings", reader);
    return {true, reader.HasLoadFailed(), Items(object), NestedLevels(object)};
}

Outcome LoadStream(const std::string& bytes, CPersistObject& object) {
    CPersistStorage in;
    in.SetData(bytes.data(), static_cast<ULONG>(bytes.size()));
    object.Load("Settings", in);
    return {true, in.HasLoadFailed(), Items(object), NestedLevels(object)};
}

} // namespace

TEST(PersistLoadLimits, HostileShapesFailQuicklyInBothStorages) {
    const int limit = CPersistStorage::kMaxObjectDepth;
    const std::string v = std::string(kHeader) + "<Settings>\r\n<obj_ver>2500</obj_ver>\r\n";
    const struct {
        const char* what;
        bool valueList; // the root is a value list, else a list
        std::string xml;
        std::string stream;
        bool xmlParses;
        int xmlItems, streamItems; // what the root holds after the load
        int levels;                // lists nested in the result, 0: not checked
    } cases[] = {
        // 276 KB of open list tags: the parser refuses the nesting at once.
        {"5400 open nested lists", false, NestedListsXml(5400, true), NestedListsStream(5400, true), false, 0,
         1, limit + 1},
        // Within the element bound: the object depth bound ends the load.
        {"100 nested lists", false, NestedListsXml(100, false), NestedListsStream(100, false), true, 1, 1,
         limit + 1},
        {"count 2147483647 and no items", false, v + "<count>2147483647</count>\r\n</Settings>\r\n",
         ItemsStream(0x7FFFFFFF, 0), true, 0, 0, 0},
        {"count past the stored items", false,
         v + "<count>5</count>\r\n<type_0>1986096243</type_0>\r\n<item_0 "
             "/>\r\n<type_1>1986096243</type_1>\r\n"
             "<item_1 />\r\n</Settings>\r\n",
         ItemsStream(5, 2), true, 2, 2, 0},
        {"an item of a known type that is not there", false,
         v + "<count>2</count>\r\n<type_0>1986096243</type_0>\r\n<item_0 "
             "/>\r\n<type_1>1986096243</type_1>\r\n"
             "</Settings>\r\n",
         ItemsStream(2, 1), true, 1, 1, 0},
        {"value count 2147483647", true, v + "<count>2147483647</count>\r\n</Settings>\r\n",
         Stream([](CPersistStorage& s) { s.Save("count", LONG(0x7FFFFFFF)); }), true, 0, 0, 0},
        // The stream holds no decimal texts.
        {"overflowing count", false, v + "<count>-99999999999999999999999</count>\r\n</Settings>\r\n", "",
         true, 0, 0, 0},
    };
    TestTempFolder folder;
    std::string path = folder.Path("hostile.xml");
    SIZE_T peakBefore = PeakMemory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.xml);
        std::unique_ptr<CPersistObject> fromXml(
            c.valueList ? static_cast<CPersistObject*>(new CPersistValueList) : new CPersistList(true));
        DWORD start = GetTickCount();
        Outcome x = LoadXml(path, *fromXml);
        EXPECT_LT(GetTickCount() - start, 3000u);
        EXPECT_EQ(c.xmlParses, x.parsed);
        EXPECT_TRUE(x.failed);
        EXPECT_EQ(c.xmlItems, x.items);
        if (c.levels && x.parsed) {
            EXPECT_EQ(c.levels, x.levels);
        }

        if (c.stream.empty())
            continue;
        std::unique_ptr<CPersistObject> fromStream(
            c.valueList ? static_cast<CPersistObject*>(new CPersistValueList) : new CPersistList(true));
        start = GetTickCount();
        Outcome s = LoadStream(c.stream, *fromStream);
        EXPECT_LT(GetTickCount() - start, 3000u);
        EXPECT_TRUE(s.failed);
        EXPECT_EQ(c.streamItems, s.items);
        if (c.levels) {
            EXPECT_EQ(c.levels, s.levels);
        }
    }
    // The 5400 levels once took 1.2 GB in the parser or ended on the stack.
    EXPECT_LT(PeakMemory() - peakBefore, SIZE_T(64) << 20);
}

// A file of a million zeros is what the writer makes of such a list: it
// loads, in linear time, with no failure.
TEST(PersistLoadLimits, AMillionUnstoredZerosLoadInLinearTime) {
    TestTempFolder folder;
    std::string path = folder.Path("zeros.xml");
    WriteBytes(path, std::string(kHeader) +
                         "<Settings>\r\n<obj_ver>2500</obj_ver>\r\n<count>1000000</count>\r\n"
                         "<value_999999>7</value_999999>\r\n</Settings>\r\n");
    CPersistValueList list;
    DWORD start = GetTickCount();
    Outcome o = LoadXml(path, list);
    EXPECT_LT(GetTickCount() - start, 5000u) << "once 25 s, growing faster than the count";
    EXPECT_FALSE(o.failed);
    ASSERT_EQ(1000000, list.GetItemCount());
    EXPECT_EQ(0, list.GetAt(0));
    EXPECT_EQ(7, list.GetAt(999999));
}

// Nesting and object texts once cost memory with the square of the depth:
// every closing element copied its whole inner markup.
TEST(PersistLoadLimits, DeepFilesWithinTheBoundParseInLinearMemory) {
    const int depth = CXmlElement::kMaxDepth - 1;
    std::string payload = "<t>" + std::string(4 << 20, 'x') + "</t>";
    std::string text = std::string(kHeader) + Repeat("<a>", depth) + payload + Repeat("</a>", depth);
    TestTempFolder folder;
    std::string path = folder.Path("deep.xml");
    WriteBytes(path, text);
    SIZE_T peakBefore = PeakMemory();
    DWORD start = GetTickCount();
    {
        CXmlReaderPersistStorage reader("Settings", path.c_str());
        ASSERT_TRUE(reader.IsValid());
        for (int i = 0; i < depth; ++i) // the root, then its descendants
            reader.EnterObject("a");
        ULONG length = 0;
        reader.LoadStringLength("t", length);
        EXPECT_EQ((4u << 20) + 1, length);
        reader.LeaveObject();
        EXPECT_EQ(0u, (reader.LoadStringLength("a", length), length)) << "an object element has no text";
    }
    EXPECT_LT(GetTickCount() - start, 5000u);
    // The file, the parsed text and a little more: not a copy per level (1 GB).
    EXPECT_LT(PeakMemory() - peakBefore, SIZE_T(96) << 20);
}
