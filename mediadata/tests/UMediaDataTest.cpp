#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CPersistList.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/UMediaData.h"

// This program refers to no media class but through UMediaData::Initialize,
// as a module that only loads stored lists: every class must still be
// created by type and come back from a saved list.
TEST(UMediaData, EveryClassLoadsBackByTypeFromAStoredList) {
    ASSERT_TRUE(UMediaData::Initialize());
    const LONG types[] = {'aspr', 'aif2', 'iinf', 'vif2', 'mtrk', 'atrk', 'strk', 'vtrk', 'out2',
                          'tkop', 'aop2', 'vop2', 'wmcd', 'rlop', 'snap', 'mdo2', 'mif2', 'mdst',
                          'sldu', 'mfl2', 'mlst', 'svf2', 'svd2', 'awr2', 'dvwr', 'meb2', 'fil2',
                          'clst', 'cvbc', 'mcdt', 'id3i', 'ipod', 'psp ', 'qlvd'};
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

// The settings of the other editions (capture, audio CD, slide shows) and
// their documents.
TEST(UMediaData, EditionClassesLoadBackByTypeFromAStoredList) {
    ASSERT_TRUE(UMediaData::Initialize());
    const LONG types[] = {'cpsr', 'asr2', 'dvs2', 'vsr2', 'scc2', 'lvr2', 'scr2', 'vca2', 'v3d2', '3di ',
                          'act2', 'acd2', 'ifi2', 'slif', 'slsh', 'plim', 'tovr', 'wndr', 'orbs', 'jskl',
                          'nubr', 'frlt', 'sbrl', 'osti', 'pldr', 'hrnx', 'tmsl', 'eskv'};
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
