/*
 * Checks that the filter wrappers create the right DirectShow filter, hand it their settings and
 * take it out of the graph again. A fixture test gets a graph of its own from GraphFixture, sets
 * up a wrapper, calls Create, and reads settings back from the filter's own interfaces rather than
 * from the wrapper. Where a real filter is not needed, CTestClassRegistration puts a test filter
 * behind a class id, and the wrapper creates it by that id. The wrappers are locals of the test
 * body, so they are gone before TearDown releases the graph they were given.
 */
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/CCompressorFilters.h"
#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/chains/CScalerFilter.h"
#include "graphengine/chains/CSnapshotFilter.h"
#include "graphengine/chains/CTimeFilters.h"
#include "graphengine/chains/tests/ChainTestKit.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/C3dMixerFilter.h"
#include "graphengine/system/CDirectShowSystem2.h"

#include <uuids.h>

#include <string>

using ChainTestKit::FilterCount;
using ChainTestKit::FilterNames;

namespace {

// These types feed the pin sorting test, where the subtype under kDvdPack decides which list a pin
// lands in: kMpeg2Video goes to video and kDolbyAc3 to audio.
const GUID kDvdPack = {0xED0B916A, 0x044D, 0x11D1, {0xAA, 0x78, 0x00, 0xC0, 0x4F, 0xC3, 0x1D, 0x60}};
const GUID kSubtitle = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
const GUID kMpeg2Video = {0xE06D8026, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kDolbyAc3 = {0xE06D802C, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

CMediaType TypeOf(const GUID& major, const GUID& subtype) {
    CMediaType type;
    type.SetType(&major);
    type.SetSubtype(&subtype);
    return type;
}

class GraphFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mGraph.Create()); }
    void TearDown() override { mGraph.Release(); }
    CDirectShowGraph mGraph;
};

// Reads back what a wrapper handed the filter.
template <typename T> T* Query(IBaseFilter* filter, REFIID iid) {
    // QueryInterface adds a reference, so a non-null result has to be released by the test.
    T* p = nullptr;
    return filter && SUCCEEDED(filter->QueryInterface(iid, reinterpret_cast<void**>(&p))) ? p : nullptr;
}

} // namespace

// googletest names a suite after this identifier, so the typedefs let one fixture serve several
// suites with names of their own.
typedef GraphFixture ScalerWrapper;

TEST_F(ScalerWrapper, TheCropEdgesChooseTheScalerOrTheConverter) {
    // The four values are edges, not amounts to cut off. Both the right and the bottom edge must
    // be set to get the video scaler: 8,320,8,0 has no bottom and 8,0,8,240 has no right, so
    // either one gets the color converter.
    struct Row {
        unsigned short left, right, top, bottom;
        const GUID* id;
    } rows[] = {
        {0, 0, 0, 0, &CLSID_SelvaneColorConverter},   {8, 0, 8, 0, &CLSID_SelvaneColorConverter},
        {8, 320, 8, 0, &CLSID_SelvaneColorConverter}, {8, 0, 8, 240, &CLSID_SelvaneColorConverter},
        {8, 320, 8, 240, &CLSID_SelvaneVideoScaler},
    };
    for (const Row& row : rows) {
        CScalerFilter scaler(&mGraph, "Scaler");
        scaler.SetCrop(row.left, row.right, row.top, row.bottom);
        ASSERT_TRUE(scaler.Create()) << row.right << "x" << row.bottom;
        CLSID created = GUID_NULL;
        scaler.GetFilter()->GetClassID(&created);
        EXPECT_TRUE(created == *row.id)
            << row.left << "," << row.right << "," << row.top << "," << row.bottom;
        // A single filter under the wrapper's name shows that the choice adds no second one, and
        // the zero count after Release shows that the next row starts from an empty graph.
        EXPECT_EQ(std::vector<std::string>{"Scaler"}, FilterNames(mGraph));
        scaler.Release();
        EXPECT_EQ(0, FilterCount(mGraph));
    }
}

