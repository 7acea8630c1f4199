/*
 * Checks the functions that read the media types a pin offers: telling decoded from compressed
 * types, reading sizes, rates and bit rates, and searching for one type. A test lists the types,
 * and Offering stores them in mOffers and creates a wrapper filter. That creation runs the maker
 * registered in SetUp, which copies mOffers to the pin of a new CTestFilter. There is one such
 * filter at a time, so a pin from one Offering call must not be used after the next call.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/DirectShowPinUtils.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "platform/dshowbase/CMediaType.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <memory>
#include <vector>

namespace {

// Subtypes named by a four-character code share this fixed tail and differ only in the first
// field.
GUID Fourcc(DWORD code) {
    GUID g = {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return g;
}

// A compressed video type: H.264 in a VIDEOINFOHEADER.
CMediaType H264(int width, int height) {
    // Begins with an uncompressed type for the sizes, then changes the subtype and biCompression
    // together so that the two agree.
    CMediaType type = TestVideoType(204, width, height);
    type.subtype = Fourcc(MAKEFOURCC('H', '2', '6', '4'));
    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biCompression =
        MAKEFOURCC('H', '2', '6', '4');
    return type;
}

// Only for types made with videoInfo2 set, since the aspect fields exist in VIDEOINFOHEADER2
// alone. The type comes in by value and has its own format block, so the caller's copy is
// unchanged.
CMediaType Aspect(CMediaType type, DWORD x, DWORD y) {
    VIDEOINFOHEADER2* info = reinterpret_cast<VIDEOINFOHEADER2*>(type.pbFormat);
    info->dwPictAspectRatioX = x;
    info->dwPictAspectRatioY = y;
    return type;
}

// A negative height marks a picture stored from the top row down; a reader has to report 360 for
// -360. The cast fits VIDEOINFOHEADER only, as bmiHeader lies at another offset in
// VIDEOINFOHEADER2.
CMediaType TopDown(CMediaType type) {
    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biHeight *= -1;
    return type;
}

// One output pin per test that offers the types given, in a graph of its own.
class CPinUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        // The maker runs when a filter is created, not here, so it sees what mOffers holds at that
        // moment. The class id has to be the same here, in the filter and in Offering.
        mRegistration.reset(new CTestClassRegistration(TestClassId(0x400), [this] {
            mTestFilter = new CTestFilter(TestClassId(0x400));
            CTestPin* pin = mTestFilter->AddPin(L"Out", PINDIR_OUTPUT);
            for (const CMediaType& t : mOffers)
                pin->Offer(t);
            return mTestFilter;
        }));
        ASSERT_TRUE(mGraph.Create());
    }
    void TearDown() override {
        mPin.reset();
        mFilter.reset();
        mGraph.Release();
        // Has to come before CoUninitialize, because the destructor still calls COM to revoke the
        // class.
        mRegistration.reset();
        CoUninitialize();
    }
    CFilterPin* Offering(std::vector<CMediaType> types) {
        // The old pin and then its filter go before mOffers changes, so that two test filters
        // never stand in the graph together.
        mPin.reset();
        mFilter.reset();
        mOffers = types;
        mFilter.reset(new CDirectShowFilter(&mGraph, "Offers"));
        mFilter->SetId(TestClassId(0x400), false, false, false);
        EXPECT_TRUE(mFilter->Create());
        mPin.reset(new CFilterPin(mFilter.get(), "Out", false));
        mPin->SearchTag("Out", true);
        EXPECT_NE(nullptr, mPin->GetPin());
        return mPin.get();
    }
    // The pointer is good only until the next Offering call, which drops the wrapper behind it.
    IPin* PinOffering(std::vector<CMediaType> types) { return Offering(types)->GetPin(); }

    std::unique_ptr<CTestClassRegistration> mRegistration;
    // Not owned: COM references keep the filter alive. Each creation sets it anew, so it belongs
    // to the latest Offering call.
    CTestFilter* mTestFilter = nullptr;
    std::vector<CMediaType> mOffers;
    CDirectShowGraph mGraph;
    std::unique_ptr<CDirectShowFilter> mFilter;
    std::unique_ptr<CFilterPin> mPin;
};

} // namespace

TEST_F(CPinUtilsTest, UncompressedVideoAndPcmAudioAreToldFromCompressedOffers) {
    // One fitting offer is enough wherever it stands: the compressed types come first in the mixed
    // rows, so a search that looked only at the first offer would fail there.
    struct Case {
        std::vector<CMediaType> offers;
        bool uncompressedVideo;
        bool pcm;
    } cases[] = {
        {{H264(320, 240)}, false, false},
        {{H264(320, 240), TestVideoType(204, 320, 240)}, true, false},
        {{TestVideoType(103, 320, 240, true)}, true, false},
        {{TestVideoType(210, 320, 240)}, false, false}, // I420 is not among the layouts taken
        {{TestVideoType(208, 320, 240)}, true, false},
        {{TestAudioType(44100, 2, 0, WAVE_FORMAT_MPEGLAYER3, 16000)}, false, false},
        {{TestAudioType(44100, 2, 0, WAVE_FORMAT_MPEGLAYER3, 16000), TestAudioType(44100, 2, 16)},
         false,
         true},
        {{}, false, false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CFilterPin* pin = Offering(cases[i].offers);
        EXPECT_EQ(cases[i].uncompressedVideo, HasUncompressedVideoType(pin)) << "case " << i;
        EXPECT_EQ(cases[i].pcm, HasPcmAudioType(pin)) << "case " << i;
    }
    EXPECT_FALSE(HasUncompressedVideoType(nullptr));
    EXPECT_FALSE(HasPcmAudioType(nullptr));
}

TEST_F(CPinUtilsTest, VideoSettingComesFromTheFirstVideoOffer) {
    // The rate is 10,000,000 divided by the frame time in 100 ns units, and a frame time of 0
    // gives a rate of 0. A VIDEOINFOHEADER has no aspect fields, so 640 by 360 gives 16/9 from the
    // size, while a VIDEOINFOHEADER2 with empty aspect fields gives 0.
    struct Case {
        std::vector<CMediaType> offers;
        bool found;
        WORD width, height;
        double rate, aspect;
    } cases[] = {
        {{TestAudioType(44100, 2, 16), TestVideoType(204, 320, 240)}, true, 320, 240, 25.0, 4.0 / 3},
        {{Aspect(TestVideoType(204, 720, 480, true, 333667), 16, 9)}, true, 720, 480, 29.97, 16.0 / 9},
        {{TestVideoType(204, 720, 480, true)}, true, 720, 480, 25.0, 0.0}, // no picture aspect
        {{TopDown(TestVideoType(107, 640, 360, false, 0))}, true, 640, 360, 0.0, 16.0 / 9},
        {{TestAudioType(44100, 2, 16)}, false, 1, 1, 1.0, 1.0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // The starting values of 1 show in the last case that nothing is written when there is no
        // video offer.
        WORD width = 1, height = 1;
        double rate = 1.0, aspect = 1.0;
        EXPECT_EQ(cases[i].found, GetPinVideoSetting(Offering(cases[i].offers), width, height, rate, aspect))
            << "case " << i;
        EXPECT_EQ(cases[i].width, width) << "case " << i;
        EXPECT_EQ(cases[i].height, height) << "case " << i;
        // 10,000,000 / 333667 is about 29.97000003, so within 1e-9 the expected 29.97 is met only
        // by a rounded rate.
        EXPECT_NEAR(cases[i].rate, rate, 1e-9) << "case " << i;
        EXPECT_NEAR(cases[i].aspect, aspect, 1e-9) << "case " << i;
    }
}

TEST_F(CPinUtilsTest, AudioSettingTakesTheMostBitsAboveTheCallersFloor) {
    CFilterPin* pin =
        Offering({TestAudioType(44100, 2, 8), TestAudioType(48000, 2, 16), TestAudioType(22050, 1, 16),
                  TestVideoType(204, 320, 240), TestAudioType(32000, 6, 24)});
    ULONG rate = 0;
    // On entry bits is the floor that an offer has to exceed, and on return the bits of the offer
    // taken. From 0 the choice climbs from 8 to 16 to 24, passing over the video offer on the way.
    WORD channels = 0, bits = 0;
    ASSERT_TRUE(GetPinAudioSetting(pin, rate, channels, bits));
    EXPECT_EQ(32000u, rate);
    EXPECT_EQ(6, channels);
    EXPECT_EQ(24, bits);

    pin = Offering({TestAudioType(44100, 2, 8), TestAudioType(48000, 2, 16), TestAudioType(22050, 1, 16)});
    // The outputs are also inputs, so they are cleared before the next call; the 24 left in bits
    // would rule out all three offers.
    rate = 0, channels = 0, bits = 0;
    ASSERT_TRUE(GetPinAudioSetting(pin, rate, channels, bits));
    EXPECT_EQ(48000u, rate) << "the first of equals";
    // Offers of 8 and 16 bits do not exceed a floor of 16, so the 7s must survive although the
    // result is true. False is kept for a pin without audio, as the last check shows.
    rate = 7, channels = 7, bits = 16;
    EXPECT_TRUE(GetPinAudioSetting(pin, rate, channels, bits)) << "seen, though none exceeds the floor";
    EXPECT_EQ(7u, rate);
    EXPECT_FALSE(GetPinAudioSetting(Offering({TestVideoType(204, 320, 240)}), rate, channels, bits));
}

TEST_F(CPinUtilsTest, AudioTypeSearchMatchesRateChannelsBitsAndBitRate) {
    IPin* pin =
        PinOffering({TestAudioType(48000, 2, 16), TestAudioType(44100, 1, 16),
                     TestAudioType(44100, 2, 0, WAVE_FORMAT_MPEGLAYER3, 16000),
                     TestAudioType(44100, 2, 0, WAVE_FORMAT_MPEGLAYER3, 24000), TestAudioType(44100, 2, 16)});
    // The bit rate wanted is compared with eight times nAvgBytesPerSec, and 0 accepts any. So
    // 192000 picks the offer with 24000 bytes and 1411200 the PCM one with 176400, while 100000
    // fits none. The bits are compared for PCM, which is why one channel with 8 bits finds nothing
    // although one with 16 is offered.
    struct Case {
        ULONG rate;
        WORD channels, bits;
        ULONG bitRate;
        WORD tag; // of the type found, 0 for none
        DWORD bytes;
    } cases[] = {
        {44100, 2, 16, 0, WAVE_FORMAT_MPEGLAYER3, 16000}, // a compressed type matches any bits
        {44100, 2, 16, 192000, WAVE_FORMAT_MPEGLAYER3, 24000},
        {44100, 2, 16, 1411200, WAVE_FORMAT_PCM, 176400},
        {44100, 2, 0, 0, WAVE_FORMAT_MPEGLAYER3, 16000},
        {44100, 1, 8, 0, 0, 0},
        {44100, 1, 16, 0, WAVE_FORMAT_PCM, 88200},
        {22050, 2, 16, 0, 0, 0},
        {44100, 2, 16, 100000, 0, 0},
    };
    for (const auto& c : cases) {
        // The type found is the caller's to free, format block included.
        AM_MEDIA_TYPE* found = FindAudioMediaType(pin, c.rate, c.channels, c.bits, c.bitRate);
        EXPECT_EQ(c.tag != 0, found != nullptr)
            << c.rate << "/" << c.channels << "/" << c.bits << "/" << c.bitRate;
        if (found) {
            const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(found->pbFormat);
            EXPECT_EQ(c.tag, format->wFormatTag);
            EXPECT_EQ(c.bytes, format->nAvgBytesPerSec);
            DeleteMediaType(found);
        }
    }
}

TEST_F(CPinUtilsTest, BitRateOfTheFirstOfferSurvivesAZeroFrameTime) {
    // Only the first offer counts, even if it is audio and video follows. Video is frame bytes * 8
    // * rate: 320 * 240 * 3 = 230400 bytes at 25 frames give 46,080,000. Audio is bytes per second
    // * 8, so 16000 gives 128000.
    struct Case {
        std::vector<CMediaType> offers;
        int bitRate;
    } cases[] = {
        {{TestVideoType(103, 320, 240)}, 230400 * 8 * 25},
        {{TestVideoType(103, 320, 240, false, 0)}, 0}, // unknown frame time: unknown, not a division by zero
        {{TestVideoType(204, 320, 240, true, 333667)}, int(153600 * 8 * 29.97 + 0.5)},
        {{TestAudioType(44100, 2, 16), TestVideoType(103, 320, 240)}, 1411200},
        {{TestAudioType(44100, 2, 0, WAVE_FORMAT_MPEGLAYER3, 16000)}, 128000},
        {{}, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].bitRate, GetPinBitrate(PinOffering(cases[i].offers))) << "case " << i;
    EXPECT_EQ(0, GetPinBitrate(nullptr));
}

TEST_F(CPinUtilsTest, VideoTypeSearchAndTheScalerRuleUseTheColourFormats) {
    IPin* pin =
        PinOffering({H264(320, 240), TestVideoType(204, 320, 240), TestVideoType(103, 320, 240, true)});
    // The H.264 and 204 offers come first and must be passed over. Of the three, only the 103
    // offer was made with a VIDEOINFOHEADER2, so the format type proves which one came back.
    AM_MEDIA_TYPE* rgb = FindVideoMediaType(pin, kColorRgb24);
    ASSERT_NE(nullptr, rgb);
    EXPECT_TRUE(rgb->formattype == FORMAT_VideoInfo2);
    DeleteMediaType(rgb);
    EXPECT_EQ(nullptr, FindVideoMediaType(pin, kColorRgb32));
    EXPECT_EQ(nullptr, FindVideoMediaType(pin, kColorUnknown));

    // The answer depends on the kind of colour format and not on an exact match: a 103 offer needs
    // no scaler for RGB32. In the fourth row that same offer does not settle the matter for RGB24,
    // because the 208 offer beside it still makes the answer true. An unknown format or a pin
    // without video gives false.
    struct Case {
        std::vector<CMediaType> offers;
        EColorFormat wanted;
        bool scaler;
    } cases[] = {
        {{TestVideoType(204, 320, 240)}, kColorRgb32, true},
        {{TestVideoType(103, 320, 240)}, kColorRgb32, false},
        {{TestVideoType(204, 320, 240)}, kColorYv12, false},
        {{TestVideoType(103, 320, 240), TestVideoType(208, 320, 240)}, kColorRgb24, true},
        {{TestVideoType(204, 320, 240)}, kColorUnknown, false},
        {{TestAudioType(44100, 2, 16)}, kColorRgb32, false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].scaler, NeedScaler(PinOffering(cases[i].offers), cases[i].wanted)) << "case " << i;
}

TEST_F(CPinUtilsTest, TypesAreCountedIndexedAndTheFirstAcceptedOneNamed) {
    IPin* pin = PinOffering(
        {TestVideoType(204, 320, 240), TestAudioType(44100, 2, 16), TestVideoType(103, 320, 240)});
    EXPECT_EQ(3, GetMediaTypeCount(pin));
    AM_MEDIA_TYPE* second = GetMediaTypeGuid(pin, 1);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->majortype == MEDIATYPE_Audio);
    DeleteMediaType(second);
    // Three offers have the indexes 0 to 2, so 3 and -1 lie just outside at either end.
    EXPECT_EQ(nullptr, GetMediaTypeGuid(pin, 3));
    EXPECT_EQ(nullptr, GetMediaTypeGuid(pin, -1));

    GUID subtype = GUID_NULL;
    EXPECT_TRUE(GetAcceptedMediaType(pin, &subtype) == MEDIATYPE_Video);
    EXPECT_TRUE(subtype == MEDIASUBTYPE_YUY2);
    // Changes only what the pin accepts. The YUY2 type is still offered first, so the search has
    // to ask the pin about each offer and go on to the audio one.
    mTestFilter->Pin(0)->Refuse(MEDIASUBTYPE_YUY2);
    EXPECT_TRUE(GetAcceptedMediaType(pin, &subtype) == MEDIATYPE_Audio) << "the refused offer is passed over";
    EXPECT_TRUE(subtype == MEDIASUBTYPE_PCM);
    EXPECT_TRUE(GetAcceptedMediaType(nullptr, &subtype) == GUID_NULL);
    EXPECT_EQ(0, GetMediaTypeCount(nullptr));
}
