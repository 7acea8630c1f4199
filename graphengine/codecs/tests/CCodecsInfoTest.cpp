/*
 * Checks the codec lists: their sorting, their lookups by name, format and pattern, the
 * process-wide list pointer, and storing. A codec is identified by display name and device name
 * together, while sorting uses the display name. The lookups differ in whether they need an
 * activated codec and how they treat case, which the second test compares step by step.
 */
#include "platform/gtest/WineGTest.h"

#include "datacommon/tests/DataTestSupport.h"
#include "graphengine/codecs/CCodecsInfo.h"

#include <memory>

namespace {

// Returns the list's own entry, so callers can go on changing it but must not delete it.
CVideoCodecInfo* AddMpeg4(CVideoCodecsInfo& list) {
    CVideoCodecInfo* codec = list.Add("MPEG-4", "ffMpeg MPEG-4 Video");
    codec->SetSupported(kSplitterPspMpeg4, true);
    return codec;
}

} // namespace

TEST(CCodecsInfo, CodecsAreSortedByteWiseAndEqualNamesKeepTheirOrder) {
    CAudioCodecsInfo list;
    list.Add("b", "1");
    list.Add("a", "1");
    list.Add("B", "1");
    CAudioCodecInfo* second = list.Add("a", "2");
    // Upper case sorts before lower case byte by byte, hence "B" before "a". The "a" with device
    // "2" arrived later and so comes after the first "a", at index 2.
    const char* names[] = {"B", "a", "a", "b"};
    ASSERT_EQ(4, list.GetCodecInfoCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], list.GetCodecInfo(i)->GetDisplayName());
    EXPECT_EQ(second, list.GetCodecInfo(2));
    EXPECT_EQ(second, list.Find("a", "2"));
    EXPECT_EQ(second, list.Add("a", "2"));
    EXPECT_EQ(nullptr, list.Find("A", "2"));

    // Removal finds the item inside a run of equal names.
    list.RemoveCodecInfo(second);
    EXPECT_EQ(3, list.GetCodecInfoCount());
    EXPECT_EQ(nullptr, list.Find("a", "2"));
    // Removal takes the codec out without destroying it, so the caller has to delete it.
    delete second;
}

TEST(CCodecsInfo, LookupsByFormatNameAndPattern) {
    CVideoCodecsInfo list;
    CVideoCodecInfo* mpeg4 = AddMpeg4(list);
    CVideoCodecInfo* xvid = list.Add("XviD MPEG-4 Codec", "@device:cm:xvid");
    xvid->SetSupported(kSplitterAvi, true);
    xvid->Activate(true);

    // A search by format alone accepts activated codecs only; naming the codec, as in the next
    // call, finds it without activation but with exact case.
    EXPECT_EQ(nullptr, list.FindCodec(kSplitterPspMpeg4)) << "not activated";
    EXPECT_EQ(mpeg4, list.FindCodec(kSplitterPspMpeg4, "MPEG-4"));
    EXPECT_EQ(nullptr, list.FindCodec(kSplitterPspMpeg4, "mpeg-4"));
    EXPECT_EQ(mpeg4, list.FindCodecPartialName(kSplitterPspMpeg4, "mpeg"));
    EXPECT_EQ(mpeg4, list.FindCodecPartialName(kSplitterPspMpeg4, "MPEG"));
    EXPECT_EQ(xvid, list.FindCodecPartialName(kSplitterAvi, "mpeg"));
    EXPECT_EQ(nullptr, list.FindCodecPartialName(kSplitterAvi, "divx"));
    EXPECT_FALSE(list.ContainFilteredCodec(kSplitterPspMpeg4, "mpeg"));
    mpeg4->Activate(true);
    EXPECT_EQ(mpeg4, list.FindCodec(kSplitterPspMpeg4));
    // The filter matches inside a name of any case but needs a lower-case pattern: "MPEG" fails
    // where "mpeg" succeeds. It also needs an activated codec, as the same pattern failed before
    // the Activate call.
    EXPECT_FALSE(list.ContainFilteredCodec(kSplitterPspMpeg4, "MPEG"));
    EXPECT_TRUE(list.ContainFilteredCodec(kSplitterPspMpeg4, "mpeg"));
    EXPECT_TRUE(list.ContainFilteredCodec(kSplitterAvi, "xvid"));
    EXPECT_FALSE(list.ContainFilteredCodec(kSplitterAvi, "divx"));
    EXPECT_STREQ("ffMpeg MPEG-4 Video", list.GetDeviceName(kSplitterPspMpeg4, "MPEG-4"));
    EXPECT_STREQ("", list.GetDeviceName(kSplitterPspMpeg4, "H.264"));
    // The name exists but does not support AVI, so the answer is an empty string and not null.
    EXPECT_STREQ("", list.GetDeviceName(kSplitterAvi, "MPEG-4"));
}

TEST(CCodecsInfo, OnlyTheFirstRegisteringListIsTheProcessList) {
    // The pointer is shared by the whole process, so a registering list left alive elsewhere would
    // spoil this test.
    ASSERT_EQ(nullptr, CVideoCodecsInfo::sInfo);
    {
        CVideoCodecsInfo privateList(false);
        EXPECT_EQ(nullptr, CVideoCodecsInfo::sInfo);
    }
    auto first = std::make_unique<CVideoCodecsInfo>(true);
    EXPECT_EQ(first.get(), CVideoCodecsInfo::sInfo);
    {
        CVideoCodecsInfo second(true);
        EXPECT_EQ(first.get(), CVideoCodecsInfo::sInfo);
        // The second list and the clone both end with this block, and neither may clear the
        // pointer, since it is not theirs.
        std::unique_ptr<CPersistObject> clone(first->Clone());
    }
    EXPECT_EQ(first.get(), CVideoCodecsInfo::sInfo);
    first.reset();
    EXPECT_EQ(nullptr, CVideoCodecsInfo::sInfo);

    // Audio lists have a pointer of their own, separate from the video one.
    CAudioCodecsInfo audio(true);
    EXPECT_EQ(&audio, CAudioCodecsInfo::sInfo);
}

TEST(CCodecsInfo, StoredListComesBackAsCodecsOfTheirClasses) {
    TestTempFolder folder;
    CVideoCodecsInfo list;
    AddMpeg4(list)->AddResolution(320, 240);
    list.Add("JPG", "Selvane JPG")->SetSupported(kSplitterImageFiles, true);
    CVideoCodecsInfo loaded;
    std::string xml = XmlRoundTrip(list, loaded, folder);
    EXPECT_NE(std::string::npos, xml.find("<codecs>"));
    ASSERT_EQ(2, loaded.GetCodecInfoCount());
    CVideoCodecInfo* mpeg4 = loaded.Find("MPEG-4", "ffMpeg MPEG-4 Video");
    ASSERT_NE(nullptr, mpeg4);
    EXPECT_TRUE(mpeg4->IsSupported(kSplitterPspMpeg4));
    EXPECT_NE(nullptr, mpeg4->FindResolution(320, 240));
    // "JPG" was added last but sorts before "MPEG-4", so it is at index 0.
    EXPECT_EQ(loaded.GetCodecInfo(0), loaded.Find("JPG", "Selvane JPG"));

    std::unique_ptr<CVideoCodecsInfo> clone(static_cast<CVideoCodecsInfo*>(list.Clone()));
    ASSERT_EQ(2, clone->GetCodecInfoCount());
    EXPECT_NE(list.GetCodecInfo(0), clone->GetCodecInfo(0));
}