TEST_F(ScalerWrapper, SizeAndAspectReachTheConverterOnlyWhereTheyAreNotAutomatic) {
    // An aspect of 0.0 stands for automatic. The second row has a fixed size but no input aspect,
    // so the input aspect is expected to be automatic and the output aspect, 4:3, is not; the
    // third row leaves size and both aspects to the filter.
    struct Row {
        bool automatic;
        double inAspect, outAspect;
        bool expectAutoIn, expectAutoOut;
        unsigned short expectWidth;
    } rows[] = {
        {false, 16.0 / 9.0, 4.0 / 3.0, false, false, 352},
        {false, 0.0, 4.0 / 3.0, true, false, 352},
        {true, 0.0, 0.0, true, true, 0},
    };
    for (const Row& row : rows) {
        CScalerFilter scaler(&mGraph, "Color Converter");
        scaler.SetAutomaticSize(row.automatic);
        scaler.SetOutputWidth(352);
        scaler.SetOutputHeight(288);
        scaler.SetInputAspect(row.inAspect);
        scaler.SetOutputAspect(row.outAspect);
        scaler.SetVideoScaling(kVideoScalingLetterBox);
        scaler.SetOutputColor(kColorI420);
        ASSERT_TRUE(scaler.Create());
        IVideoScaling* scaling = Query<IVideoScaling>(scaler.GetFilter(), IID_IVideoScaling);
        IVideoOutputColor* color = Query<IVideoOutputColor>(scaler.GetFilter(), IID_IVideoOutputColor);
        ASSERT_TRUE(scaling && color);
        bool automatic = false, autoIn = false, autoOut = false;
        unsigned short width = 0;
        int fit = -1, format = -1;
        scaling->GetAutomaticSize(&automatic);
        scaling->GetAutomaticInputAspect(&autoIn);
        scaling->GetAutomaticOutputAspect(&autoOut);
        scaling->GetOutputWidth(&width);
        scaling->GetFitMode(&fit);
        color->GetOutputColor(&format);
        EXPECT_EQ(row.automatic, automatic);
        EXPECT_EQ(row.expectAutoIn, autoIn);
        EXPECT_EQ(row.expectAutoOut, autoOut);
        if (!row.automatic) {
            EXPECT_EQ(row.expectWidth, width);
        }
        EXPECT_EQ(2, fit);
        EXPECT_EQ(int(kColorI420), format);
        scaling->Release();
        color->Release();
    }
}

TEST_F(ScalerWrapper, TheVideoScalerGetsTheCropAsItsInputAreaAndTheSizeAsTargetEvenWhenAutomatic) {
    CScalerFilter scaler(&mGraph, "Scaler");
    // The arguments are left, right, top and bottom, and the filter is expected to hold an origin
    // and a size instead: x 16 and width 336 - 16 = 320, y 8 and height 248 - 8 = 240. The output
    // size set below is also 320 by 240, so input area and target agree.
    scaler.SetCrop(16, 336, 8, 248);
    scaler.SetOutputWidth(320);
    scaler.SetOutputHeight(240);
    ASSERT_TRUE(scaler.Create());
    IVideoSpecify* specify = Query<IVideoSpecify>(scaler.GetFilter(), IID_IVideoSpecify);
    ASSERT_TRUE(specify);
    unsigned short x = 0, y = 0, w = 0, h = 0, tw = 0, th = 0, ow = 0;
    specify->GetInputX(&x);
    specify->GetInputY(&y);
    specify->GetInputWidth(&w);
    specify->GetInputHeight(&h);
    specify->GetTargetWidth(&tw);
    specify->GetTargetHeight(&th);
    specify->GetOutputWidth(&ow);
    EXPECT_EQ(16, x);
    EXPECT_EQ(8, y);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);
    EXPECT_EQ(320, tw);
    EXPECT_EQ(240, th);
    EXPECT_EQ(320, ow);
    specify->Release();
}

typedef GraphFixture ProcessingWrappers;

