/*
 * Drives the PSP export filter through real graphs and checks how it registers, which types and
 * file names it takes, what it writes and how it fails. A stream test builds an ExportGraph, which
 * names the output file, adds the filter and two push sources and connects them; the test then
 * pushes numbered pictures and tones whose times follow from their index. The file is probed after
 * Stop, since Stop finishes it. A delivery returns before its picture is encoded, so a failure
 * shows in a later delivery, at the end of the stream or as a graph event.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/writers/tests/ShellProbe.h"
#include "contracts/FilterInterfaces.h"
#include "devicefilters/tests/ExportTestKit.h"
#include "devicefilters/tests/MediaProbe.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// In the 100 ns units of REFERENCE_TIME: 33.3667 ms a picture, about 29.97 pictures a second.
const REFERENCE_TIME kNtscFrame = 333667;

// The tag is overwritten after MakeAudioInfo has built the format block, while the subtype stays
// PCM. A type made with WAVE_FORMAT_IEEE_FLOAT thus differs from an accepted one in wFormatTag
// alone, so refusing it takes a look inside the format block.
CMediaType AudioType(DWORD rate, WORD channels, WORD bits, WORD tag = WAVE_FORMAT_PCM) {
    CMediaType type(&MEDIATYPE_Audio);
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    UDirectShowUtils::MakeAudioInfo(&type, rate, char(channels), char(bits));
    reinterpret_cast<WAVEFORMATEX*>(type.pbFormat)->wFormatTag = tag;
    return type;
}

// A 320x240 VIDEOINFOHEADER2 type whose picture is 16:9.
CMediaType WideVideoType() {
    CMediaType type = VideoType(kColorI420, 320, 240, true, false, kNtscFrame);
    VIDEOINFOHEADER2* info = reinterpret_cast<VIDEOINFOHEADER2*>(type.pbFormat);
    info->AvgTimePerFrame = kNtscFrame;
    // The pixels are then not square: (16/9) / (320/240) is 4/3, the sample aspect ratio expected
    // in the written file.
    info->dwPictAspectRatioX = 16;
    info->dwPictAspectRatioY = 9;
    return type;
}

// The raw result is returned because a pin may refuse with S_FALSE, which SUCCEEDED would take for
// a yes; callers compare with S_OK.
HRESULT Accepts(IPin* pin, const CMediaType& type) { return pin->QueryAccept(&type); }

// The export filter fed by a pushed video source and a pushed audio source.
struct ExportGraph {
    CTestGraph graph;
    CTestPushSource* video;
    CTestPushSource* audio;
    IBaseFilter* exporter;
    std::string path;

    // The sizes match one delivery each: 115200 bytes for a 320x240 I420 picture and 9600 for 2400
    // stereo samples of 16 bits.
    ExportGraph(const CMediaType& videoType, const CMediaType& audioType, const char* name)
        : video(new CTestPushSource(videoType, 320 * 240 * 3 / 2)),
          audio(new CTestPushSource(audioType, 9600)), exporter(CreateFilter(CLSID_SelvanePspExport)),
          path(MediaProbe::TempFolder() + name) {
        // The fixture holds references of its own, so both sources stay valid until its
        // destructor, whatever the graph does with its own.
        video->AddRef();
        audio->AddRef();
        // A file left by an earlier run must not pass for the output of this one.
        DeleteFileA(path.c_str());
    }
    // Stopping comes first, so the filter has finished its file before the filters are released
    // and the file is deleted. The graph member itself is destroyed after this body.
    ~ExportGraph() {
        graph.Stop();
        if (exporter)
            exporter->Release();
        video->Release();
        audio->Release();
        DeleteFileA(path.c_str());
    }
    // The chain stops at the first step that fails. A source whose flag is false is still added to
    // the graph but stays unconnected, which is how the audio-only case is made.
    bool Build(bool withVideo = true, bool withAudio = true) {
        IFileSinkFilter* sink = Query<IFileSinkFilter>(exporter, IID_IFileSinkFilter);
        if (!sink || FAILED(sink->SetFileName(Wide(path).data(), nullptr)))
            return false;
        sink->Release();
        return SUCCEEDED(graph.Add(exporter, L"Export")) && SUCCEEDED(graph.Add(video, L"Video")) &&
               SUCCEEDED(graph.Add(audio, L"Audio")) &&
               (!withVideo || SUCCEEDED(ConnectToPin(graph.Graph(), video, exporter, "Video In"))) &&
               (!withAudio || SUCCEEDED(ConnectToPin(graph.Graph(), audio, exporter, "Audio In")));
    }
    // Gives -1 when the filter has no IPassTime, which matches no position the tests expect.
    double PassTime() {
        IPassTime* time = Query<IPassTime>(exporter, IID_IPassTime);
        double seconds = -1;
        if (time) {
            time->GetPassTime(&seconds);
            time->Release();
        }
        return seconds;
    }
    // Picture n covers frame times n to n + 1 without a gap: picture 1 runs from 333667 to 667334.
    // The result is the answer to the delivery, not to the encoding.
    HRESULT Frame(int index) {
        std::vector<BYTE> frame;
        MediaProbe::MakeI420Frame(320, 240, index, frame);
        return video->Deliver(frame.data(), LONG(frame.size()), index * kNtscFrame, (index + 1) * kNtscFrame);
    }
    // 100 ms of stereo tone at 24 kHz.
    HRESULT Tone(int index) {
        // Tone n starts at sample n * 2400, so the wave runs on across deliveries; 2400 samples at
        // 24000 Hz last 1000000 units. The graph must have been built with a 24 kHz stereo type to
        // match.
        std::vector<BYTE> pcm;
        MediaProbe::MakeTone(24000, 2, index * 2400LL, 2400, pcm);
        return audio->Deliver(pcm.data(), LONG(pcm.size()), index * 1000000LL, (index + 1) * 1000000LL);
    }
};

// The default value (or a named one) of a key under HKEY_CLASSES_ROOT.
std::string ClassesValue(const std::string& key, const char* value = nullptr) {
    char buffer[MAX_PATH] = {};
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return std::string();
    // One byte of the zeroed buffer is held back, so the text stays terminated even when the
    // stored value has no terminator. A missing value leaves the buffer empty, which looks the
    // same to the caller as a missing key.
    DWORD bytes = sizeof(buffer) - 1, type = 0;
    RegQueryValueExA(hkey, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(hkey);
    return buffer;
}

} // namespace

TEST(CffPspExportFilter, RegisteredUnderItsNameAsAFilterTheMapperNeverPicks) {
    const std::string id = "{2364A99C-24BF-41A4-ADAA-755A542717DC}";
    EXPECT_EQ("Quillo Video ff PSP Export", ClassesValue("CLSID\\" + id));
    // Compared without case, because two spellings of a Windows path can differ in case and still
    // name the same file.
    EXPECT_EQ(
        0, lstrcmpiA(DeviceModulePath().c_str(), ClassesValue("CLSID\\" + id + "\\InprocServer32").c_str()));
    EXPECT_EQ("Both", ClassesValue("CLSID\\" + id + "\\InprocServer32", "ThreadingModel"));
    // The GUID in the middle is the DirectShow filter category, whose Instance key lists the
    // registered filters.
    EXPECT_EQ("Quillo Video ff PSP Export",
              ClassesValue("CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + id, "FriendlyName"));
}

TEST(CffPspExportFilter, TwoInputPinsWithTheirInterfaces) {
    IBaseFilter* exporter = CreateFilter(CLSID_SelvanePspExport);
    ASSERT_NE(nullptr, exporter);
    IPin* video = FindPin(exporter, PINDIR_INPUT, 0);
    IPin* audio = FindPin(exporter, PINDIR_INPUT, 1);
    ASSERT_NE(nullptr, video);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ("Video In", PinName(video));
    EXPECT_EQ("Audio In", PinName(audio));
    // FindPin gives null past the last pin, so this shows that there are exactly two inputs.
    EXPECT_EQ(nullptr, FindPin(exporter, PINDIR_INPUT, 2));
    EXPECT_EQ(nullptr, FindPin(exporter, PINDIR_OUTPUT));

    IPassTime* time = Query<IPassTime>(exporter, IID_IPassTime);
    IPassTime* audioTime = Query<IPassTime>(audio, IID_IPassTime);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(time, audioTime); // nothing connected: the audio pin answers
    double seconds = -1;
    EXPECT_EQ(S_OK, time->GetPassTime(&seconds));
    EXPECT_EQ(0.0, seconds);
    EXPECT_EQ(nullptr, Query<IStream>(exporter, IID_IStream));
    EXPECT_EQ(nullptr, Query<IStream>(video, IID_IStream));
    IMediaSeeking* seeking = Query<IMediaSeeking>(exporter, IID_IMediaSeeking);
    EXPECT_NE(nullptr, seeking);

    // The four refused audio types for the audio pin each change one thing in the accepted 44100
    // Hz stereo 16-bit row: sample size, channel count, rate or format tag. Each pin is also
    // offered a type that the other accepts.
    struct Case {
        IPin* pin;
        CMediaType type;
        bool accepted;
    } cases[] = {
        {video, VideoType(kColorI420, 320, 240, false, false, kNtscFrame), true},
        {video, VideoType(kColorIyuv, 320, 240, false, false, kNtscFrame), true},
        {video, WideVideoType(), true},
        {video, VideoType(kColorI420, 320, 240, false, false, 0), false}, // no frame rate
        {video, VideoType(kColorRgb24, 320, 240, false, false, kNtscFrame), false},
        {video, VideoType(kColorRgb24, 320, 240, false, true, kNtscFrame), false},
        {video, VideoType(kColorYuy2, 320, 240, false, false, kNtscFrame), false},
        {video, VideoType(kColorYuy2, 320, 240, false, true, kNtscFrame), false},
        {video, AudioType(44100, 2, 16), false},
        {audio, AudioType(44100, 2, 16), true},
        {audio, AudioType(24000, 1, 16), true},
        {audio, AudioType(44100, 2, 8), false},
        {audio, AudioType(44100, 3, 16), false},
        {audio, AudioType(37800, 2, 16), false},
        {audio, AudioType(44100, 2, 16, WAVE_FORMAT_IEEE_FLOAT), false},
        {audio, VideoType(kColorI420, 320, 240, false, false, kNtscFrame), false},
    };
    // The pointer difference prints the index of the row, as several rows would otherwise give the
    // same message.
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, Accepts(c.pin, c.type) == S_OK)
            << (c.pin == video ? "video " : "audio ") << &c - cases;

    // The table holds bare pin pointers without references of its own. Once these are released the
    // exporter's count must reach zero; anything else means that a reference leaked above.
    for (IUnknown* u :
         {static_cast<IUnknown*>(video), static_cast<IUnknown*>(audio), static_cast<IUnknown*>(time),
          static_cast<IUnknown*>(audioTime), static_cast<IUnknown*>(seeking)})
        if (u)
            u->Release();
    EXPECT_EQ(0u, exporter->Release());
}

TEST(CffPspExportFilter, FileNamesThatDoNotFitAreRefused) {
    IBaseFilter* exporter = CreateFilter(CLSID_SelvanePspExport);
    ASSERT_NE(nullptr, exporter);
    IFileSinkFilter* sink = Query<IFileSinkFilter>(exporter, IID_IFileSinkFilter);
    ASSERT_NE(nullptr, sink);
    const std::string name = "C:\\MP_ROOT\\100MNV01\\M4V00001.MP4";
    EXPECT_EQ(S_OK, sink->SetFileName(Wide(name).data(), nullptr));
    LPOLESTR current = nullptr;
    AM_MEDIA_TYPE type;
    // Filled with junk, so that GUID_NULL below can only come from the filter having written it.
    std::memset(&type, 0x55, sizeof(type));
    ASSERT_EQ(S_OK, sink->GetCurFile(&current, &type));
    EXPECT_EQ(0, lstrcmpW(Wide(name).data(), current));
    EXPECT_TRUE(type.majortype == GUID_NULL);
    CoTaskMemFree(current);

    // This path has 303 characters, more than the 260 of MAX_PATH.
    EXPECT_NE(S_OK, sink->SetFileName(Wide("C:\\" + std::string(300, 'x')).data(), nullptr));
    // The call succeeds but the name is empty: a refused name also drops the one set before it, so
    // M4V00001.MP4 is not kept as the target.
    ASSERT_EQ(S_OK, sink->GetCurFile(&current, nullptr));
    EXPECT_EQ(0, lstrlenW(current)); // not cut to the name of another file
    CoTaskMemFree(current);
    // 3 + 255 characters and the terminator make 259, which still fits in MAX_PATH.
    EXPECT_EQ(S_OK, sink->SetFileName(Wide("C:\\" + std::string(255, 'x')).data(), nullptr));
    sink->Release();
    exporter->Release();
}

// Samples that come while the graph is paused are written; the filter
// completes once both inputs have ended, and Stop finishes the file.
TEST(CffPspExportFilter, WritesBothStreamsAndCompletesWhenBothHaveEnded) {
    ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv export both.mp4");
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Pause());
    ASSERT_EQ(S_OK, g.Frame(0));
    ASSERT_EQ(S_OK, g.Tone(0));
    ASSERT_EQ(S_OK, g.graph.Run());
    // One tone for three pictures: tones 1 to 29 go with pictures 3 to 87. With tone 0 that makes
    // 3.0 s of sound beside 90 pictures lasting 3.003 s.
    for (int i = 1, a = 1; i < 90; ++i) {
        ASSERT_EQ(S_OK, g.Frame(i)) << i;
        if (i % 3 == 0) {
            ASSERT_EQ(S_OK, g.Tone(a++)) << a;
        }
    }
    // The narrow tolerance tells the pins apart: video ends at 3.003003 s, audio at 3.0 s.
    EXPECT_NEAR(90 * kNtscFrame * 1e-7, g.PassTime(), 1e-6); // the video pin's
    ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
    // The audio is still open, so a completion within these 300 ms would be too early.
    EXPECT_FALSE(g.graph.WaitForCompletion(300));
    ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
    EXPECT_TRUE(g.graph.WaitForCompletion(5000));
    ASSERT_EQ(S_OK, g.graph.Stop());

    auto container = MediaProbe::Probe(g.path, "", "format=duration,nb_streams:format_tags=major_brand");
    EXPECT_EQ("MSNV", Text(container, "TAG:major_brand"));
    EXPECT_EQ(2, Number(container, "nb_streams"));
    EXPECT_NEAR(3.0, Number(container, "duration"), 0.1);
    auto video =
        MediaProbe::Probe(g.path, "v:0", "stream=codec_name,width,height,sample_aspect_ratio,nb_frames");
    EXPECT_EQ("mpeg4", Text(video, "codec_name"));
    EXPECT_EQ(320, Number(video, "width"));
    EXPECT_EQ(240, Number(video, "height"));
    EXPECT_EQ("4:3", Text(video, "sample_aspect_ratio")); // a 16:9 picture in 320x240
    EXPECT_EQ(90, Number(video, "nb_frames"));
    auto audio = MediaProbe::Probe(g.path, "a:0", "stream=codec_name,sample_rate,channels");
    EXPECT_EQ("aac", Text(audio, "codec_name"));
    EXPECT_EQ(24000, Number(audio, "sample_rate"));
    EXPECT_EQ(2, Number(audio, "channels"));

    // A second run writes the file again from the start.
    ASSERT_EQ(S_OK, g.graph.Run());
    // 30 pictures and 10 tones last about a second each. No end of stream is sent, so Stop alone
    // finishes the file, and a duration near 1 instead of 4 shows that the first recording was
    // replaced.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(S_OK, g.Frame(i));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(S_OK, g.Tone(i));
    ASSERT_EQ(S_OK, g.graph.Stop());
    EXPECT_NEAR(1.0, Number(MediaProbe::Probe(g.path, "", "format=duration"), "duration"), 0.1);
}

// The pictures are encoded on a thread of their own, a few behind the
// streaming thread: whatever ends or interrupts the stream still finds every
// accepted picture in the file, in its place.
TEST(CffPspExportFilter, EveryAcceptedPictureIsWrittenWhateverEndsTheStream) {
    enum EEnd { kEndOfStream, kStop, kFlushThenMore };
    // The flush case expects 60 because the 47 pictures accepted before the flush must be kept and
    // 13 more follow. If the flush dropped what was still queued, the count would fall short.
    const struct {
        EEnd end;
        const char* name;
        int frames;
    } cases[] = {
        {kEndOfStream, "end of stream", 47},
        {kStop, "stop", 47},
        {kFlushThenMore, "flush", 60},
    };
    for (const auto& c : cases) {
        // Each case has a graph of its own, whose destructor deletes the file, so no case can read
        // the output of the one before.
        ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv export queue.mp4");
        ASSERT_TRUE(g.Build()) << c.name;
        ASSERT_EQ(S_OK, g.graph.Run()) << c.name;
        ASSERT_EQ(S_OK, g.Tone(0)) << c.name;
        // Pushed as fast as the pin takes them, so the queue is full at the end.
        for (int i = 0; i < 47; ++i)
            ASSERT_EQ(S_OK, g.Frame(i)) << c.name << " " << i;
        if (c.end == kEndOfStream) {
            ASSERT_EQ(S_OK, g.video->DeliverEndOfStream());
            ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
            EXPECT_TRUE(g.graph.WaitForCompletion(5000)) << c.name;
        } else if (c.end == kFlushThenMore) {
            ASSERT_EQ(S_OK, g.video->DeliverFlush());
            // The numbering goes on at 47, so the times continue without a gap and the duration
            // must come to 60 frame times, 2.002 s.
            for (int i = 47; i < 60; ++i)
                ASSERT_EQ(S_OK, g.Frame(i)) << c.name << " " << i;
        }
        ASSERT_EQ(S_OK, g.graph.Stop()) << c.name;
        auto video = MediaProbe::Probe(g.path, "v:0", "stream=nb_frames,duration");
        EXPECT_EQ(c.frames, Number(video, "nb_frames")) << c.name;
        // The tolerance of 1 ms is far below a frame time of 33 ms, so a single missing picture
        // shows: 47 pictures must last 1.568 s.
        EXPECT_NEAR(c.frames * kNtscFrame * 1e-7, Number(video, "duration"), 0.001) << c.name;
    }
}

// A picture the encoder refuses fails the stream: the next samples are
// refused, or, when it was the last, the end of the stream aborts the graph
// instead of completing it.
TEST(CffPspExportFilter, AFailedEncodingStopsTheStreamEvenAfterItsLastSample) {
    for (bool last : {false, true}) {
        ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv export failure.mp4");
        ASSERT_TRUE(g.Build());
        ASSERT_EQ(S_OK, g.graph.Run());
        ASSERT_EQ(S_OK, g.Frame(0));
        // 16 bytes instead of 115200. The delivery still succeeds, as the sample is only queued;
        // the encoding thread meets the failure later.
        const BYTE shortFrame[16] = {};
        ASSERT_EQ(S_OK, g.video->Deliver(shortFrame, sizeof shortFrame, kNtscFrame, 2 * kNtscFrame));
        if (last) {
            // The audio ends first, so the end of the video decides how the graph ends. The result
            // of that call is not checked: the failure has to arrive as an event.
            ASSERT_EQ(S_OK, g.audio->DeliverEndOfStream());
            g.video->DeliverEndOfStream();
            EXPECT_EQ(EC_ERRORABORT, g.graph.WaitForEnd(5000));
        } else {
            HRESULT hr = S_OK;
            // The failure reaches the streaming thread some pictures later, so up to 18 are pushed
            // until one is refused. If none is, hr stays S_OK and the check below fails.
            for (int i = 2; i < 20 && hr == S_OK; ++i)
                hr = g.Frame(i);
            EXPECT_EQ(E_FAIL, hr);
        }
        g.graph.Stop();
    }
}

TEST(CffPspExportFilter, WithOnlyAudioConnectedTheAudioPinAnswersAndTheFileCannotOpen) {
    ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv export audio only.mp4");
    ASSERT_TRUE(g.Build(false, true));
    IPassTime* time = Query<IPassTime>(g.exporter, IID_IPassTime);
    IPin* audioPin = FindNamedPin(g.exporter, "Audio In");
    IPassTime* audioTime = Query<IPassTime>(audioPin, IID_IPassTime);
    EXPECT_EQ(time, audioTime);
    // The handheld's container needs both streams: the writer cannot open,
    // which Run reports (Pause leaves it to Run, so the graph is never left
    // half paused).
    EXPECT_EQ(S_OK, g.exporter->Pause());
    // Called on the filter and not on the graph, so the result is the filter's own.
    EXPECT_EQ(E_FAIL, g.exporter->Run(0));
    EXPECT_EQ(S_OK, g.exporter->Stop());
    // The failed opening must not leave an empty file behind.
    EXPECT_FALSE(MediaProbe::FileExists(g.path));
    for (IUnknown* u :
         {static_cast<IUnknown*>(time), static_cast<IUnknown*>(audioTime), static_cast<IUnknown*>(audioPin)})
        if (u)
            u->Release();
}

// The engine's rates wait for the next file; 0 keeps the writer's own.
TEST(CffPspExportFilter, BitRatesAreTakenThroughItsOwnInterface) {
    IBaseFilter* exporter = CreateFilter(CLSID_SelvanePspExport);
    ASSERT_NE(nullptr, exporter);
    IExportBitRates* rates = Query<IExportBitRates>(exporter, IID_IExportBitRates);
    ASSERT_NE(nullptr, rates);
    LONG video = -1, audio = -1;
    ASSERT_EQ(S_OK, rates->GetBitRates(&video, &audio));
    EXPECT_EQ(0, video);
    EXPECT_EQ(0, audio);
    EXPECT_EQ(S_OK, rates->SetBitRates(768000, 64000));
    // Each refused call pairs a bad rate with a good one. The rates read back are still 768000 and
    // 64000, so a refused pair changes neither, not even the valid 500000.
    EXPECT_EQ(E_INVALIDARG, rates->SetBitRates(-1, 96000));
    EXPECT_EQ(E_INVALIDARG, rates->SetBitRates(500000, -5));
    ASSERT_EQ(S_OK, rates->GetBitRates(&video, &audio));
    EXPECT_EQ(768000, video);
    EXPECT_EQ(64000, audio);
    EXPECT_EQ(E_POINTER, rates->GetBitRates(nullptr, &audio));
    rates->Release();
    exporter->Release();
}

namespace {

// The codes of the graph's aborts among its events within the time, up to
// the first one when asked.
std::vector<HRESULT> Aborts(CTestGraph& graph, DWORD milliseconds, bool firstOnly = false) {
    // Reading an event takes it from the graph's queue, so a second call reports only what came
    // after the first.
    IMediaEvent* events = Query<IMediaEvent>(graph.Graph(), IID_IMediaEvent);
    std::vector<HRESULT> aborts;
    const DWORD end = GetTickCount() + milliseconds;
    // Without firstOnly the whole time is waited out, which is what lets a caller show that no
    // further abort follows.
    while (events && !(firstOnly && !aborts.empty())) {
        const DWORD now = GetTickCount();
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        // The wait shrinks to what is left of the time. Once that has run out it is zero, which
        // still fetches events already queued.
        if (events->GetEvent(&code, &p1, &p2, now < end ? end - now : 0) != S_OK)
            break;
        events->FreeEventParams(code, p1, p2);
        // The first parameter of this event is the HRESULT of the failure.
        if (code == EC_ERRORABORT)
            aborts.push_back(static_cast<HRESULT>(p1));
    }
    if (events)
        events->Release();
    return aborts;
}

} // namespace

// A file that cannot be made ends the graph at once, from the writer's own
// failure, with the system's code for it: the engine need not wait for the
// graph to stop moving.
TEST(CffPspExportFilter, AFileThatCannotBeCreatedAbortsTheGraphWithTheSystemsReason) {
    std::string folder = MediaProbe::TempFolder() + "qv locked stick";
    // Declared before the graph so that it outlives it: the graph is stopped and its file deleted
    // while the folder object still exists.
    ShellProbe::StMountedFolder stick(folder, "size=1m,ro");
    if (!stick.IsMounted())
        GTEST_SKIP() << "no right to mount a read-only file system";
    ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv locked stick\\movie.mp4");
    ASSERT_TRUE(g.Build());
    // The result is not checked, because the failure is expected as an event. Build has already
    // set the name successfully, so it is the creation of the file that fails.
    g.graph.Run();
    EXPECT_EQ(std::vector<HRESULT>{HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT)}, Aborts(g.graph, 2000, true));
    EXPECT_EQ(S_OK, g.graph.Stop());
}

// A stick that fills up while the movie is written: the first refused write
// aborts the graph at once with the system's code, and only once; the samples
// after it and the end of the streams are refused without a second abort.
TEST(CffPspExportFilter, AWriteTheFullStickRefusesAbortsTheGraphOnceWithTheSystemsReason) {
    std::string folder = MediaProbe::TempFolder() + "qv full stick";
    ShellProbe::StMountedFolder stick(folder, "size=64k");
    if (!stick.IsMounted())
        GTEST_SKIP() << "no right to mount a small file system";
    ExportGraph g(WideVideoType(), AudioType(24000, 2, 16), "qv full stick\\movie.mp4");
    ASSERT_TRUE(g.Build());
    ASSERT_EQ(S_OK, g.graph.Run());
    int refused = -1, tone = 0;
    // The limit of 900 pictures, some 30 s, ends the loop if the file system never fills up.
    for (int i = 0; i < 900 && refused < 0; ++i) {
        if (FAILED(g.Frame(i)))
            refused = i;
        // Tones keep pace with the pictures: tone 1, due at 1000000, follows picture 3 (1001001)
        // and not picture 2 (667334). A refusal by either input ends both loops.
        for (; refused < 0 && tone * 1000000LL <= i * kNtscFrame; ++tone)
            if (FAILED(g.Tone(tone)))
                refused = i;
    }
    ASSERT_LE(0, refused) << "the stick filled up";
    // This also drains the event queue, so the second check below sees new aborts only.
    EXPECT_EQ(std::vector<HRESULT>{HRESULT_FROM_WIN32(ERROR_DISK_FULL)}, Aborts(g.graph, 300));
    // Each input refuses what comes after it, once its queue reaches the failure.
    for (int i = 1; i <= 2 * 4; ++i) {
        // Results are ignored here, since a pin may still take samples until its queue reaches the
        // failure. Only the pair after the loop must be refused.
        g.Frame(refused + i);
        g.Tone(tone + i);
    }
    EXPECT_TRUE(FAILED(g.Frame(refused + 10)));
    EXPECT_TRUE(FAILED(g.Tone(tone + 10)));
    g.video->DeliverEndOfStream();
    g.audio->DeliverEndOfStream();
    EXPECT_EQ(std::vector<HRESULT>{}, Aborts(g.graph, 300)) << "one abort a run";
    EXPECT_EQ(S_OK, g.graph.Stop());
}
