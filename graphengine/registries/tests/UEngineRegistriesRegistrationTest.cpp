#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"

// This program refers to the registries' classes only through
// UEngineRegistries::Initialize, as a module that only loads stored lists:
// every class must still be created by type and come back from a saved list.
TEST(UEngineRegistries, EveryClassLoadsBackByTypeFromAStoredList) {
    RedirectedAppData folders; // the registry object reads and writes its file
    ASSERT_TRUE(UEngineRegistries::Initialize());
    const LONG types[] = {'fltr', 'fexf', 'fefd', 'ftyd', 'ffda', 'spli', 'fexc', 'decd',
                          'dmpa', 'mitb', 'ldll', 'qlps', 'qlip', 'glst', 'psf2', 'name'};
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