TEST_F(ProcessingWrappers, EachMakesItsOwnFilterUnderItsNameAndReleasesIt) {
    CPulseRegulator regulator(&mGraph, "Pulse Regulator");
    CRechannelerFilter rechanneler(&mGraph, "Audio Rechanneler");
    CResamplerFilter resampler(&mGraph, "Audio Resampler");
    CSnapshotFilter snapshot(&mGraph, "Snap Shot");
    CTimeCleaner cleaner(&mGraph, "Time Cleaner");
    CTimeDropper dropper(&mGraph, "Time Dropper");
    CTimeShifter shifter(&mGraph, "Time Shifter");
    // All seven filters stay in the graph together, so the count after the first loop is 7, and
    // each wrapper must find its own pins and later drop its own filter.
    struct Row {
        CInOutFilter* wrapper;
        const GUID* id;
        const char* in;
        const char* out;
    } rows[] = {
        {&regulator, &CLSID_SelvanePulseRegulator, "Video In", "Video Out"},
        {&rechanneler, &CLSID_SelvaneAudioChannelDownSampler, "Audio In", "Audio Out"},
        {&resampler, &CLSID_SelvaneAudioResampler, "Audio In", "Audio Out"},
        {&snapshot, &CLSID_SelvaneSnapShoot, "Input", "Output"},
        {&cleaner, &CLSID_SelvaneTimeCleaner, "Input", "Output"},
        {&dropper, &CLSID_SelvaneTimeDropper, "Input", "Output"},
        {&shifter, &CLSID_SelvaneTimeShifter, "Input", "Output"},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(row.wrapper->Create()) << row.wrapper->GetName();
        // A failed creation is already reported above; skipping the null filter lets the remaining
        // wrappers still be checked.
        if (!row.wrapper->GetFilter())
            continue;
        CLSID created = GUID_NULL;
        row.wrapper->GetFilter()->GetClassID(&created);
        EXPECT_TRUE(created == *row.id) << row.wrapper->GetName();
        EXPECT_STREQ(row.in, row.wrapper->GetInPin()->GetTag());
        EXPECT_STREQ(row.out, row.wrapper->GetOutPin()->GetTag());
        EXPECT_TRUE(row.wrapper->GetInPin()->GetPin() != nullptr) << row.wrapper->GetName();
    }
    EXPECT_EQ(7, FilterCount(mGraph));
    for (const Row& row : rows) {
        IBaseFilter* filter = row.wrapper->GetFilter();
        if (!filter)
            continue;
        // The extra reference keeps the filter alive through the wrapper's Release, so that its
        // count can still be read.
        filter->AddRef();
        row.wrapper->Release();
        // Pins, interfaces and the graph let go: only this test's reference is left.
        EXPECT_EQ(0u, ChainTestKit::OtherReferences(filter)) << row.wrapper->GetName();
        filter->Release();
    }
    EXPECT_EQ(0, FilterCount(mGraph));
}

TEST_F(ProcessingWrappers, ASecondCreateOfThePulseRegulatorPushesItsSettingsAgain) {
    CPulseRegulator regulator(&mGraph, "Pulse Regulator");
    regulator.SetFrameRate(25.0);
    ASSERT_TRUE(regulator.Create());
    // The interface is held across the second Create. Reading the new rate through the same
    // pointer shows that the filter was kept and not replaced, as does the final count of 1.
    IPulseRegulator* pulse = Query<IPulseRegulator>(regulator.GetFilter(), IID_IPulseRegulator);
    ASSERT_TRUE(pulse);
    double rate = 0;
    pulse->GetFrameRate(&rate);
    EXPECT_DOUBLE_EQ(25.0, rate);
    regulator.SetFrameRate(30000.0 / 1001.0);
    EXPECT_TRUE(regulator.Create());
    pulse->GetFrameRate(&rate);
    EXPECT_DOUBLE_EQ(30000.0 / 1001.0, rate);
    pulse->Release();
    EXPECT_EQ(1, FilterCount(mGraph));
}

TEST_F(ProcessingWrappers, AMissingFilterFailsAndLeavesNothingInTheGraph) {
    // The audio indicator is not served on these machines.
    CAudioIndicatorFilter indicator(&mGraph, "Indicator");
    EXPECT_FALSE(indicator.Create());
    EXPECT_EQ(nullptr, indicator.GetFilter());
    EXPECT_EQ(0, FilterCount(mGraph));
    CDoubleBuffer buffer(&mGraph, "Double Buffer");
    EXPECT_TRUE(buffer.Create());
    EXPECT_EQ(1, FilterCount(mGraph));
}

