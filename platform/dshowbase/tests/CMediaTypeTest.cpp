/*
 * Checks how media types own, compare and resize their format block. VideoType builds a complete
 * RGB32 type whose block differs just by width and height, so the tests can tell a comparison of
 * block contents from one of GUIDs. The same ownership rule is tested for CMediaType objects and
 * for the plain structures handled by CreateMediaType, CopyMediaType and their freeing
 * counterparts: a copy has its own block and outlives its source.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/CMediaType.h"

#include <amvideo.h>
#include <cstring>
#include <uuids.h>

namespace {
CMediaType VideoType(LONG width, LONG height) {
    CMediaType mt(&MEDIATYPE_Video);
    mt.SetSubtype(&MEDIASUBTYPE_RGB32);
    mt.SetFormatType(&FORMAT_VideoInfo);
    VIDEOINFOHEADER* vih = (VIDEOINFOHEADER*)mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER));
    // Types are compared by the bytes of their blocks, so fields left unset must be zero or two
    // equal types could differ.
    memset(vih, 0, sizeof(*vih));
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    return mt;
}
} // namespace

TEST(CMediaType, CopiesOwnTheirFormatBlock) {
    CMediaType a = VideoType(320, 240);
    CMediaType b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.Format(), b.Format());
    ((VIDEOINFOHEADER*)b.Format())->bmiHeader.biWidth = 640;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(320, ((VIDEOINFOHEADER*)a.Format())->bmiHeader.biWidth);

    CMediaType c;
    c = b;
    c = c; // self-assignment keeps the block
    EXPECT_TRUE(c == b);
    EXPECT_EQ(640, ((VIDEOINFOHEADER*)c.Format())->bmiHeader.biWidth);
}

TEST(CMediaType, CreateCopyAndDeleteOnTaskMemory) {
    CMediaType src = VideoType(16, 16);
    AM_MEDIA_TYPE* pmt = CreateMediaType(&src);
    ASSERT_NE(nullptr, pmt);
    EXPECT_EQ(sizeof(VIDEOINFOHEADER), pmt->cbFormat);
    EXPECT_NE(src.pbFormat, pmt->pbFormat);
    EXPECT_EQ(0, memcmp(src.pbFormat, pmt->pbFormat, pmt->cbFormat));
    AM_MEDIA_TYPE copy;
    ASSERT_EQ(S_OK, CopyMediaType(&copy, pmt));
    // The source goes first, so the read that follows proves that the copy does not share its
    // block.
    DeleteMediaType(pmt);
    EXPECT_EQ(16, ((VIDEOINFOHEADER*)copy.pbFormat)->bmiHeader.biWidth);
    FreeMediaType(copy);
    EXPECT_EQ(nullptr, copy.pbFormat);
    EXPECT_EQ(0u, copy.cbFormat);
    DeleteMediaType(NULL);
    EXPECT_EQ(nullptr, CreateMediaType(NULL));
}

TEST(CMediaType, MatchesPartialTypes) {
    CMediaType full = VideoType(8, 8);
    CMediaType other = VideoType(4, 4);
    CMediaType audio(&MEDIATYPE_Audio);
    CMediaType videoOnly(&MEDIATYPE_Video);
    CMediaType rgb24(&MEDIATYPE_Video);
    rgb24.SetSubtype(&MEDIASUBTYPE_RGB24);
    CMediaType anything;
    // Fields left unset in the partial type match anything. The RGB24 type fails on its subtype;
    // the last one agrees in all GUIDs and fails because its block says 4 x 4 instead of 8 x 8.
    const struct {
        const CMediaType* partial;
        BOOL matches;
    } cases[] = {{&anything, TRUE}, {&videoOnly, TRUE}, {&audio, FALSE},
                 {&rgb24, FALSE},   {&full, TRUE},      {&other, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.matches, full.MatchesPartial(c.partial)) << (&c - cases);
    EXPECT_TRUE(videoOnly.IsPartiallySpecified());
    EXPECT_FALSE(full.IsPartiallySpecified());
}

TEST(CMediaType, SampleSizeAndFormatBuffer) {
    CMediaType mt;
    EXPECT_TRUE(mt.IsFixedSize());
    EXPECT_EQ(1u, mt.GetSampleSize());
    // Zero stands for samples of varying size; a later nonzero size makes the type fixed again.
    mt.SetSampleSize(0);
    EXPECT_FALSE(mt.IsFixedSize());
    EXPECT_EQ(0u, mt.GetSampleSize());
    mt.SetSampleSize(4096);
    EXPECT_EQ(4096u, mt.GetSampleSize());

    BYTE bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(mt.SetFormat(bytes, 4));
    // Growing keeps the first four bytes; the contents of the added four are not checked.
    BYTE* grown = mt.ReallocFormatBuffer(8);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(0, memcmp(grown, bytes, 4));
    EXPECT_EQ(8u, mt.FormatLength());
    mt.ResetFormatBuffer();
    EXPECT_EQ(nullptr, mt.Format());
    EXPECT_EQ(0u, mt.FormatLength());
}
