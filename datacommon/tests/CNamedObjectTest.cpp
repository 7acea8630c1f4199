/*
 * Checks named objects, their data-carrying kinds and the property list for type codes, defaults,
 * change notices, copying and stored form. A CodeRecorder attached to an object collects the codes
 * it broadcasts, so a test can compare the exact sequence of notices as well as the resulting
 * state. Saved state travels through the round-trip helpers, as a binary stream or an XML file, or
 * into a KeyedTestStorage whose log and values expose the keys. Where a copy or a load is checked,
 * the target often starts with other content, so leftovers would show.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/CNamedData.h"
#include "datacommon/CPropertyList.h"
#include "datacommon/tests/DataTestSupport.h"

#include <functional>
#include <memory>

TEST(CNamedObject, TextSettersChangeOnlyOnAByteDifference) {
    CNamedObject named;
    CPropertyValue value;
    const struct {
        const char* what;
        CPersistObject& object;
        // The lambdas capture the two locals by reference, so each row acts on the very object its
        // recorder listens to.
        std::function<bool(const char*)> set;
        std::function<CString()> get;
        LONG code;
    } properties[] = {
        {"name", named, [&](const char* t) { return named.SetName(t); }, [&] { return named.GetName(); },
         'namf'},
        {"value", value, [&](const char* t) { return value.SetValue(t); }, [&] { return value.GetValue(); },
         'prpw'},
    };
    for (const auto& p : properties) {
        CodeRecorder recorder(p.object);
        EXPECT_TRUE(p.set("Holiday")) << p.what;
        EXPECT_FALSE(p.set("Holiday")) << p.what;
        EXPECT_TRUE(p.set("holiday")) << p.what << ": letter case is a change";
        EXPECT_STREQ("holiday", p.get()) << p.what;
        // A null text is stored as an empty one. It counts as the third change after "Holiday" and
        // "holiday", while the repeated "Holiday" adds no code, which makes three codes from four
        // calls.
        EXPECT_TRUE(p.set(nullptr)) << p.what;
        EXPECT_STREQ("", p.get()) << p.what;
        EXPECT_EQ(std::vector<LONG>({p.code, p.code, p.code}), recorder.codes) << p.what;
    }
}

TEST(CNamedObject, TypesAndDefaults) {
    CNamedObject named;
    CNamedData data;
    CPropertyValue value;
    CPropertyList list;
    const struct {
        CPersistObject& object;
        LONG type;
        std::vector<LONG> instanceOf;
    } cases[] = {{named, 'name', {'name'}},
                 {data, 'namd', {'namd', 'name'}},
                 {value, 'prpv', {'prpv', 'name'}},
                 {list, 'plst', {'plst'}}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, c.object.GetObjectType());
        // The codes 'list' and 0 belong to no row, so every object must deny them; the property
        // list too answers only to 'plst'.
        for (LONG type : {'name', 'namd', 'prpv', 'plst', 'list', 0}) {
            bool expected = std::find(c.instanceOf.begin(), c.instanceOf.end(), type) != c.instanceOf.end();
            EXPECT_EQ(expected, c.object.IsInstanceOf(type)) << std::hex << c.type << " of " << type;
        }
    }
    EXPECT_STREQ("", value.GetName());
    EXPECT_STREQ("Untitled", value.GetValue());
    EXPECT_EQ(0u, data.GetData().GetData().GetSize());
}

TEST(CNamedObject, NamedDataKeepsItsBytesThroughStoragesAndCopies) {
    // The leading zero would cut the data to nothing if it were handled as text, and the bytes
    // above 0x7F would show a sign or character conversion.
    const BYTE bytes[] = {0, 1, 0xFE, 0x80, 7};
    TestTempFolder folder;
    for (int storage = 0; storage < 2; ++storage) {
        CNamedData data;
        data.SetName("Profile");
        data.GetData().SetData(bytes, sizeof bytes);
        CNamedData loaded;
        // Attached after construction and before the load, so it hears nothing but what loading
        // broadcasts.
        CodeRecorder recorder(loaded);
        if (storage == 0)
            StreamRoundTrip(data, loaded);
        else
            XmlRoundTrip(data, loaded, folder);
        EXPECT_STREQ("Profile", loaded.GetName()) << storage;
        ASSERT_EQ(sizeof bytes, loaded.GetData().GetData().GetSize()) << storage;
        EXPECT_EQ(0, memcmp(bytes, loaded.GetData().GetData().GetBuffer(), sizeof bytes)) << storage;
        EXPECT_EQ(std::vector<LONG>({1}), recorder.codes) << "one loaded notice, no property changes";
    }

    auto source = std::make_unique<CNamedData>();
    source->SetName("Source");
    source->GetData().SetData(bytes, sizeof bytes);
    CNamedData assigned;
    assigned = *source;
    CNamedData copied(*source);
    std::unique_ptr<CPersistObject> clone(source->Clone());
    // The source goes before its copies are read, so a copy that merely pointed at the source's
    // bytes would fail here.
    source.reset();
    for (CNamedData* copy : {&assigned, &copied, static_cast<CNamedData*>(clone.get())}) {
        EXPECT_STREQ("Source", copy->GetName());
        ASSERT_EQ(sizeof bytes, copy->GetData().GetData().GetSize());
        EXPECT_EQ(0, memcmp(bytes, copy->GetData().GetData().GetBuffer(), sizeof bytes));
    }
}

TEST(CNamedObject, KeysAreWrittenInOrderWithTheDataNested) {
    CNamedData data;
    data.SetName("n");
    KeyedTestStorage storage;
    data.Save("root", storage);
    std::vector<std::string> keys;
    for (const std::string& line : storage.log)
        if (line.rfind("enter", 0) == 0 || line.rfind("text", 0) == 0 || line == "leave")
            keys.push_back(line);
    EXPECT_EQ(std::vector<std::string>({"enter root", "text name=n", "enter data", "leave", "leave"}), keys);

    CPropertyValue value;
    value.SetName("Codec");
    value.SetValue("MPEG-4");
    KeyedTestStorage valueStorage;
    value.Save("root", valueStorage);
    EXPECT_EQ("Codec", valueStorage.values["root/name"]);
    EXPECT_EQ("MPEG-4", valueStorage.values["root/Value"]);
}

// Empty texts are not written to XML files; reading one back must not leave
// what the loading object held before.
TEST(CNamedObject, MissingTextsLoadAsEmpty) {
    TestTempFolder folder;
    CPropertyValue empty;
    // A fresh value holds "Untitled", so the text must be emptied explicitly.
    empty.SetValue("");
    CPropertyValue loaded;
    loaded.SetName("Stale");
    XmlRoundTrip(empty, loaded, folder);
    EXPECT_STREQ("", loaded.GetName());
    EXPECT_STREQ("", loaded.GetValue());
}