// Case and a leading dot do not matter, and an empty or null extension gives the same value as
// bmp, 1000.
TEST(SnapshotImageType, TheInteractiveChoiceOfExtensionGivesTheImageType) {
    struct Row {
        const char* extension;
        int type;
    } rows[] = {{"jpg", 1002}, {".JPG", 1002}, {"jpeg", 1002}, {"gif", 1001},
                {"bmp", 1000}, {"", 1000},     {nullptr, 1000}};
    for (const Row& row : rows)
        EXPECT_EQ(row.type, CSnapshotFilter::ImageTypeOfExtension(row.extension))
            << (row.extension ? row.extension : "null");
}

typedef GraphFixture SnapshotWrapper;

TEST_F(SnapshotWrapper, FileNamesOverTheLimitAreRefusedAndNamesTheFilterCannotHoldFailTheCreation) {
    CSnapshotFilter snapshot(&mGraph, "Snap Shot");
    ASSERT_TRUE(snapshot.SetFileName("Z:\\tmp\\thumb.jpg"));
    // 262 characters are refused and the earlier name stays, which the checks on the filter
    // further down rely on.
    EXPECT_FALSE(snapshot.SetFileName(std::string(262, 'a').c_str()));
    EXPECT_STREQ("Z:\\tmp\\thumb.jpg", snapshot.GetFileName());
    snapshot.SetCaptureMode(2);
    snapshot.SetCapturePosition(1.5);
    snapshot.SetWidth(160);
    ASSERT_TRUE(snapshot.Create());
    ISnapShoot* snap = Query<ISnapShoot>(snapshot.GetFilter(), IID_ISnapShoot);
    ASSERT_TRUE(snap);
    int mode = 0, type = 0;
    double position = 0;
    unsigned short width = 0;
    char name[MAX_PATH] = "";
    snap->GetCaptureMode(&mode);
    snap->GetImageType(&type);
    snap->GetCapturePosition(&position);
    snap->GetWidth(&width);
    snap->GetFileName(name);
    EXPECT_EQ(2, mode);
    // The test sets no image type; 1002 is the value for jpg and can only follow from the
    // extension of the file name.
    EXPECT_EQ(1002, type);
    EXPECT_DOUBLE_EQ(1.5, position);
    EXPECT_EQ(160, width);
    EXPECT_STREQ("Z:\\tmp\\thumb.jpg", name);
    snap->Release();
    snapshot.Release();

    // 261 characters pass the wrapper but not the filter's field.
    ASSERT_TRUE(snapshot.SetFileName(std::string(261, 'a').c_str()));
    // The filter's refusal of the name has to surface as a failed Create, and after the Release
    // the graph must be empty, so a failed setting leaves no filter behind.
    EXPECT_FALSE(snapshot.Create());
    snapshot.Release();
    EXPECT_EQ(0, FilterCount(mGraph));
}

typedef GraphFixture MultiOutputWrapper;

