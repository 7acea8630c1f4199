/*
 * Pins down how media types are built, converted and read, with each group of rules held in a
 * table of inputs and expected values. The tests run from the colour and subtype mapping, through
 * bare bitmap headers, to whole format blocks made by MakeVideoInfo, MakeVideoInfo2 and
 * MakeAudioInfo, and end with the readers of size, frame rate and code. TestType owns the format
 * block throughout, including one that a call under test has put in place of the first. No state
 * passes from one test to another.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstring>

namespace {

// An AM_MEDIA_TYPE that frees its task-memory format block.
struct TestType : AM_MEDIA_TYPE {
    // Clears only the base part, which is all the data there is. A null pbFormat matters most
    // here, because the destructor frees it unconditionally and CoTaskMemFree accepts null.
    TestType() { memset(static_cast<AM_MEDIA_TYPE*>(this), 0, sizeof(AM_MEDIA_TYPE)); }
    // Delegates first so that fields not named here, such as subtype and lSampleSize, start at
    // zero. The block is zeroed too, so a test sets only the fields it cares about.
    TestType(const GUID& major, const GUID& format, ULONG size) : TestType() {
        majortype = major;
        formattype = format;
        cbFormat = size;
        pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
        memset(pbFormat, 0, size);
    }
    // Frees whatever block the type holds at the end, which need not be the one allocated above.
    // This works only while the code under test also allocates with the task allocator.
    ~TestType() { CoTaskMemFree(pbFormat); }
    // Checks neither cbFormat nor the format type, so T must fit the block. Call it again after a
    // MakeVideoInfo, MakeVideoInfo2 or MakeAudioInfo call, since a block that changes size may
    // move.
    template <typename T> T* As() { return reinterpret_cast<T*>(pbFormat); }
};

// Puts a four-character code in front of the fixed tail shared by subtypes of this kind.
// MAKEFOURCC stores the first character in the lowest byte, so 'I', '4', '2', '0' gives 0x30323449
// in Data1.
GUID Fourcc(DWORD code) {
    GUID g = {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return g;
}

const GUID kI420 = Fourcc(MAKEFOURCC('I', '4', '2', '0'));

} // namespace

TEST(UDirectShowUtils, ColourFormatsMapToSubtypesAndBack) {
    const struct {
        EColorFormat color;
        GUID subtype;
        EColorFormat readBack;
    } cases[] = {
        {kColorRgb8, MEDIASUBTYPE_RGB8, kColorRgb8},
        {kColorRgb555, MEDIASUBTYPE_RGB555, kColorRgb555},
        {kColorRgb565, MEDIASUBTYPE_RGB565, kColorRgb565},
        {kColorRgb24, MEDIASUBTYPE_RGB24, kColorRgb24},
        {kColorArgb32, MEDIASUBTYPE_ARGB32, kColorArgb32},
        {kColorRgb32, MEDIASUBTYPE_RGB32, kColorRgb32},
        {kColorAyuv, MEDIASUBTYPE_AYUV, kColorAyuv},
        {kColorUyvy, MEDIASUBTYPE_UYVY, kColorUyvy},
        {kColorY411, MEDIASUBTYPE_Y411, kColorY411},
        {kColorY211, MEDIASUBTYPE_Y211, kColorY211},
        {kColorYuy2, MEDIASUBTYPE_YUY2, kColorYuy2},
        {kColorYvyu, MEDIASUBTYPE_YVYU, kColorYvyu},
        {kColorIf09, MEDIASUBTYPE_IF09, kColorIf09},
        {kColorIyuv, MEDIASUBTYPE_IYUV, kColorI420}, // one layout, read as I420
        {kColorYv12, MEDIASUBTYPE_YV12, kColorYv12},
        {kColorYvu9, MEDIASUBTYPE_YVU9, kColorYvu9},
        {kColorI420, kI420, kColorI420},
    };
    // The type has no format block here, so the colour must come from the major type and subtype
    // alone.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.subtype == UDirectShowUtils::GetColorType(c.color)) << c.color;
        TestType video;
        video.majortype = MEDIATYPE_Video;
        video.subtype = c.subtype;
        EXPECT_EQ(c.readBack, UDirectShowUtils::GetColorFormat(&video)) << c.color;
    }

    // Colours without a subtype must give GUID_NULL, and so must a value cast from a bare number.
    for (EColorFormat other : {kColorUnknown, kColorRgbx32, kColorXbgr32, kColorLuma, EColorFormat(2001)})
        EXPECT_TRUE(GUID_NULL == UDirectShowUtils::GetColorType(other)) << other;
}

TEST(UDirectShowUtils, ColourFormatNeedsAVideoTypeOfAKnownSubtype) {
    TestType type;
    type.majortype = MEDIATYPE_Video;
    // This second RGB32 subtype is understood when reading only: GetColorType answers
    // MEDIASUBTYPE_RGB32 for kColorRgb32, as the table above requires.
    type.subtype = MEDIASUBTYPE_RGB32_D3D_DX7_RT;
    EXPECT_EQ(kColorRgb32, UDirectShowUtils::GetColorFormat(&type));

    type.subtype = MEDIASUBTYPE_MJPG;
    EXPECT_EQ(kColorUnknown, UDirectShowUtils::GetColorFormat(&type));

    // YUY2 is a known subtype, so only the audio major type can make this answer unknown.
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_YUY2;
    EXPECT_EQ(kColorUnknown, UDirectShowUtils::GetColorFormat(&type));
    EXPECT_EQ(kColorUnknown, UDirectShowUtils::GetColorFormat(nullptr));
}

// The sign of the height depends on the colour as well as on topDown. The YUV rows expect +10 with
// either flag, while the RGB rows from 16 bits up expect -10 only for topDown. RGB8 stands apart,
// with -10 for a topDown of false and rows counted as 30 bytes. The width of 30 makes padding
// visible: YV12 needs 320 + 2 * 80 = 480 bytes, where unpadded planes would take 450.
TEST(UDirectShowUtils, BitmapHeaderOfEachColourFormat) {
    const struct {
        EColorFormat color;
        bool topDown;
        WORD bitCount;
        DWORD compression;
        LONG height;
        DWORD imageSize;
    } cases[] = {
        {kColorRgb8, false, 8, BI_RGB, -10, 30 * 10},
        {kColorRgb555, true, 16, BI_BITFIELDS, -10, 60 * 10},
        {kColorRgb565, false, 16, BI_BITFIELDS, 10, 60 * 10},
        {kColorRgb24, true, 24, BI_RGB, -10, 92 * 10}, // rows padded to 4 bytes
        {kColorRgb24, false, 24, BI_RGB, 10, 92 * 10},
        {kColorArgb32, true, 32, BI_RGB, -10, 120 * 10},
        {kColorRgb32, false, 32, BI_RGB, 10, 120 * 10},
        {kColorAyuv, true, 32, MAKEFOURCC('A', 'Y', 'U', 'V'), 10, 120 * 10},
        {kColorUyvy, true, 16, MAKEFOURCC('U', 'Y', 'V', 'Y'), 10, 60 * 10},
        {kColorYuy2, true, 16, MAKEFOURCC('Y', 'U', 'Y', '2'), 10, 60 * 10},
        {kColorYvyu, false, 16, MAKEFOURCC('Y', 'V', 'Y', 'U'), 10, 60 * 10},
        // planar rows padded to 4 bytes: 32 x 10 luma, 16 x 5 (or 8 x 3) per chroma plane
        {kColorIyuv, true, 12, MAKEFOURCC('I', 'Y', 'U', 'V'), 10, 320 + 2 * 80},
        {kColorYv12, true, 12, MAKEFOURCC('Y', 'V', '1', '2'), 10, 320 + 2 * 80},
        {kColorYvu9, true, 9, MAKEFOURCC('Y', 'V', 'U', '9'), 10, 320 + 2 * 24},
        {kColorI420, true, 12, MAKEFOURCC('I', '4', '2', '0'), 10, 320 + 2 * 80},
    };
    for (const auto& c : cases) {
        VIDEOINFO info;
        // The 0xCD fill exposes fields that the call forgets to write. Those expected to be zero,
        // such as biXPelsPerMeter and rcTarget.left, would otherwise pass by luck.
        memset(&info, 0xCD, sizeof(info));
        ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(c.color, 30, 10, c.topDown, &info)) << c.color;
        const BITMAPINFOHEADER& h = info.bmiHeader;
        EXPECT_EQ(40u, h.biSize) << c.color;
        EXPECT_EQ(30, h.biWidth) << c.color;
        EXPECT_EQ(c.height, h.biHeight) << c.color;
        EXPECT_EQ(1, h.biPlanes) << c.color;
        EXPECT_EQ(c.bitCount, h.biBitCount) << c.color;
        EXPECT_EQ(c.compression, h.biCompression) << c.color;
        EXPECT_EQ(c.imageSize, h.biSizeImage) << c.color;
        EXPECT_EQ(0, h.biXPelsPerMeter) << c.color;
        // Only RGB8 has colour table entries to count. The masks of RGB555 and RGB565 do not count
        // as colours, so both fields stay 0 for them.
        EXPECT_EQ(c.color == kColorRgb8 ? 256u : 0u, h.biClrUsed) << c.color;
        EXPECT_EQ(c.color == kColorRgb8 ? 256u : 0u, h.biClrImportant) << c.color;
        EXPECT_EQ(30, info.rcSource.right) << c.color;
        EXPECT_EQ(10, info.rcTarget.bottom) << c.color;
        EXPECT_EQ(0, info.rcTarget.left) << c.color;
    }
}

TEST(UDirectShowUtils, UnsupportedColourWritesOnlyTheCommonFields) {
    // Y411, Y211 and IF09 belong here although GetColorType knows them: having a subtype does not
    // mean that a bitmap header can be filled.
    for (EColorFormat color :
         {kColorRgbx32, kColorXbgr32, kColorY411, kColorY211, kColorIf09, kColorUnknown}) {
        BITMAPINFOHEADER h;
        memset(&h, 0xCD, sizeof(h));
        EXPECT_FALSE(UDirectShowUtils::FillBitmapInfoHeader(color, 64, 48, true, &h)) << color;
        EXPECT_EQ(40u, h.biSize);
        EXPECT_EQ(64, h.biWidth);
        // The height stays positive although topDown is true, so the sign may change only once the
        // colour has been accepted.
        EXPECT_EQ(48, h.biHeight);
        // Two untouched fill bytes show that the call returned before writing the fields that
        // depend on the colour.
        EXPECT_EQ(0xCDCD, h.biBitCount);
        EXPECT_EQ(0xCDCDCDCDu, h.biSizeImage);
    }
}

// A WORD of 40000 read as a signed 16-bit number would be -25536. Width and height must therefore
// be widened to LONG before the height is negated.
TEST(UDirectShowUtils, LargeSizesAreZeroExtended) {
    BITMAPINFOHEADER h;
    ASSERT_TRUE(UDirectShowUtils::FillBitmapInfoHeader(kColorRgb32, 40000, 40000, true, &h));
    EXPECT_EQ(40000, h.biWidth);
    EXPECT_EQ(-40000, h.biHeight);
}

// Starts from a type with no block and a null format type, so nothing can be carried over. The
// width of 320 needs no row padding in these formats, which keeps the sample sizes plain products:
// I420 takes 320 * 240 * 3 / 2 = 115200 bytes.
TEST(UDirectShowUtils, MakeVideoInfoFromNothing) {
    const struct {
        EColorFormat color;
        bool topDown;
        LONG height;
        ULONG sampleSize;
    } cases[] = {
        {kColorRgb32, true, -240, 320 * 240 * 4},
        {kColorRgb24, false, 240, 320 * 240 * 3},
        {kColorI420, true, 240, 320 * 240 * 3 / 2},
        {kColorYuy2, false, 240, 320 * 240 * 2},
    };
    for (const auto& c : cases) {
        TestType type;
        type.majortype = MEDIATYPE_Video;
        UDirectShowUtils::MakeVideoInfo(&type, c.color, c.topDown, 320, 240);
        EXPECT_TRUE(FORMAT_VideoInfo == type.formattype) << c.color;
        EXPECT_TRUE(UDirectShowUtils::GetColorType(c.color) == type.subtype) << c.color;
        EXPECT_TRUE(MEDIATYPE_Video == type.majortype) << c.color;
        // An assertion rather than an expectation, because the next line reads through the block
        // and must not run if it is missing or has another size.
        ASSERT_EQ(UDirectShowUtils::kVideoInfoSize, type.cbFormat) << c.color;
        EXPECT_EQ(c.height, type.As<VIDEOINFOHEADER>()->bmiHeader.biHeight) << c.color;
        EXPECT_TRUE(type.bFixedSizeSamples) << c.color;
        EXPECT_EQ(c.sampleSize, type.lSampleSize) << c.color;

        TestType type2;
        type2.majortype = MEDIATYPE_Video;
        UDirectShowUtils::MakeVideoInfo2(&type2, c.color, c.topDown, 320, 240);
        EXPECT_TRUE(FORMAT_VideoInfo2 == type2.formattype) << c.color;
        ASSERT_EQ(UDirectShowUtils::kVideoInfo2Size, type2.cbFormat) << c.color;
        EXPECT_EQ(c.height, type2.As<VIDEOINFOHEADER2>()->bmiHeader.biHeight) << c.color;
        EXPECT_EQ(c.sampleSize, type2.lSampleSize) << c.color;
        // The picture aspect ratio is not worked out from 320 x 240; it stays zero.
        EXPECT_EQ(0u, type2.As<VIDEOINFOHEADER2>()->dwPictAspectRatioX) << c.color;
    }
}

// Colour data follows the bitmap header in both video forms: three masks for the 16-bit RGB
// colours, 256 palette entries for RGB8. The 565 masks together cover 0xFFFF, the 555 masks
// 0x7FFF, which leaves the top bit unused.
TEST(UDirectShowUtils, MakeVideoInfoWritesMasksAndGreyPalette) {
    TestType rgb565;
    UDirectShowUtils::MakeVideoInfo(&rgb565, kColorRgb565, false, 16, 16);
    const DWORD* masks = rgb565.As<VIDEOINFO>()->dwBitMasks;
    EXPECT_EQ(0xF800u, masks[0]);
    EXPECT_EQ(0x07E0u, masks[1]);
    EXPECT_EQ(0x001Fu, masks[2]);

    TestType rgb555;
    UDirectShowUtils::MakeVideoInfo2(&rgb555, kColorRgb555, false, 16, 16);
    // VIDEOINFOHEADER2 has no member for the masks, so they are reached by stepping one whole
    // header past bmiHeader. The structure takes 112 bytes and the three masks 12, which is
    // exactly kVideoInfo2Size.
    masks = reinterpret_cast<const DWORD*>(&rgb555.As<VIDEOINFOHEADER2>()->bmiHeader + 1);
    EXPECT_EQ(0x7C00u, masks[0]);
    EXPECT_EQ(0x03E0u, masks[1]);
    EXPECT_EQ(0x001Fu, masks[2]);

    TestType rgb8;
    UDirectShowUtils::MakeVideoInfo(&rgb8, kColorRgb8, false, 16, 16);
    const RGBQUAD* palette = rgb8.As<VIDEOINFO>()->bmiColors;
    // Entry i is grey level i. The samples take both ends, the first step, and 128, which a signed
    // byte could not hold.
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(i, palette[i].rgbRed);
        EXPECT_EQ(i, palette[i].rgbGreen);
        EXPECT_EQ(i, palette[i].rgbBlue);
        EXPECT_EQ(0, palette[i].rgbReserved);
    }
}

TEST(UDirectShowUtils, ConvertingBetweenTheVideoFormsKeepsTheCommonFields) {
    // The block has the bare size of the structure, without room for masks. That is long enough to
    // be read, so its fields must survive the conversion.
    TestType type(MEDIATYPE_Video, FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2));
    VIDEOINFOHEADER2* from = type.As<VIDEOINFOHEADER2>();
    from->AvgTimePerFrame = 333667;
    from->dwBitRate = 1234567;
    from->dwPictAspectRatioX = 16;
    from->dwPictAspectRatioY = 9;

    // Converting replaces the smaller block, so the pointer named from must not be used after this
    // call.
    UDirectShowUtils::MakeVideoInfo(&type, kColorYv12, true, 720, 480);
    ASSERT_TRUE(FORMAT_VideoInfo == type.formattype);
    ASSERT_EQ(UDirectShowUtils::kVideoInfoSize, type.cbFormat);
    EXPECT_EQ(333667, type.As<VIDEOINFOHEADER>()->AvgTimePerFrame);
    EXPECT_EQ(1234567u, type.As<VIDEOINFOHEADER>()->dwBitRate);
    EXPECT_EQ(720, type.As<VIDEOINFOHEADER>()->bmiHeader.biWidth);

    // Going back cannot restore the 16:9 set at the start, because VIDEOINFO has no place to keep
    // it in between.
    UDirectShowUtils::MakeVideoInfo2(&type, kColorRgb32, false, 320, 240);
    ASSERT_TRUE(FORMAT_VideoInfo2 == type.formattype);
    ASSERT_EQ(UDirectShowUtils::kVideoInfo2Size, type.cbFormat);
    const VIDEOINFOHEADER2* back = type.As<VIDEOINFOHEADER2>();
    EXPECT_EQ(333667, back->AvgTimePerFrame);
    EXPECT_EQ(1234567u, back->dwBitRate);
    EXPECT_EQ(0u, back->dwPictAspectRatioX); // the second form's own fields start cleared
    EXPECT_EQ(320, back->bmiHeader.biWidth);
    EXPECT_EQ(240, back->rcTarget.bottom);
}

TEST(UDirectShowUtils, ShortBlocksGrowAndForeignFormatsAreReplaced) {
    // A VIDEOINFOHEADER alone takes 88 bytes, with no room for a palette. The block must grow to
    // 1128 bytes and still keep its frame time.
    TestType shortInfo(MEDIATYPE_Video, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    shortInfo.As<VIDEOINFOHEADER>()->AvgTimePerFrame = 400000;
    UDirectShowUtils::MakeVideoInfo(&shortInfo, kColorRgb8, false, 8, 8);
    ASSERT_EQ(UDirectShowUtils::kVideoInfoSize, shortInfo.cbFormat);
    EXPECT_EQ(400000, shortInfo.As<VIDEOINFOHEADER>()->AvgTimePerFrame);
    // The last palette entry starts at byte 88 + 255 * 4 = 1108, far beyond the old block, so this
    // value needs both the growth and the palette.
    EXPECT_EQ(255, shortInfo.As<VIDEOINFO>()->bmiColors[255].rgbRed);

    // A VIDEOINFOHEADER2 type whose block is too short to read is rebuilt from zero.
    TestType truncated(MEDIATYPE_Video, FORMAT_VideoInfo2, 16);
    // These 16 bytes cover no more than rcSource. AvgTimePerFrame lies further on, so its zero
    // below shows that nothing past the old block was taken over.
    memset(truncated.pbFormat, 0x7F, 16);
    UDirectShowUtils::MakeVideoInfo(&truncated, kColorRgb24, false, 8, 8);
    ASSERT_EQ(UDirectShowUtils::kVideoInfoSize, truncated.cbFormat);
    EXPECT_EQ(0, truncated.As<VIDEOINFOHEADER>()->AvgTimePerFrame);
    EXPECT_EQ(8, truncated.As<VIDEOINFOHEADER>()->rcSource.right);

    // A format type that is neither video form has nothing to convert, even under a video major
    // type, so its block is replaced.
    TestType wave(MEDIATYPE_Video, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    UDirectShowUtils::MakeVideoInfo2(&wave, kColorUyvy, true, 8, 8);
    EXPECT_TRUE(FORMAT_VideoInfo2 == wave.formattype);
    EXPECT_EQ(UDirectShowUtils::kVideoInfo2Size, wave.cbFormat);
    EXPECT_EQ(8 * 8 * 2u, wave.lSampleSize);
}

TEST(UDirectShowUtils, MakeAudioInfoDescribesPcm) {
    const struct {
        ULONG rate;
        char channels, bits;
        WORD blockAlign;
        DWORD bytesPerSecond;
    } cases[] = {{44100, 2, 16, 4, 176400}, {24000, 1, 8, 1, 24000}, {48000, 6, 24, 18, 864000}};
    // Block alignment is channels * bits / 8 and the byte rate is that times the sample rate: 6 *
    // 24 / 8 = 18, then 18 * 48000 = 864000.
    for (const auto& c : cases) {
        // The 100-byte block is larger than needed, so the call must also bring cbFormat down to
        // the 18 bytes of a WAVEFORMATEX.
        TestType type(MEDIATYPE_Audio, FORMAT_WaveFormatEx, 100);
        UDirectShowUtils::MakeAudioInfo(&type, c.rate, c.channels, c.bits);
        ASSERT_EQ(18u, type.cbFormat);
        const WAVEFORMATEX* w = type.As<WAVEFORMATEX>();
        EXPECT_EQ(WAVE_FORMAT_PCM, w->wFormatTag);
        EXPECT_EQ(WORD(c.channels), w->nChannels);
        EXPECT_EQ(WORD(c.bits), w->wBitsPerSample);
        EXPECT_EQ(c.rate, w->nSamplesPerSec);
        EXPECT_EQ(c.blockAlign, w->nBlockAlign);
        EXPECT_EQ(c.bytesPerSecond, w->nAvgBytesPerSec);
        EXPECT_EQ(0, w->cbSize);
        // The sample size is expected to be one second of sound, not one block of 4 bytes for
        // 16-bit stereo.
        EXPECT_EQ(c.bytesPerSecond, type.lSampleSize);
        EXPECT_TRUE(MEDIATYPE_Audio == type.majortype);
    }
}

TEST(UDirectShowUtils, VideoSizePrefersTheTargetRectangle) {
    TestType vih2(MEDIATYPE_Video, FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2));
    VIDEOINFOHEADER2* info = vih2.As<VIDEOINFOHEADER2>();
    // The widths differ on purpose: 720 can come only from the target rectangle and 704 only from
    // the bitmap header.
    SetRect(&info->rcTarget, 0, 0, 720, 480);
    info->bmiHeader.biWidth = 704;
    info->bmiHeader.biHeight = -480;
    WORD w = 0, h = 0;
    UDirectShowUtils::GetVideoSize(&vih2, w, h);
    EXPECT_EQ(720, w);
    EXPECT_EQ(480, h);

    // An empty target rectangle hands over to the bitmap header, whose -480 must come back as 480
    // because the result is unsigned.
    SetRectEmpty(&info->rcTarget);
    UDirectShowUtils::GetVideoSize(&vih2, w, h);
    EXPECT_EQ(704, w);
    EXPECT_EQ(480, h);

    TestType vih(MEDIATYPE_Video, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    vih.As<VIDEOINFOHEADER>()->bmiHeader.biWidth = 320;
    vih.As<VIDEOINFOHEADER>()->bmiHeader.biHeight = 240;
    UDirectShowUtils::GetVideoSize(&vih, w, h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);

    // Neither form, or a block too short to hold one: untouched.
    TestType wave(MEDIATYPE_Audio, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    // The 88 bytes of a VIDEOINFOHEADER are fewer than the 112 that the stated format needs, so
    // the format type alone must not be believed.
    TestType shortBlock(MEDIATYPE_Video, FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER));
    TestType noBlock;
    noBlock.formattype = FORMAT_VideoInfo;
    for (TestType* t : {&wave, &shortBlock, &noBlock}) {
        // Set afresh for each type, so that a value written for one cannot hide behind the next.
        w = 11, h = 12;
        UDirectShowUtils::GetVideoSize(t, w, h);
        EXPECT_EQ(11, w);
        EXPECT_EQ(12, h);
    }
}

// Frame times count units of 100 ns, so the rate is 10000000 divided by the time: 417083 gives
// about 23.976, rounded to 23.98. Zero and negative times give 0 instead of a division.
TEST(UDirectShowUtils, FrameRateRoundsToHundredths) {
    const struct {
        REFERENCE_TIME frameTime;
        double rate;
    } cases[] = {{333667, 29.97}, {400000, 25.0}, {417083, 23.98}, {166833, 59.94},
                 {10000000, 1.0}, {1, 1e7},       {0, 0.0},        {-400000, 0.0}};
    // The tolerance is far finer than a hundredth, so GetFrameRate itself must do the rounding.
    for (const auto& c : cases)
        EXPECT_NEAR(c.rate, UDirectShowUtils::GetFrameRate(c.frameTime), 1e-9) << c.frameTime;
}

TEST(UDirectShowUtils, FourccIsTheFirstWordOfTheSubtype) {
    EXPECT_EQ(ULONG(MAKEFOURCC('Y', 'V', '1', '2')), UDirectShowUtils::GetFourcc(MEDIASUBTYPE_YV12));
    // This subtype is not built from a character code. The function still returns the first 32
    // bits of the GUID, so callers must know which kind of subtype they hold.
    EXPECT_EQ(0xe436eb7eu, UDirectShowUtils::GetFourcc(MEDIASUBTYPE_RGB32));
}
