#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/tests/MovieClips.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UOutsideInterfaces.h"

#include <evcode.h>
#include <mmreg.h>
#include <ocidl.h>
#include <uuids.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

DWORD FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

void SetTarget(IBaseFilter* exporter, const std::string& target) {
    IFileSinkFilter* sink = Query<IFileSinkFilter>(exporter, IID_IFileSinkFilter);
    sink->SetFileName(Wide(target).c_str(), nullptr);
    sink->Release();
}

HRESULT ConnectTo(CTestGraph& graph, IBaseFilter* from, int out, IBaseFilter* to, int in, bool direct) {
    IPin* o = FindPin(from, PINDIR_OUTPUT, out);
    IPin* i = FindPin(to, PINDIR_INPUT, in);
    HRESULT hr = E_FAIL;
    if (o && i)
        hr = direct ? graph.Graph()->ConnectDirect(o, i, nullptr) : graph.Graph()->Connect(o, i);
    if (o)
        o->Release();
    if (i)
        i->Release();
    return hr;
}

// Both pins of the movie decoder into the DV export filter.
struct DvExport {
    CTestGraph graph;
    IBaseFilter* decoder = CreateFilter(CLSID_SelvaneQuickTimeDecoder);
    IBaseFilter* exporter = CreateFilter(CLSID_SelvaneQtDvExport);
    std::string target;
    int connected = 0;

    DvExport(const char* clip, const char* name) : target(TempFile(name)) {
        DeleteFileA(target.c_str());
        if (!decoder || !exporter)
            return;
        IFileSourceFilter* source = Query<IFileSourceFilter>(decoder, IID_IFileSourceFilter);
        source->Load(Wide(Clip(clip)).c_str(), nullptr);
        source->Release();
        SetTarget(exporter, target);
        graph.Add(decoder, L"Decoder");
        graph.Add(exporter, L"Export");
        for (int i = 0; i < 2; ++i)
            if (SUCCEEDED(ConnectTo(graph, decoder, i, exporter, i, false)))
                ++connected;
    }
    ~DvExport() {
        graph.Stop();
        if (decoder)
            decoder->Release();
        if (exporter)
            exporter->Release();
    }
};

// A pushed picture source and, when asked, a pushed sound source into the
// DV export filter.
struct PushedDvExport {
    CTestGraph graph;
    CTestPushSource* video;
    CTestPushSource* sound;
    IBaseFilter* exporter = CreateFilter(CLSID_SelvaneQtDvExport);
    std::string target;

    static CMediaType SoundType() {
        WAVEFORMATEX wf = {WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
        CMediaType type;
        type.SetType(&MEDIATYPE_Audio);
        type.SetSubtype(&MEDIASUBTYPE_PCM);
        type.SetFormatType(&FORMAT_WaveFormatEx);
        type.SetFormat(reinterpret_cast<BYTE*>(&wf), sizeof(wf));
        return type;
    }
    PushedDvExport(const CMediaType& picture, bool withVideo, bool withSound, const char* name)
        : video(new CTestPushSource(picture)), sound(new CTestPushSource(SoundType(), 19200)),
          target(TempFile(name)) {
        video->AddRef();
        sound->AddRef();
        DeleteFileA(target.c_str());
        if (!exporter)
            return;
        SetTarget(exporter, target);
        graph.Add(exporter, L"Export");
        if (withVideo) {
            graph.Add(video, L"Video");
            ConnectTo(graph, video, 0, exporter, 0, true);
        }
        if (withSound) {
            graph.Add(sound, L"Sound");
            ConnectTo(graph, sound, 0, exporter, 1, true);
        }
    }
    ~PushedDvExport() {
        graph.Stop();
        if (exporter)
            exporter->Release();
        sound->Release();
        video->Release();
    }
};

} // namespace