TEST_F(MultiOutputWrapper, OutputPinsAreSortedByWhatTheyCarryOncePerCreation) {
    const GUID id = TestClassId(41);
    // The input pin offers video as well, but only output pins may be counted, so two video pins
    // are expected below and not three. The registration has to outlive both calls of Create.
    CTestClassRegistration registration(id, [] {
        CTestFilter* filter = new CTestFilter();
        filter->AddPin(L"in", PINDIR_INPUT)->Offer(TypeOf(MEDIATYPE_Video, GUID_NULL));
        filter->AddPin(L"a1", PINDIR_OUTPUT)->Offer(TypeOf(MEDIATYPE_Audio, MEDIASUBTYPE_PCM));
        filter->AddPin(L"v1", PINDIR_OUTPUT)->Offer(TypeOf(MEDIATYPE_Video, MEDIASUBTYPE_RGB24));
        filter->AddPin(L"dvdv", PINDIR_OUTPUT)->Offer(TypeOf(kDvdPack, kMpeg2Video));
        filter->AddPin(L"dvda", PINDIR_OUTPUT)->Offer(TypeOf(kDvdPack, kDolbyAc3));
        filter->AddPin(L"dvds", PINDIR_OUTPUT)->Offer(TypeOf(kDvdPack, kDvdSubpicture));
        filter->AddPin(L"sub", PINDIR_OUTPUT)->Offer(TypeOf(kSubtitle, GUID_NULL));
        filter->AddPin(L"other", PINDIR_OUTPUT)->Offer(TypeOf(MEDIATYPE_Stream, GUID_NULL));
        filter->AddPin(L"a2", PINDIR_OUTPUT)->Offer(TypeOf(MEDIATYPE_Audio, MEDIASUBTYPE_PCM));
        return filter;
    });
    CSplitterFilter splitter(&mGraph, "Splitter");
    splitter.SetId(id, false, false, false);
    EXPECT_EQ(0, splitter.GetVideoPinCount());
    ASSERT_TRUE(splitter.Create());
    // The video pins are v1 and dvdv, the audio pins a1, dvda and a2: a pin under kDvdPack goes by
    // its subtype.
    EXPECT_EQ(2, splitter.GetVideoPinCount());
    EXPECT_EQ(3, splitter.GetAudioPinCount());
    EXPECT_EQ(1, splitter.GetSubtitlePinCount());
    EXPECT_EQ(1, splitter.GetStreamPinCount());
    EXPECT_TRUE(splitter.HasAudioOrVideo());
    EXPECT_STREQ("Video Output", splitter.GetVideoPin(1)->GetTag());
    EXPECT_STREQ("Audio Output", splitter.GetAudioPin(2)->GetTag());
    EXPECT_STREQ("Subtitle Output", splitter.GetSubtitlePin(0)->GetTag());
    EXPECT_STREQ("Stream Output", splitter.GetStreamPin(0)->GetTag());
    // An index past the end, here 3 with three pins, or below zero gives null.
    EXPECT_EQ(nullptr, splitter.GetAudioPin(3));
    EXPECT_EQ(nullptr, splitter.GetVideoPin(-1));

    // Enumeration order within each list.
    auto pinName = [](CFilterPin* pin) {
        PIN_INFO info;
        pin->GetPin()->QueryPinInfo(&info);
        // QueryPinInfo adds a reference to the filter; if kept, it would hold the filter after the
        // wrapper's Release.
        info.pFilter->Release();
        char text[64];
        WideCharToMultiByte(CP_ACP, 0, info.achName, -1, text, sizeof text, nullptr, nullptr);
        return std::string(text);
    };
    EXPECT_EQ("v1", pinName(splitter.GetVideoPin(0)));
    EXPECT_EQ("dvdv", pinName(splitter.GetVideoPin(1)));
    // Plain and kDvdPack pins share one list in the order they were added to the filter, so dvda
    // stands between a1 and a2.
    EXPECT_EQ("a1", pinName(splitter.GetAudioPin(0)));
    EXPECT_EQ("dvda", pinName(splitter.GetAudioPin(1)));
    EXPECT_EQ("a2", pinName(splitter.GetAudioPin(2)));

    // The search runs once per creation: the same pin objects are answered.
    CFilterPin* first = splitter.GetVideoPin(0);
    EXPECT_EQ(first, splitter.GetVideoPin(0));
    splitter.Release();
    EXPECT_EQ(0, FilterCount(mGraph));
    // A new creation searches again. Three audio pins, not six, show that the lists do not carry
    // over from the released filter.
    ASSERT_TRUE(splitter.Create());
    EXPECT_EQ(3, splitter.GetAudioPinCount());
    EXPECT_EQ("Splitter", FilterNames(mGraph).at(0));
}

