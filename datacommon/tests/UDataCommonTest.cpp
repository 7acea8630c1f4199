#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/UDataCommon.h"
#include "datacommon/tests/DataTestSupport.h"

#include <memory>

// This program refers to no data class but through UDataCommon::Initialize,
// as a module that only loads stored lists: every class must still be
// created by type and come back from a saved list.
TEST(UDataCommon, EveryClassLoadsBackByTypeFromAStoredList) {
    ASSERT_TRUE(UDataCommon::Initialize());
    const LONG types[] = {'name', 'namd', 'prpv', 'plst', 'ptim', 'pdtm', 'pdur',
                          'scdl', 'dura', 'psf2', 'ftp2', 'hotk', 'htk2'};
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
