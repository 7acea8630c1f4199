/*
 * Checks the wrappers around writer filters made by others, without the real filters. A test
 * registers a small filter of its own under the class id a wrapper asks for, lets the wrapper
 * create it in the fixture's graph, and compares what the filter recorded with what the wrapper
 * was told to set. Recorders live on the test's stack and must outlive the filters that point to
 * them. The movie service state and the ASF results are static, so they have to be put back or
 * cleared before another case relies on them.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/chains/COutsideWriters.h"
#include "graphengine/chains/CQuickTimeWriters.h"
#include "graphengine/chains/CWmFileWriters2.h"
#include "graphengine/chains/UOutsideInterfaces.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/codecs/CWmProfile2.h"
#include "graphengine/codecs/CWmProfilesInfo.h"
#include "graphengine/codecs/tests/FakeWmRuntime.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/system/StQuickTime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ChainTestKit::FilterCount;

namespace {

// One call a filter received on a slot interface.
struct SCall {
    int slot;
    LONG_PTR a;
    bool operator==(const SCall& o) const { return slot == o.slot && a == o.a; }
};

// Records the slot calls; a refused slot answers E_FAIL.
class CSlotRecorder : public IOutsideSlots {
public:
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++mRefs; }
    // Does not delete at zero, because the recorder is a local of the test. That lets a test read
    // mRefs after the wrapper is done: the count starts at 1, so 1 again means that each AddRef
    // had its Release.
    STDMETHODIMP_(ULONG) Release() override { return --mRefs; }
// The call is recorded before the answer is chosen, so a refused call still appears in mCalls.
// With mRefused at 2, Slot1 answers S_OK and Slot2 E_FAIL, and both are in the list.
#define QV_SLOT(n)                                                                                           \
    STDMETHODIMP Slot##n(LONG_PTR a, LONG_PTR) override {                                                    \
        mCalls.push_back({n, a});                                                                            \
        return n == mRefused ? E_FAIL : S_OK;                                                                \
    }
    QV_SLOT(1)
    QV_SLOT(2)
    QV_SLOT(3)
    QV_SLOT(4)
    QV_SLOT(5)
    QV_SLOT(6)
    QV_SLOT(7)
    QV_SLOT(8)
    QV_SLOT(9)
    QV_SLOT(10)
#undef QV_SLOT
    std::vector<SCall> mCalls;
    // Zero refuses nothing, since the slots begin at 1.
    int mRefused = 0;
    ULONG mRefs = 1;
};

// A writer filter that takes any file name and answers the given interfaces.
class CSlotFilter : public CTestFilter, public IFileSinkFilter {
public:
    explicit CSlotFilter(std::map<GUID, CSlotRecorder*, bool (*)(const GUID&, const GUID&)> slots)
        : mSlots(slots) {
        AddPin(L"Input", PINDIR_INPUT);
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSinkFilter)
            return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
        // Uses find because operator[] would add a null recorder for an id that was not listed. An
        // unlisted id falls through to the base class, which is how a test plays a filter that
        // lacks an interface.
        auto found = mSlots.find(riid);
        if (found != mSlots.end()) {
            found->second->AddRef();
            *ppv = static_cast<IOutsideSlots*>(found->second);
            return S_OK;
        }
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetFileName(LPCOLESTR, const AM_MEDIA_TYPE*) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

private:
    std::map<GUID, CSlotRecorder*, bool (*)(const GUID&, const GUID&)> mSlots;
};

// Orders the ids by their raw bytes. The map needs only a consistent order, and a GUID has no
// padding that could make equal ids differ.
bool GuidLess(const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof(GUID)) < 0; }
typedef std::map<GUID, CSlotRecorder*, bool (*)(const GUID&, const GUID&)> TSlots;
// A map that compares through a function pointer has to be built with that function; a
// default-built one would hold a null pointer in its place.
TSlots Slots() { return TSlots(GuidLess); }

const GUID kFtpWriter = {0x97E431F5, 0x41A2, 0x42A1, {0x9E, 0x9A, 0x78, 0xC6, 0xB9, 0x14, 0xF2, 0x17}};
const GUID kFtpCallback = {0x11DA4C46, 0xA1A1, 0x4996, {0x94, 0xB1, 0xCE, 0x44, 0xCC, 0x83, 0x73, 0xD0}};
const GUID kDornelMpegWriter = {0x3690DD35, 0x542A, 0x482A, {0xA2, 0x1C, 0x63, 0x14, 0x2E, 0xF9, 0xBC, 0x6F}};
const GUID kRealWriter = {0xD6227529, 0xBB2F, 0x4281, {0xAA, 0xAB, 0x51, 0x46, 0x34, 0x4E, 0xB3, 0xB3}};
const GUID kRealTarget = {0x8EE2CFA1, 0xF643, 0x4545, {0xAA, 0x40, 0x04, 0x79, 0x7A, 0xFF, 0x0F, 0x20}};
const GUID kRealVideo = {0xA5FA6996, 0x32FC, 0x4D89, {0xB4, 0xB2, 0x6A, 0x5B, 0x01, 0x04, 0x31, 0x52}};
const GUID kRealAudio = {0xF9C9A986, 0xFF47, 0x41B7, {0xAD, 0x3A, 0xE1, 0xB4, 0x2A, 0x3F, 0xBA, 0x15}};
const GUID kMp4Export = {0xBC99931A, 0x8215, 0x4F53, {0x87, 0x62, 0x93, 0x66, 0xAD, 0x8D, 0xA0, 0x3A}};
const GUID kExportRates = {0x2EEABF84, 0x0098, 0x485B, {0xB9, 0x08, 0x67, 0xC9, 0x14, 0xCB, 0xD6, 0x7A}};
const GUID kExportSettings2 = {0xBDF03CD7, 0xB30C, 0x415F, {0xAD, 0xE4, 0xEE, 0x48, 0x07, 0x59, 0x01, 0x8B}};
const GUID kMovieWriter = {0x733E3501, 0x32ED, 0x40EB, {0xBD, 0xFB, 0x84, 0x2E, 0xCE, 0xA4, 0x82, 0x2F}};

class WriterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mGraph.Create());
        // These are process-wide statics that some tests overwrite; they are kept here and put
        // back in TearDown, so the order of the tests does not matter.
        mInitialized = StQuickTime::sInitialized;
        mVersion = StQuickTime::sVersion;
    }
    void TearDown() override {
        StQuickTime::sInitialized = mInitialized;
        StQuickTime::sVersion = mVersion;
        mGraph.Release();
    }
    CDirectShowGraph mGraph;
    int mInitialized = 0;
    DWORD mVersion = 0;
};

} // namespace

typedef WriterFixture FtpWriter;

TEST_F(FtpWriter, TheFilterGetsTheUploaderAndItsWriteFunctionOrTheCreationFails) {
    // In order: the interface is there and accepts both calls, it is absent, slot 1 refuses, slot
    // 2 refuses. Only the first may end in a created writer.
    struct SCase {
        bool answers;
        int refused;
        bool created;
    } cases[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}, {true, 2, false}};
    for (const SCase& c : cases) {
        CSlotRecorder callback;
        callback.mRefused = c.refused;
        TSlots slots = Slots();
        if (c.answers)
            slots[kFtpCallback] = &callback;
        CTestClassRegistration registration(kFtpWriter, [slots] { return new CSlotFilter(slots); });
        CFtpFileWriter writer(&mGraph, "FTP");
        writer.SetFilePath("Z:\\ignored.jpg");
        writer.SetServer("localhost");
        writer.SetPath("/pictures/cam.jpg");
        EXPECT_EQ(c.created, writer.Create()) << c.answers << c.refused;
        if (c.created) {
            // The address of the writer's own uploader goes in first and the write function
            // second; comparing the vectors checks the order too.
            std::vector<SCall> expected{{1, LONG_PTR(&writer.GetUploader())}, {2, LONG_PTR(&FtpWriteData)}};
            EXPECT_EQ(expected, callback.mCalls);
            EXPECT_EQ(CString("/pictures/cam.jpg"), writer.GetUploader().GetPath());
            writer.GetUploader().SetStatus(CFtpUploader::kUploadedText);
            EXPECT_EQ(CString(CFtpUploader::kUploadedText), writer.GetStatus());
        }
        // Called after a failed creation as well, so the count of 1 also proves that a refusal in
        // slot 1 or 2 leaves no reference behind.
        writer.Release();
        EXPECT_EQ(1u, callback.mRefs) << "the wrapper keeps no reference after Release";
    }
}

typedef WriterFixture MpegWriter;

TEST_F(MpegWriter, TheOutsideMpegWriterReplacesAnOldFileAndTheMediaWriterLeavesIt) {
    CTestClassRegistration registration(kDornelMpegWriter, [] { return new CSlotFilter(Slots()); });
    std::string path = ChainTestKit::TempFolder() + "qv outside writer.mpg";
    ChainTestKit::WriteFile(path, "old contents");
    CMediaFileWriter plain(&mGraph, "Plain");
    plain.SetFilePath(path.c_str());
    plain.Create();
    EXPECT_TRUE(ChainTestKit::FileExists(path));
    CDornelMpegWriter writer(&mGraph, "MPEG");
    writer.SetFilePath(path.c_str());
    ASSERT_TRUE(writer.Create());
    // Nothing has been written yet, so the old file must have gone during Create.
    EXPECT_FALSE(ChainTestKit::FileExists(path));
    EXPECT_NE(nullptr, writer.GetVideoInPin());
    EXPECT_NE(nullptr, writer.GetAudioInPin());
}

typedef WriterFixture MovieWriters;

TEST_F(MovieWriters, WithoutTheMovieServicesNoWriterMakesAFilter) {
    StQuickTime::sInitialized = 0;
    std::vector<std::unique_ptr<CMediaFileWriter>> writers;
    writers.emplace_back(new CQuickTime3gpExportWriter(&mGraph, "3GP"));
    writers.emplace_back(new CQuickTimeDvExportWriter(&mGraph, "DV"));
    writers.emplace_back(new CQuickTimeMp4ExportWriter(&mGraph, "MP4"));
    writers.emplace_back(new CQuickTimeFileWriter(&mGraph, "MOV"));
    writers.emplace_back(new CQuickTimeMovieExportWriter(&mGraph, "Movie"));
    writers.emplace_back(new CQuickTimeAifExportWriter(&mGraph, "AIF"));
    writers.emplace_back(new CQuickTimeFlcExportWriter(&mGraph, "FLC"));
    writers.emplace_back(new CRealFileWriter(&mGraph, "Real"));
    for (auto& writer : writers) {
        writer->SetFilePath("Z:\\tmp\\never written");
        EXPECT_FALSE(writer->Create()) << writer->GetName();
        EXPECT_EQ(nullptr, writer->GetFilter());
    }
    EXPECT_EQ(0, FilterCount(mGraph));
    // Index 5 is the AIF writer, which offers only a sound pin, and index 6 the FLC writer, which
    // offers only a picture pin. The pin objects are there although Create failed.
    EXPECT_EQ(nullptr, writers[5]->GetVideoInPin());
    EXPECT_NE(nullptr, writers[5]->GetAudioInPin());
    EXPECT_NE(nullptr, writers[6]->GetVideoInPin());
    EXPECT_EQ(nullptr, writers[6]->GetAudioInPin());
}

TEST_F(MovieWriters, TheExportWritersNeedARecentVersionAndPushTheirRatesThroughTheOptionalInterfaces) {
    StQuickTime::sInitialized = 1;
    CSlotRecorder rates, settings;
    TSlots slots = Slots();
    slots[kExportRates] = &rates;
    slots[kExportSettings2] = &settings;
    CTestClassRegistration registration(kMp4Export, [slots] { return new CSlotFilter(slots); });
    {
        // 0x06400000 is below the 0x07000000 that succeeds further down. The filter class is
        // already registered here, so an unknown class cannot be the cause of the refusal.
        StQuickTime::sVersion = 0x06400000;
        CQuickTimeMp4ExportWriter old(&mGraph, "MP4");
        EXPECT_FALSE(old.Create());
        EXPECT_EQ(0, FilterCount(mGraph));
    }
    StQuickTime::sVersion = 0x07000000;
    CQuickTimeMp4ExportWriter writer(&mGraph, "MP4");
    writer.mVideoBitRate = 500000;
    writer.mAudioBitRate = 96000;
    writer.SetFilePath("Z:\\tmp\\movie.mp4");
    ASSERT_TRUE(writer.Create());
    // The video rate goes to slot 6 and the audio rate to slot 10, both unchanged, with the
    // writer's own 100 in slot 8 between them. The order counts as well.
    EXPECT_EQ((std::vector<SCall>{{6, 500000}, {8, 100}, {10, 96000}}), rates.mCalls);
    EXPECT_EQ((std::vector<SCall>{{5, TRUE}}), settings.mCalls);
    writer.Release();
    EXPECT_EQ(1u, rates.mRefs);
}

TEST_F(MovieWriters, TheMovieWriterNeedsBothCodecInterfaces) {
    StQuickTime::sInitialized = 1;
    // The class can be created, but its empty map answers no slot interface, so finding the filter
    // alone must not be enough for Create.
    CTestClassRegistration registration(kMovieWriter, [] { return new CSlotFilter(Slots()); });
    CQuickTimeFileWriter writer(&mGraph, "MOV");
    writer.SetFilePath("Z:\\tmp\\movie.mov");
    EXPECT_FALSE(writer.Create());
}

typedef WriterFixture RealWriter;

TEST_F(RealWriter, TheSettingsReachTheirSlotsAndTheTargetAndAudioInterfacesAreRequired) {
    StQuickTime::sInitialized = 1;
    // Declared first because locals are destroyed in reverse order: the last writer is not
    // released by hand, and its filter still points to these recorders when it goes.
    CSlotRecorder target, video, audio;
    TSlots all = Slots();
    all[kRealTarget] = &target;
    all[kRealVideo] = &video;
    all[kRealAudio] = &audio;
    {
        TSlots noAudio = Slots();
        // The video interface is left out along with the audio one. The empty call list below
        // means that the wrapper looks for what it needs before it sets anything on the target.
        noAudio[kRealTarget] = &target;
        CTestClassRegistration registration(kRealWriter, [noAudio] { return new CSlotFilter(noAudio); });
        CRealFileWriter writer(&mGraph, "Real");
        EXPECT_FALSE(writer.Create());
        EXPECT_TRUE(target.mCalls.empty());
    }
    CTestClassRegistration registration(kRealWriter, [all] { return new CSlotFilter(all); });
    CRealFileWriter writer(&mGraph, "Real");
    writer.mVideoMode = 2;
    writer.mKeyFrameInterval = 30;
    writer.mAudioMode = 1;
    ASSERT_TRUE(writer.Create());
    ASSERT_EQ(2u, target.mCalls.size());
    EXPECT_EQ(1, target.mCalls[0].slot);
    EXPECT_EQ((SCall{3, 0}), target.mCalls[1]);
    // Slot 3 gets mVideoMode (2) and slot 5 mKeyFrameInterval (30). The 1 in slot 1 and the 4 in
    // slot 7 come from the writer, not from this test.
    EXPECT_EQ((std::vector<SCall>{{3, 2}, {1, 1}, {5, 30}, {7, 4}}), video.mCalls);
    EXPECT_EQ((std::vector<SCall>{{3, 1}, {1, 1}}), audio.mCalls);
}

typedef WriterFixture WmWriters;

TEST_F(WmWriters, WithoutThePlatformAsfWriterTheCreationFailsAndExplainsTheRuntime) {
    CWmCodecFileWriter2 writer(&mGraph, "WM ASF Writer");
    writer.SetFilePath("Z:\\tmp\\never.wmv");
    EXPECT_FALSE(writer.Create());
    EXPECT_EQ(0, FilterCount(mGraph));
    // The literals join into one string and the comparison is exact, so a change of wording,
    // spacing or line break in the prompt has to be made here too.
    EXPECT_EQ(
        CString("Failed to create WM ASF Writer component.\nThis is usually caused by absent or outdated "
                "Windows Media Format installation.Would you like to install the Windows Media Format 9 "
                "runtime?"),
        writer.GetPromptText());
}

TEST_F(WmWriters, WhatEachWriterDoesBeforeConnectingWithoutAProfileOrCodecs) {
    // No Create call comes first, so these results do not depend on a filter. Without a codec name
    // there is nothing to configure and the call succeeds; naming one makes the profile manager
    // necessary.
    CWmCodecFileWriter2 codecs(&mGraph, "WM");
    EXPECT_TRUE(codecs.ConfigureBeforeConnect());
    codecs.mVideoCodecName = "Windows Media Video 9";
    EXPECT_FALSE(codecs.ConfigureBeforeConnect()) << "no profile manager here";
    CWmProfileFileWriter2 profile(&mGraph, "WM");
    EXPECT_TRUE(profile.ConfigureBeforeConnect());
    // Left unset, the name asks for nothing and the call passes; once set, it must be found.
    profile.mProfileName = "No such profile";
    EXPECT_FALSE(profile.ConfigureBeforeConnect());
    CWmProfileResizingFileWriter2 resizing(&mGraph, "WM");
    EXPECT_FALSE(resizing.ConfigureBeforeConnect());
    // Zero is not taken over as a rate; the member reads 320000 afterwards.
    codecs.SetVideoBitRate(0);
    EXPECT_EQ(320000, codecs.mVideoBitRate);
}

// The modes are single values, not flags to be combined: 3 is unknown although 1 and 2 are both
// known. 2 and 16 share one set of attributes, as do 4 and 32, and 8 and 64. Mode 2 is known and
// yet has enabled off, so the return value and enabled must not be confused.
TEST(WmVbrModes, EachModeGivesItsAttributesAndOthersNone) {
    struct SCase {
        int mode;
        bool any, enabled;
        DWORD passes;
        bool quality, peak, onStream;
    } cases[] = {{1, true, true, 1, true, false, false},   {2, true, false, 1, false, false, true},
                 {16, true, false, 1, false, false, true}, {4, true, true, 2, false, false, false},
                 {32, true, true, 2, false, false, false}, {8, true, true, 2, false, true, false},
                 {64, true, true, 2, false, true, false},  {3, false, false, 1, false, false, false},
                 {0, false, false, 1, false, false, false}};
    for (const SCase& c : cases) {
        SWmVbrAttributes a;
        EXPECT_EQ(c.any, GetWmVbrAttributes(c.mode, a)) << c.mode;
        if (!c.any)
            continue;
        EXPECT_EQ(c.enabled, a.enabled) << c.mode;
        EXPECT_EQ(c.passes, a.passes) << c.mode;
        EXPECT_EQ(c.quality, a.quality) << c.mode;
        EXPECT_EQ(c.peak, a.peak) << c.mode;
        EXPECT_EQ(c.onStream, a.bitRateOnStream) << c.mode;
    }
}

namespace {

const GUID kAsfWriter = {0x7C23220E, 0x55BB, 0x11D3, {0x8B, 0x16, 0x00, 0xC0, 0x4F, 0xB6, 0xBD, 0x3D}};

// The platform ASF writer as far as the wrappers use it: it records the
// profile it was configured with (one reference held) and the index mode.
class CAsfTestWriter : public CTestFilter, public IFileSinkFilter, public IOutsideAsfWriter {
public:
    CAsfTestWriter() { AddPin(L"Input", PINDIR_INPUT); }
    ~CAsfTestWriter() {
        if (mProfile)
            mProfile->Release();
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSinkFilter)
            return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
        if (riid == kConfigAsfWriter2)
            return GetInterface(static_cast<IOutsideAsfWriter*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetFileName(LPCOLESTR, const AM_MEDIA_TYPE*) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    // Configuring by id or by GUID is refused, so a wrapper passes only if it hands over a profile
    // object.
    STDMETHODIMP ConfigureFilterUsingProfileId(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileId(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ConfigureFilterUsingProfileGuid(REFGUID) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentProfileGuid(GUID*) override { return E_NOTIMPL; }
    // Keeps the profile, then reads back from it what the test compares: the number of streams and
    // the width of the picture. With several video streams, the last one read would count.
    STDMETHODIMP ConfigureFilterUsingProfile(IWMProfile* profile) override {
        if (mProfile)
            mProfile->Release();
        mProfile = profile;
        profile->AddRef();
        DWORD count = 0;
        profile->GetStreamCount(&count);
        sStreams = int(count);
        IWMStreamConfig* stream = nullptr;
        // Cleared first, so that a profile without a readable video stream gives 0 and not the
        // width of an earlier profile.
        sWidth = 0;
        for (DWORD i = 0; i < count; ++i) {
            if (FAILED(profile->GetStream(i, &stream)))
                continue;
            GUID type = GUID_NULL;
            stream->GetStreamType(&type);
            IWMMediaProps* props = nullptr;
            DWORD size = 0;
            if (type == MEDIATYPE_Video &&
                SUCCEEDED(stream->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props)))) {
                // The first call, with no buffer, only asks for the size. The media type and its
                // format block vary in length, so the buffer is made to fit and the second call
                // fills it.
                props->GetMediaType(nullptr, &size);
                std::vector<BYTE> bytes(size);
                WM_MEDIA_TYPE* mt = reinterpret_cast<WM_MEDIA_TYPE*>(bytes.data());
                // The checks run left to right, because a size of 0 leaves bytes empty and mt
                // unusable. The format block is read as a VIDEOINFOHEADER, so the video stream has
                // to carry that layout.
                if (size && SUCCEEDED(props->GetMediaType(mt, &size)) && mt->pbFormat)
                    sWidth = reinterpret_cast<VIDEOINFOHEADER*>(mt->pbFormat)->bmiHeader.biWidth;
                props->Release();
            }
            stream->Release();
        }
        return S_OK;
    }
    STDMETHODIMP GetCurrentProfile(IWMProfile**) override { return E_NOTIMPL; }
    STDMETHODIMP SetIndexMode(BOOL index) override {
        sIndexed = index != FALSE;
        return S_OK;
    }
    STDMETHODIMP GetIndexMode(BOOL*) override { return E_NOTIMPL; }

    IWMProfile* mProfile = nullptr;
    // Static because the filter is made inside the class registration and the test never holds it.
    // The values outlast the filter.
    static int sStreams;
    static LONG sWidth;
    static bool sIndexed;
};
int CAsfTestWriter::sStreams = 0;
LONG CAsfTestWriter::sWidth = 0;
bool CAsfTestWriter::sIndexed = false;

} // namespace

TEST_F(WmWriters, AListedProfileConfiguresTheWriterWholeWithoutAudioOrResizedAndIndexed) {
    FakeWmRuntime runtime;
    CWmProfilesInfo info;
    // Creating info publishes it in sInfo. The writers are not handed info itself; they get only a
    // profile name to look up.
    ASSERT_EQ(&info, CWmProfilesInfo::sInfo);
    info.AddSetting(8, new CWmProfile2(runtime.manager, runtime.MakeProfile("Broadband", 320, 240, true)));
    CTestClassRegistration registration(kAsfWriter, [] { return new CAsfTestWriter(); });
    // The listed profile has 320 by 240 video and sound, so 2 streams. Sound off leaves 1, and
    // resizing to 160 by 120 changes the width to 160 without touching the stream count.
    struct SCase {
        bool resizing;
        bool audio;
        int streams;
        LONG width;
    } cases[] = {{false, true, 2, 320}, {false, false, 1, 320}, {true, true, 2, 160}, {true, false, 1, 160}};
    for (const SCase& c : cases) {
        std::unique_ptr<CWmProfileFileWriter2> writer;
        if (c.resizing) {
            auto* resizing = new CWmProfileResizingFileWriter2(&mGraph, "WM ASF Writer");
            resizing->mResizeWidth = 160;
            resizing->mResizeHeight = 120;
            writer.reset(resizing);
        } else {
            writer.reset(new CWmProfileFileWriter2(&mGraph, "WM ASF Writer"));
        }
        writer->mProfileName = "Broadband";
        writer->SetAudioOn(c.audio);
        writer->SetFilePath("Z:\\tmp\\listed.wmv");
        // The filter has to exist before ConfigureBeforeConnect, because the profile is handed to
        // it there.
        ASSERT_TRUE(writer->Create());
        // Cleared after Create, so the values below can come only from ConfigureBeforeConnect.
        // sWidth needs no clearing: each configuration zeroes it, and one that did not happen
        // shows up as 0 streams.
        CAsfTestWriter::sIndexed = false;
        CAsfTestWriter::sStreams = 0;
        EXPECT_TRUE(writer->ConfigureBeforeConnect()) << c.resizing << c.audio;
        EXPECT_EQ(c.streams, CAsfTestWriter::sStreams) << c.resizing << c.audio;
        EXPECT_EQ(c.width, CAsfTestWriter::sWidth) << c.resizing << c.audio;
        EXPECT_TRUE(CAsfTestWriter::sIndexed);
        writer->Release();
    }
    EXPECT_EQ(0, FilterCount(mGraph));
    EXPECT_FALSE(runtime.OverReleased());
}