// A multiplexer that records the interleaving it is given.
class CInterleavingMux : public CTestFilter, public IConfigInterleaving {
public:
    CInterleavingMux() { AddPin(L"Output", PINDIR_OUTPUT); }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // The base class does not know this interface, so it is answered here and other requests
        // are passed on; GetInterface adds the reference for the caller.
        if (riid == IID_IConfigInterleaving)
            return GetInterface(static_cast<IConfigInterleaving*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP put_Mode(InterleavingMode mode) override {
        sMode = mode;
        return S_OK;
    }
    STDMETHODIMP get_Mode(InterleavingMode* mode) override {
        *mode = sMode;
        return S_OK;
    }
    STDMETHODIMP put_Interleaving(const REFERENCE_TIME*, const REFERENCE_TIME*) override { return S_OK; }
    STDMETHODIMP get_Interleaving(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    // Static, because the wrapper creates the filter through its class id and the test never holds
    // the object; the value also outlasts the filter.
    static InterleavingMode sMode;
};
InterleavingMode CInterleavingMux::sMode = INTERLEAVE_CAPTURE;

typedef GraphFixture MuxWrapper;

TEST_F(MuxWrapper, InterleavingIsOffWhileCapturingAndFullOtherwise) {
    const GUID id = TestClassId(42);
    CTestClassRegistration registration(id, [] { return new CInterleavingMux(); });
    for (bool capturing : {true, false}) {
        CDirectShowSystem2::sCapturing = capturing;
        // Reset to a mode that neither case expects, so the check fails if put_Mode is not called.
        CInterleavingMux::sMode = INTERLEAVE_CAPTURE;
        CMuxFilter mux(&mGraph, "Mux");
        mux.SetId(id, false, false, false);
        ASSERT_TRUE(mux.Create());
        EXPECT_EQ(capturing ? INTERLEAVE_NONE : INTERLEAVE_FULL, CInterleavingMux::sMode);
        EXPECT_TRUE(mux.GetOutputPin()->GetPin() != nullptr);
        EXPECT_EQ(nullptr, mux.GetVideoInPin(2));
    }
    // The flag is static and shared by the whole process, so it is left off for the tests that
    // follow.
    CDirectShowSystem2::sCapturing = false;
    // The test calls no Release: the wrapper's destructor at the end of each pass has to take the
    // filter out.
    EXPECT_EQ(0, FilterCount(mGraph));
}

TEST_F(MuxWrapper, AMultiplexerWithoutTheInterleavingInterfaceIsStillCreated) {
    const GUID id = TestClassId(43);
    // This filter has the output pin of CInterleavingMux but not its IConfigInterleaving, so the
    // wrapper must treat that setting as optional.
    CTestClassRegistration registration(id, [] {
        CTestFilter* filter = new CTestFilter();
        filter->AddPin(L"Output", PINDIR_OUTPUT);
        return filter;
    });
    CMuxFilter mux(&mGraph, "Mux");
    mux.SetId(id, false, false, false);
    EXPECT_TRUE(mux.Create());
    EXPECT_EQ(1, FilterCount(mGraph));
}

namespace {

// An encoder wrapper with the identity a codec list would give it.
class CListedVideoEncoder : public CVideoEncoderFilter {
public:
    // Setting mId directly takes the place of finding a codec by name, so Create can reach a
    // registered test filter.
    CListedVideoEncoder(CDirectShowGraph* graph, const GUID& id) : CVideoEncoderFilter(graph, "Encoder") {
        mId = id;
    }
};

// A writer filter that takes any file name.
class CFileSinkTestFilter : public CTestFilter, public IFileSinkFilter {
public:
    CFileSinkTestFilter() { AddPin(L"Input", PINDIR_INPUT); }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IFileSinkFilter)
            return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Accepts the name without creating a file, so this filter itself puts nothing on the disk.
    STDMETHODIMP SetFileName(LPCOLESTR, const AM_MEDIA_TYPE*) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
};

const GUID kImageWriterId = {0x0ED94708, 0xEE06, 0x426B, {0xB7, 0x30, 0x25, 0x69, 0x8E, 0xEF, 0x3C, 0x82}};

} // namespace

typedef GraphFixture EncoderWrapper;

TEST_F(EncoderWrapper, ASecondCreateWithoutReleaseLetsTheFilterGoAndFails) {
    const GUID id = TestClassId(44);
    CTestClassRegistration registration(id, [] {
        CTestFilter* filter = new CTestFilter();
        filter->AddPin(L"In", PINDIR_INPUT);
        filter->AddPin(L"Out", PINDIR_OUTPUT);
        return filter;
    });
    CListedVideoEncoder encoder(&mGraph, id);
    encoder.SetQuality(80);
    ASSERT_TRUE(encoder.Create());
    EXPECT_EQ(std::vector<std::string>{"Encoder"}, FilterNames(mGraph));
    // Unlike the pulse regulator, which keeps its filter, the encoder fails a second Create and
    // drops the filter: the pointer is null and the graph empty. The third Create then starts
    // over, so the calls give true, false, true.
    EXPECT_FALSE(encoder.Create());
    EXPECT_EQ(nullptr, encoder.GetFilter());
    EXPECT_EQ(0, FilterCount(mGraph));
    EXPECT_TRUE(encoder.Create());
    EXPECT_EQ(1, FilterCount(mGraph));
}

TEST_F(EncoderWrapper, WithoutAListedCodecOrACompressorOfThatNameNothingIsCreated) {
    // Neither encoder is given an id, only a name that matches no codec, so Create has nothing to
    // make and must leave the graph empty.
    CAudioEncoderFilter audio(&mGraph, "Encoder");
    audio.SetCodecName("No Such Codec");
    EXPECT_FALSE(audio.Create());
    CVideoEncoderFilter video(&mGraph, "Encoder");
    video.SetCodecName("No Such Codec");
    EXPECT_FALSE(video.Create());
    EXPECT_EQ(0, FilterCount(mGraph));
}

typedef GraphFixture ImageWriter;

TEST_F(ImageWriter, TheImageWriterMakesTheFolderOfItsPathWithItsParentsAndTheFlashWriterDoesNot) {
    CTestClassRegistration registration(kImageWriterId, [] { return new CFileSinkTestFilter(); });
    std::string top = ChainTestKit::TempFolder() + "qv chains pictures";
    // The path goes three levels below the temp folder, so the writer has to make "qv chains
    // pictures", then "deep", then "er".
    std::string folder = top + "\\deep\\er";
    CFlashFileWriter flash(&mGraph, "Flash");
    flash.SetFilePath((top + "\\flash").c_str());
    ASSERT_TRUE(flash.Create());
    EXPECT_FALSE(ChainTestKit::FileExists(top + "\\flash"));
    CImageFileWriter images(&mGraph, "Images");
    images.SetFilePath(folder.c_str());
    ASSERT_TRUE(images.Create());
    EXPECT_TRUE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // GetFileAttributesA returns a value with all bits set for a missing path, so the directory
    // bit alone would also pass without the folder; this check rules that out.
    EXPECT_TRUE(ChainTestKit::FileExists(folder));
    // RemoveDirectoryA removes only empty folders, so the innermost goes first.
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA((top + "\\deep").c_str());
    RemoveDirectoryA(top.c_str());
}

typedef GraphFixture MixerWrapper;

// Settings given before creation reach the new mixer; later ones reach it at once.
TEST_F(MixerWrapper, CreatesOurMixerAndPassesTheAnaglyphSettings) {
    // Later counts are compared with this one, so filters already in the graph do not matter.
    int before = FilterCount(mGraph);
    C3dMixerFilter mixer(&mGraph, "3D Mix");
    mixer.SetAnaglyphColor(kAnaglyphGreyScale);
    mixer.SetAnaglyphFilter(kAnaglyphGreen);
    ASSERT_TRUE(mixer.Create());
    EXPECT_EQ(before + 1, FilterCount(mGraph));
    ASSERT_NE(nullptr, mixer.GetMixer());
    int grey = -1, filter = -1;
    mixer.GetMixer()->GetGreyAnaglyph(&grey);
    mixer.GetMixer()->GetAnaglyphFilter(&filter);
    EXPECT_EQ(kAnaglyphGreyScale, grey);
    EXPECT_EQ(kAnaglyphGreen, filter);
    // Both values differ from the first pair, so a setter that merely stored them for the next
    // Create would fail the checks below.
    mixer.SetAnaglyphColor(kAnaglyphColor);
    mixer.SetAnaglyphFilter(kAnaglyphBlue);
    mixer.GetMixer()->GetGreyAnaglyph(&grey);
    mixer.GetMixer()->GetAnaglyphFilter(&filter);
    EXPECT_EQ(kAnaglyphColor, grey);
    EXPECT_EQ(kAnaglyphBlue, filter);
    // Both inputs and the output are found on the filter by their names.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, mixer.GetPin(i)->GetPin()) << i;
    // Indexes 0 to 2 are the two inputs and the output; 3 is out of range and gives null.
    EXPECT_EQ(nullptr, mixer.GetPin(3));
    mixer.Release();
    EXPECT_EQ(nullptr, mixer.GetMixer());
    EXPECT_EQ(before, FilterCount(mGraph));
}