// Two seconds of pictures and tone become a DV file of the standard nearest
// the clip's rate; the probe that follows this program reads its streams.
TEST(DvExport, WritesThePicturesAndSoundOfTheMovieToADvFile) {
    const struct {
        const char *clip, *copy;
        size_t frameBytes; // a PAL DV frame is 144000 bytes, an NTSC one 120000
        double frames;
    } rows[] = {{"clip.mov", "exported.dv", 144000, 50}, {"ntsc.mov", "exported_ntsc.dv", 120000, 60}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clip);
        DvExport e(row.clip, row.copy);
        ASSERT_TRUE(e.decoder && e.exporter);
        ASSERT_EQ(2, e.connected);
        ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
        EXPECT_TRUE(e.graph.WaitForCompletion(30000));
        e.graph.Stop();
        const DWORD bytes = FileSize(e.target);
        ASSERT_EQ(0u, bytes % row.frameBytes) << bytes;
        EXPECT_NEAR(row.frames, double(bytes / row.frameBytes), 2.0);
        CopyFileA(e.target.c_str(), (std::string(getenv("QV_MOVIE_CLIPS")) + "\\" + row.copy).c_str(), FALSE);
    }
}

// The second run of the same graph writes the whole file again from the
// tracks of that run, not from the ended ones of the first.
TEST(DvExport, ASecondRunWritesTheWholeFileAgain) {
    PushedDvExport e(VideoType(kColorRgb32, 160, 120), true, false, "again.dv");
    ASSERT_NE(nullptr, e.exporter);
    const std::vector<BYTE> frame = SolidFrame(kColorRgb32, 160, 120, 30, 30, 200);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        DeleteFileA(e.target.c_str());
        ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(S_OK,
                      e.video->Deliver(frame.data(), LONG(frame.size()), i * 400000LL, (i + 1) * 400000LL));
        e.video->DeliverEndOfStream();
        EXPECT_TRUE(e.graph.WaitForCompletion(30000));
        e.graph.Stop();
        const DWORD bytes = FileSize(e.target);
        EXPECT_EQ(0u, bytes % 144000) << bytes;
        EXPECT_NEAR(25.0, double(bytes / 144000), 1.0);
    }
}

