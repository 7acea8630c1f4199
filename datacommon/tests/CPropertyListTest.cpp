/*
 * Checks how a property list adds, owns, copies and reloads its values. The list deletes the
 * values it still holds, but a removed one passes to the caller; a listener that outlives the
 * watched object makes this visible. Copies must hold values of their own, so the source is
 * destroyed before they are read. Loading replaces the earlier content and keeps only items of the
 * property value type.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/CPropertyList.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

namespace {

// Tells whether the object it watches was destroyed.
class DeathWatch : public CListener {
public:
    explicit DeathWatch(CBroadcaster& b) { b.AddListener(this); }
    // Notes the death message and then passes it on, so the base class still does its own
    // handling.
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message == kMessageBroadcasterDied)
            died = true;
        return CListener::ListenToMessage(message, p, q);
    }
    bool died = false;
};

// Saves a plain list under the property list's key, as a damaged file holds it.
class ForeignList : public CPersistObject {
public:
    // Writes the base part first, then the list under the key from which a property list reads its
    // values, so loading accepts the saved bytes as its own.
    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        list.Save(CPropertyList::kPropertyListValuesTag, storage);
    }
    CPersistList list;
};

} // namespace

TEST(CPropertyList, AddPropertyAppendsOneValueWithNameAndValue) {
    CPropertyList list;
    list.AddProperty("Width", "320");
    CodeRecorder recorder(list.GetValues());
    list.AddProperty("Height", "240");
    // The recorder listens to the inner list, not to the property list. One added property gives
    // one 'lisu', however many texts the new value receives.
    EXPECT_EQ(std::vector<LONG>({'lisu'}), recorder.codes);
    ASSERT_EQ(2, list.GetValueCount());
    EXPECT_STREQ("Height", list.GetValue(1)->GetName());
    EXPECT_STREQ("240", list.GetValue(1)->GetValue());
    EXPECT_EQ(1, list.GetValueIndex(list.GetValue(1)));
    // With two values the last index is 1, so 2 is just past the end and yields null.
    EXPECT_EQ(nullptr, list.GetValue(2));
}

TEST(CPropertyList, OwnsItsValuesButNotRemovedOnes) {
    auto list = std::make_unique<CPropertyList>();
    CPropertyValue* kept = new CPropertyValue;
    CPropertyValue* removed = new CPropertyValue;
    list->AddValue(kept);
    list->AddValue(removed);
    DeathWatch keptWatch(*kept);
    DeathWatch removedWatch(*removed);
    CodeRecorder recorder(list->GetValues());
    // Removing detaches the value without deleting it, so from here the test owns it and has to
    // delete it at the end.
    list->RemoveValue(removed);
    EXPECT_EQ(std::vector<LONG>({'lisv'}), recorder.codes);
    EXPECT_EQ(-1, list->GetValueIndex(removed));
    list.reset();
    EXPECT_TRUE(keptWatch.died);
    EXPECT_FALSE(removedWatch.died);
    delete removed;
}

TEST(CPropertyList, CopiesHoldTheirOwnValues) {
    auto source = std::make_unique<CPropertyList>();
    source->AddProperty("Codec", "MPEG-4");
    source->AddProperty("Rate", "29.97");
    CPropertyList assigned;
    // An old entry in the target makes the count of 2 prove that assignment replaces the content;
    // appending would give 3.
    assigned.AddProperty("old", "old");
    assigned = *source;
    CPropertyList copied(*source);
    std::unique_ptr<CPersistObject> clone(source->Clone());
    // Once the source is gone these pointers dangle and serve as addresses only. The copies were
    // made while the originals lived, so their values cannot have reused those addresses.
    std::vector<CPropertyValue*> originals = {source->GetValue(0), source->GetValue(1)};
    source.reset();
    for (CPropertyList* copy : {&assigned, &copied, static_cast<CPropertyList*>(clone.get())}) {
        ASSERT_EQ(2, copy->GetValueCount());
        for (CPropertyValue* original : originals)
            EXPECT_EQ(-1, copy->GetValueIndex(original));
        EXPECT_STREQ("Codec", copy->GetValue(0)->GetName());
        EXPECT_STREQ("MPEG-4", copy->GetValue(0)->GetValue());
        EXPECT_STREQ("Rate", copy->GetValue(1)->GetName());
        EXPECT_STREQ("29.97", copy->GetValue(1)->GetValue());
    }
}

TEST(CPropertyList, LoadsBackItsValuesByType) {
    TestTempFolder folder;
    CPropertyList list;
    list.AddProperty("Codec", "MPEG-4");
    list.AddProperty("Empty", "");
    for (int storage = 0; storage < 2; ++storage) {
        CPropertyList loaded;
        loaded.AddProperty("stale", "stale");
        std::string xml;
        if (storage == 0)
            StreamRoundTrip(list, loaded);
        else
            xml = XmlRoundTrip(list, loaded, folder);
        ASSERT_EQ(2, loaded.GetValueCount()) << storage;
        EXPECT_STREQ("Codec", loaded.GetValue(0)->GetName());
        EXPECT_STREQ("MPEG-4", loaded.GetValue(0)->GetValue());
        EXPECT_STREQ("Empty", loaded.GetValue(1)->GetName());
        EXPECT_STREQ("", loaded.GetValue(1)->GetValue());
        if (storage == 1) {
            EXPECT_NE(std::string::npos, xml.find("<Values>"));
            // The type code is written as a decimal number: the four letters are the bytes 70 72
            // 70 76 in hexadecimal, which make 1886548086.
            EXPECT_NE(std::string::npos, xml.find("<type_0>1886548086</type_0>")) << xml; // 'prpv'
            EXPECT_NE(std::string::npos, xml.find("<Value>MPEG-4</Value>"));
        }
    }
}

TEST(CPropertyList, ItemsOfOtherTypesInAStoredListAreDropped) {
    ForeignList foreign;
    // A property value is also an instance of 'name', but a bare named object is not a 'prpv', so
    // it is dropped and the value behind it moves to index 0.
    foreign.list.Add(new CNamedObject);
    CPropertyValue* value = new CPropertyValue;
    value->SetName("kept");
    foreign.list.Add(value);
    CPropertyList loaded;
    StreamRoundTrip(foreign, loaded);
    ASSERT_EQ(1, loaded.GetValueCount());
    EXPECT_STREQ("kept", loaded.GetValue(0)->GetName());
}
