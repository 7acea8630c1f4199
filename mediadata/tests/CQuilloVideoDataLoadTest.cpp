#include "platform/gtest/WineGTest.h"

#include "mediadata/CQuilloVideoData.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

#include <string>

// This program names no class of a document's items, as a main program that
// only loads "Data.xml": the document itself must bring in every class its
// lists create by type.
TEST(CQuilloVideoData, ADocumentAloneLoadsItsItemsTracksAndSlices) {
    std::string path = std::string("Z:") + MEDIADATA_FIXTURES_DIR + "/OneItemData.xml";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    CQuilloVideoData document;
    CXmlReaderPersistStorage storage("Settings", path.c_str());
    ASSERT_TRUE(storage.IsValid());
    document.Load("Settings", storage);
    ASSERT_EQ(1, document.GetConversionList().GetFileCount());
    CMediaConversionData* item = document.GetConversionList().GetFile(0);
    EXPECT_EQ(2, item->GetInput().GetVideoTrackCount());
    EXPECT_EQ(2, item->GetInput().GetAudioTrackCount());
    EXPECT_EQ(2, item->GetInput().GetSubtitleTrackCount());
    EXPECT_EQ(2, item->GetInput().GetSliceCount());
    EXPECT_STREQ("AVI Video", item->GetInput().GetFileType());
}