// The rates go to the pins whatever the interface id they are asked by, in
// the slot order the engine's writer wrapper calls them; the component's
// settings are stored whole.
TEST(DvExport, KeepsItsRatesAndTheComponentSettings) {
    IBaseFilter* f = CreateFilter(CLSID_SelvaneQtDvExport);
    ASSERT_NE(nullptr, f);
    IQuickTimeDvExportSettings* settings = Query<IQuickTimeDvExportSettings>(f, IID_IQuickTimeDvExportRates);
    ASSERT_NE(nullptr, settings);
    LONG video = 0, audio = 0;
    BYTE quality = 0;
    settings->GetVideoBitrate(&video);
    settings->GetVideoQuality(&quality);
    settings->GetAudioBitrate(&audio);
    EXPECT_EQ(256000, video);
    EXPECT_EQ(100, quality);
    EXPECT_EQ(128000, audio);
    // As the writer wrapper sets them: slots 6, 8 and 10.
    IOutsideSlots* slots = Query<IOutsideSlots>(f, IID_IQuickTimeExportSettings);
    ASSERT_NE(nullptr, slots);
    slots->Slot6(1500000, 0);
    slots->Slot8(60, 0);
    slots->Slot10(192000, 0);
    slots->Slot5(TRUE, 0);
    slots->Release();
    settings->GetVideoBitrate(&video);
    settings->GetVideoQuality(&quality);
    settings->GetAudioBitrate(&audio);
    EXPECT_EQ(1500000, video);
    EXPECT_EQ(60, quality);
    EXPECT_EQ(192000, audio);
    settings->Release();

    IQuickTimeDvExportFileType* type = Query<IQuickTimeDvExportFileType>(f, IID_IQuickTimeDvFileType);
    ASSERT_NE(nullptr, type);
    LONG code = 0, length = -1;
    type->GetFileType(&code);
    EXPECT_EQ(LONG('dvc!'), code);
    const BYTE blob[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(S_OK, type->SetSettings(blob, sizeof(blob)));
    type->GetSettings(TRUE, &length);
    EXPECT_EQ(5, length);
    type->GetSettings(FALSE, &length); // no component open: the stored ones
    EXPECT_EQ(5, length);
    EXPECT_EQ(E_INVALIDARG, type->SetSettings(nullptr, 4));
    EXPECT_EQ(S_OK, type->SetSettings(nullptr, 0));
    type->GetSettings(TRUE, &length);
    EXPECT_EQ(0, length);
    type->Release();

    // The AIFF filter's file type and its pins' codec interfaces are not the DV filter's.
    for (const GUID* iid : {&IID_IQuickTimeAifFileType, &IID_IQuickTimeAudioExportCodec,
                            &IID_IQuickTimeVideoExportCodec, &IID_IQuickTimeVideoExportCodec2}) {
        IUnknown* u = Query<IUnknown>(f, *iid);
        EXPECT_EQ(nullptr, u);
        if (u)
            u->Release();
    }
    EXPECT_EQ(0u, f->Release());
}

// The picture input takes 32-bit RGB only, and once connected only the
// colour it was connected with; the sound input takes PCM.
TEST(DvExport, AcceptsThirtyTwoBitPicturesAndPcmSound) {
    IBaseFilter* f = CreateFilter(CLSID_SelvaneQtDvExport);
    ASSERT_NE(nullptr, f);
    IPin* video = FindPin(f, PINDIR_INPUT, 0);
    IPin* audio = FindPin(f, PINDIR_INPUT, 1);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ("Video In", PinName(video));
    EXPECT_EQ("Audio In", PinName(audio));
    const struct {
        int color;
        bool videoInfo2;
        HRESULT want;
    } rows[] = {{kColorRgb32, false, S_OK},     {kColorArgb32, true, S_OK},    {kColorRgb24, false, S_FALSE},
                {kColorRgb565, false, S_FALSE}, {kColorRgb555, true, S_FALSE}, {kColorYuy2, false, S_FALSE}};
    for (const auto& row : rows) {
        CMediaType type = VideoType(row.color, 160, 120, row.videoInfo2);
        EXPECT_EQ(row.want, video->QueryAccept(&type)) << row.color;
    }
    CMediaType pcm = PushedDvExport::SoundType();
    EXPECT_EQ(S_OK, audio->QueryAccept(&pcm));
    reinterpret_cast<WAVEFORMATEX*>(pcm.pbFormat)->wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    EXPECT_EQ(S_FALSE, audio->QueryAccept(&pcm));
    video->Release();
    audio->Release();
    f->Release();

    // Connected with RGB32, ARGB32 is refused.
    PushedDvExport e(VideoType(kColorRgb32, 160, 120), true, false, "accept.dv");
    ASSERT_NE(nullptr, e.exporter);
    IPin* in = FindPin(e.exporter, PINDIR_INPUT, 0);
    CMediaType rgb32 = VideoType(kColorRgb32, 320, 240), argb = VideoType(kColorArgb32, 160, 120);
    EXPECT_EQ(S_OK, in->QueryAccept(&rgb32));
    EXPECT_EQ(S_FALSE, in->QueryAccept(&argb));
    in->Release();
}

// Pushed pictures alone: the frame rate of the type chooses the DV standard
// (the pictures are too small to say), and a bottom-up frame is exported.
TEST(DvExport, TheFrameRateOfThePicturesChoosesTheStandard) {
    const struct {
        REFERENCE_TIME frameTime;
        DWORD frameBytes;
        int frames;
    } rows[] = {{400000, 144000, 25}, {333667, 120000, 30}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frameTime);
        PushedDvExport e(VideoType(kColorRgb32, 160, 120, false, false, row.frameTime), true, false,
                         "pushed.dv");
        ASSERT_NE(nullptr, e.exporter);
        ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
        const std::vector<BYTE> frame = SolidFrame(kColorRgb32, 160, 120, 200, 30, 30);
        for (int i = 0; i < row.frames; ++i)
            ASSERT_EQ(S_OK, e.video->Deliver(frame.data(), LONG(frame.size()), i * row.frameTime,
                                             (i + 1) * row.frameTime));
        e.video->DeliverEndOfStream();
        EXPECT_TRUE(e.graph.WaitForCompletion(30000));
        e.graph.Stop();
        const DWORD bytes = FileSize(e.target);
        EXPECT_EQ(0u, bytes % row.frameBytes) << bytes;
        EXPECT_NEAR(double(row.frames), double(bytes / row.frameBytes), 1.0);
    }
}

