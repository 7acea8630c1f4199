#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/UCodecClasses.h"

// This program refers to no descriptor class but through the registration
// function, as a module that only loads stored lists: every class must still
// be created by type and come back from a saved list.
TEST(UCodecClasses, EveryClassLoadsBackByTypeFromAStoredList) {
    ASSERT_TRUE(UCodecClasses::Initialize());
    const LONG types[] = {'dxdi', 'codc', 'muxi', 'vcsz', 'vcci', 'acbs', 'acch', 'acsa', 'acif',
                          'mpfl', 'cap2', 'vcf2', 'vcs2', 'vcpd', 'acc2', 'aca2', 'cdcs', 'vxsi',
                          'axsi', 'cdif', 'vdsi', 'adsi', 'tvop', 'wmpf', 'wpfs'};
    CPersistList list;
    for (LONG type : types) {
        CPersistObject* object = CMetaClassController::CreateOne(type);
        ASSERT_NE(nullptr, object) << std::hex << type;
        EXPECT_EQ(type, object->GetObjectType());
        list.Add(object);
    }
    CPersistList loaded;
    StreamRoundTrip(list, loaded);
    ASSERT_EQ(static_cast<int>(sizeof types / sizeof types[0]), loaded.GetItemCount());
    for (int i = 0; i < loaded.GetItemCount(); ++i)
        EXPECT_EQ(types[i], loaded.GetAt(i)->GetObjectType());
}