// A DV file needs pictures: with the sound input alone the export fails,
// the filter says so to the graph and refuses further sound at once.
TEST(DvExport, SoundAloneFailsCleanly) {
    PushedDvExport e(VideoType(kColorRgb32, 160, 120), false, true, "sound_only.dv");
    ASSERT_NE(nullptr, e.exporter);
    ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
    std::vector<BYTE> block(19200, 0);
    HRESULT last = S_OK;
    const DWORD started = GetTickCount();
    for (int i = 0; i < 20 && last == S_OK; ++i) {
        // 19200 bytes are a tenth of a second.
        last =
            e.sound->Deliver(block.data(), LONG(block.size()), i * 1000000LL / 10, (i + 1) * 1000000LL / 10);
        if (last == S_OK)
            Sleep(50);
    }
    EXPECT_EQ(E_FAIL, last);
    EXPECT_LT(GetTickCount() - started, 5000u);
    IMediaEvent* events = Query<IMediaEvent>(e.graph.Graph(), IID_IMediaEvent);
    ASSERT_NE(nullptr, events);
    bool aborted = false;
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (!aborted && events->GetEvent(&code, &p1, &p2, 2000) == S_OK) {
        aborted = code == EC_ERRORABORT;
        events->FreeEventParams(code, p1, p2);
    }
    EXPECT_TRUE(aborted);
    events->Release();
    e.graph.Stop();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(e.target.c_str()));
}

// A picture that brings a type of its own is taken when it keeps the colour
// the input was connected with, refused otherwise.
TEST(DvExport, APictureWithATypeOfItsOwnKeepsTheColour) {
    PushedDvExport e(VideoType(kColorRgb32, 160, 120), true, false, "retyped.dv");
    ASSERT_NE(nullptr, e.exporter);
    ASSERT_TRUE(SUCCEEDED(e.graph.Run()));
    const std::vector<BYTE> frame = SolidFrame(kColorRgb32, 160, 120, 30, 200, 30);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(S_OK, e.video->Deliver(frame.data(), LONG(frame.size()), i * 400000LL, (i + 1) * 400000LL));
    EXPECT_EQ(S_OK, e.video->DeliverWithType(frame.data(), LONG(frame.size()),
                                             VideoType(kColorRgb32, 160, 120, false, true), 5 * 400000LL));
    EXPECT_NE(S_OK, e.video->DeliverWithType(frame.data(), LONG(frame.size()),
                                             VideoType(kColorArgb32, 160, 120), 6 * 400000LL));
    e.video->DeliverEndOfStream();
    EXPECT_TRUE(e.graph.WaitForCompletion(30000));
    e.graph.Stop();
    EXPECT_EQ(0u, FileSize(e.target) % 144000);
    EXPECT_GE(FileSize(e.target), 5u * 144000);
}

// A picture type whose format block is shorter than its video header is
// refused before anything reads the header.
TEST(DvExport, RefusesAPictureTypeWithAShortFormatBlock) {
    EXPECT_TRUE(RefusesShortPictureFormats(CLSID_SelvaneQtDvExport));
}
