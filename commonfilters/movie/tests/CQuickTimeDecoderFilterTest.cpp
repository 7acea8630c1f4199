#include "platform/gtest/WineGTest.h"

#include "commonfilters/movie/tests/MovieClips.h"
#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A renderer that records each sample with its arrival; a flush leaves a mark.
class CMovieSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    struct Sample {
        REFERENCE_TIME start = 0, stop = 0;
        bool discontinuity = false;
        int flushes = 0; // flushes seen before this sample
        DWORD tick = 0;
        std::vector<BYTE> data;
    };
    typedef bool (*Accept)(const AM_MEDIA_TYPE& type);

    explicit CMovieSink(Accept accept) : CBaseFilter(TEXT("Movie sink"), nullptr, &mLock, GUID_NULL) {
        HRESULT hr = S_OK;
        mPin = new CPin(this, accept, &hr);
    }
    ~CMovieSink() { delete mPin; }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IAMFilterMiscFlags)
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? mPin : nullptr; }
    IPin* Input() { return mPin; }

    std::vector<Sample> Samples() {
        CAutoLock lock(&mSamplesLock);
        return mSamples;
    }
    CMediaType Type() { return mPin->CurrentMediaType(); }
    bool Ended() { return mPin->mEnded; }

private:
    class CPin : public CRenderedInputPin {
    public:
        CPin(CMovieSink* owner, Accept accept, HRESULT* phr)
            : CRenderedInputPin(TEXT("Movie sink pin"), owner, &owner->mLock, phr, L"In"), mSink(owner),
              mAccept(accept) {}
        HRESULT CheckMediaType(const CMediaType* type) override { return mAccept(*type) ? S_OK : S_FALSE; }
        STDMETHODIMP BeginFlush() override {
            {
                CAutoLock lock(&mSink->mSamplesLock);
                ++mFlushes;
            }
            return CRenderedInputPin::BeginFlush();
        }
        STDMETHODIMP EndOfStream() override {
            mEnded = true;
            return CRenderedInputPin::EndOfStream();
        }
        HRESULT Active() override {
            mEnded = false;
            return CRenderedInputPin::Active();
        }
        STDMETHODIMP Receive(IMediaSample* sample) override {
            // Counted before the flushing check: a sample that passes the
            // check just before a flush begins belongs before that flush.
            int flushes;
            {
                CAutoLock lock(&mSink->mSamplesLock);
                flushes = mFlushes;
            }
            HRESULT hr = CRenderedInputPin::Receive(sample);
            if (hr != S_OK)
                return hr;
            Sample s;
            sample->GetTime(&s.start, &s.stop);
            s.discontinuity = sample->IsDiscontinuity() == S_OK;
            s.tick = GetTickCount();
            BYTE* data = nullptr;
            sample->GetPointer(&data);
            s.data.assign(data, data + sample->GetActualDataLength());
            CAutoLock lock(&mSink->mSamplesLock);
            s.flushes = flushes;
            mSink->mSamples.push_back(std::move(s));
            return S_OK;
        }
        volatile bool mEnded = false;

    private:
        CMovieSink* mSink;
        Accept mAccept;
        int mFlushes = 0;
    };

    CCritSec mLock, mSamplesLock;
    CPin* mPin;
    std::vector<Sample> mSamples;
};

bool AcceptVideo(const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Video; }
bool AcceptAudio(const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Audio; }

// The decoder loaded with a clip, in Wine's graph, with a sink on each pin.
struct Movie {
    CTestGraph graph;
    IBaseFilter* decoder = nullptr;
    CMovieSink* video = nullptr;
    CMovieSink* audio = nullptr;
    std::vector<std::string> pins;
    HRESULT loaded = E_FAIL;

    explicit Movie(const std::string& path, int color = 0) {
        decoder = CreateFilter(CLSID_SelvaneQuickTimeDecoder);
        if (!decoder)
            return;
        IFileSourceFilter* source = Query<IFileSourceFilter>(decoder, IID_IFileSourceFilter);
        if (!source)
            return;
        loaded = source->Load(Wide(path).c_str(), nullptr);
        source->Release();
        graph.Add(decoder, L"Decoder");
        for (int i = 0;; ++i) {
            IPin* pin = FindPin(decoder, PINDIR_OUTPUT, i);
            if (!pin)
                break;
            pins.push_back(PinName(pin));
            CMovieSink*& sink = pins.back() == "Video Pin" ? video : audio;
            sink = new CMovieSink(pins.back() == "Video Pin" ? AcceptVideo : AcceptAudio);
            sink->AddRef();
            graph.Add(sink, pins.back() == "Video Pin" ? L"Video" : L"Audio");
            if (color && sink == video) {
                IVideoOutputColor* c = Query<IVideoOutputColor>(pin, IID_IVideoOutputColor);
                if (c) {
                    c->SetOutputColor(color);
                    c->Release();
                }
            }
            graph.Graph()->ConnectDirect(pin, sink->Input(), nullptr);
            pin->Release();
        }
    }
    ~Movie() {
        graph.Stop();
        if (video)
            video->Release();
        if (audio)
            audio->Release();
        if (decoder)
            decoder->Release();
    }
    IMediaSeeking* Seeking() { return Query<IMediaSeeking>(decoder, IID_IMediaSeeking); }
};

double Seconds(REFERENCE_TIME t) { return double(t) * 1e-7; }

// Red, green and blue of the pixel at the start of a row of a frame.
void PixelAt(const std::vector<BYTE>& frame, int color, int width, int row, int* r, int* g, int* b) {
    const int line = color == kColorRgb24    ? (width * 3 + 3) & ~3
                     : color >= kColorRgbx32 ? width * 4
                                             : width * 2;
    const BYTE* p = frame.data() + size_t(row) * size_t(line);
    if (color == kColorRgb24 || color >= kColorRgbx32) {
        *b = p[0], *g = p[1], *r = p[2];
    } else {
        const int v = p[0] | (p[1] << 8);
        if (color == kColorRgb565)
            *r = (v >> 11) << 3, *g = ((v >> 5) & 63) << 2, *b = (v & 31) << 3;
        else
            *r = ((v >> 10) & 31) << 3, *g = ((v >> 5) & 31) << 3, *b = (v & 31) << 3;
    }
}

// Total seconds of sound in the samples, for the connected format.
double SoundSeconds(const std::vector<CMovieSink::Sample>& samples, const WAVEFORMATEX* wf) {
    size_t bytes = 0;
    for (const CMovieSink::Sample& s : samples)
        bytes += s.data.size();
    return double(bytes) / wf->nAvgBytesPerSec;
}

struct ClipCase {
    const char* file;
    int width, height;
    int channels;
    DWORD rate;
};

} // namespace

class DecoderClips : public testing::TestWithParam<ClipCase> {};

// Each container plays through: a video and an audio pin in track order,
// top-down frames red above blue at 25 per second from 0, and two seconds of
// PCM in the track's own channels and rate.
TEST_P(DecoderClips, PlaysEveryTrackOnTheMovieTimeLine) {
    const ClipCase& c = GetParam();
    Movie m(Clip(c.file));
    ASSERT_EQ(S_OK, m.loaded);
    ASSERT_EQ((std::vector<std::string>{"Video Pin", "Audio Pin"}), m.pins);
    ASSERT_TRUE(m.video->Type().IsValid() && m.audio->Type().IsValid()) << "both pins connect";

    const CMediaType vt = m.video->Type();
    EXPECT_TRUE(vt.formattype == FORMAT_VideoInfo);
    const BITMAPINFOHEADER* bih = UDirectShowUtils::GetBitmapInfoHeader(&vt);
    ASSERT_NE(nullptr, bih);
    EXPECT_EQ(c.width, bih->biWidth);
    EXPECT_EQ(-c.height, bih->biHeight);
    EXPECT_EQ(kColorArgb32, UDirectShowUtils::GetColorFormat(&vt));
    const CMediaType at = m.audio->Type();
    ASSERT_TRUE(at.subtype == MEDIASUBTYPE_PCM && at.cbFormat >= sizeof(WAVEFORMATEX));
    const WAVEFORMATEX* wf = reinterpret_cast<const WAVEFORMATEX*>(at.pbFormat);
    EXPECT_EQ(WAVE_FORMAT_PCM, wf->wFormatTag);
    EXPECT_EQ(c.channels, wf->nChannels);
    EXPECT_EQ(c.rate, wf->nSamplesPerSec);
    EXPECT_EQ(16, wf->wBitsPerSample);

    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    EXPECT_TRUE(m.graph.WaitForCompletion(30000));
    m.graph.Stop();

    const std::vector<CMovieSink::Sample> frames = m.video->Samples();
    ASSERT_GE(frames.size(), 48u);
    EXPECT_LE(frames.size(), 51u);
    EXPECT_LT(std::fabs(Seconds(frames[0].start)), 0.005); // the WebM picture starts at 3 ms
    for (size_t i = 0; i < frames.size(); ++i) {
        const CMovieSink::Sample& f = frames[i];
        ASSERT_EQ(size_t(c.width * c.height * 4), f.data.size());
        EXPECT_GT(f.stop, f.start) << "frame " << i;
        if (i > 0) {
            EXPECT_EQ(frames[i - 1].stop, f.start) << "frame " << i;
        }
        int r, g, b;
        PixelAt(f.data, kColorArgb32, c.width, 1, &r, &g, &b);
        EXPECT_TRUE(r > 200 && b < 60) << "red on top, frame " << i;
        PixelAt(f.data, kColorArgb32, c.width, c.height - 2, &r, &g, &b);
        EXPECT_TRUE(b > 200 && r < 60) << "blue below, frame " << i;
    }
    EXPECT_NEAR(2.0, Seconds(frames.back().stop), 0.041);
    const std::vector<CMovieSink::Sample> sound = m.audio->Samples();
    ASSERT_FALSE(sound.empty());
    EXPECT_NEAR(2.0, SoundSeconds(sound, wf), 0.1);
    EXPECT_LT(std::fabs(Seconds(sound[0].start)), 0.05);
    for (size_t i = 1; i < sound.size(); ++i)
        // Stamps fall on the media's time scale: within half a tick of it.
        EXPECT_NEAR(Seconds(sound[i - 1].stop), Seconds(sound[i].start), 1e-3) << "sound sample " << i;
    int loud = 0;
    for (const CMovieSink::Sample& s : sound) {
        EXPECT_LE(s.data.size(), size_t(at.lSampleSize));
        for (size_t i = 0; i + 1 < s.data.size(); i += 2)
            loud += std::abs(short(s.data[i] | (s.data[i + 1] << 8))) > 2000;
    }
    EXPECT_GT(loud, 1000) << "the tone is heard";
}

INSTANTIATE_TEST_SUITE_P(
    Containers, DecoderClips,
    testing::Values(ClipCase{"clip.mp4", 160, 120, 2, 44100}, ClipCase{"clip.mov", 160, 120, 2, 44100},
                    ClipCase{"chunks.mov", 160, 120, 2, 2000}, ClipCase{"clip.3gp", 176, 144, 1, 22050},
                    ClipCase{"clip.webm", 160, 120, 2, 44100}, ClipCase{"clip.avi", 160, 120, 2, 44100}));

// The video pin offers top-down RGB with a VIDEOINFOHEADER in a fixed order,
// and a requested colour is the only one it offers and delivers.
TEST(DecoderVideoPin, OffersTopDownRgbAndDeliversTheRequestedColour) {
    {
        Movie m(Clip("clip.mp4"));
        const std::vector<CMediaType> types = OfferedTypes(m.decoder);
        std::vector<int> colors;
        for (const CMediaType& t : types) {
            colors.push_back(UDirectShowUtils::GetColorFormat(&t));
            EXPECT_TRUE(t.formattype == FORMAT_VideoInfo);
            const BITMAPINFOHEADER* bih = UDirectShowUtils::GetBitmapInfoHeader(&t);
            ASSERT_NE(nullptr, bih);
            EXPECT_LT(bih->biHeight, 0);
            EXPECT_EQ(400000, reinterpret_cast<const VIDEOINFOHEADER*>(t.pbFormat)->AvgTimePerFrame);
        }
        EXPECT_EQ((std::vector<int>{106, 107, 103, 101, 102}), colors);
        // A bottom-up type is refused.
        IPin* pin = FindPin(m.decoder, PINDIR_OUTPUT);
        CMediaType bottomUp = VideoType(kColorArgb32, 160, 120, false, false);
        EXPECT_NE(S_OK, pin->QueryAccept(&bottomUp));
        pin->Release();
    }
    for (int color : {kColorRgb32, kColorRgb24, kColorRgb555, kColorRgb565}) {
        Movie m(Clip("clip.mp4"), color);
        ASSERT_TRUE(m.video && m.video->Type().IsValid()) << color;
        const CMediaType t = m.video->Type();
        EXPECT_EQ(color, UDirectShowUtils::GetColorFormat(&t));
        ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
        EXPECT_TRUE(m.graph.WaitForCompletion(30000));
        m.graph.Stop();
        const std::vector<CMovieSink::Sample> frames = m.video->Samples();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(size_t(t.lSampleSize), frames[0].data.size());
        int r, g, b;
        PixelAt(frames[0].data, color, 160, 0, &r, &g, &b);
        EXPECT_TRUE(r > 200 && g < 60 && b < 60) << color;
        PixelAt(frames[0].data, color, 160, 119, &r, &g, &b);
        EXPECT_TRUE(b > 200 && r < 60 && g < 60) << color;
    }
}

// A seek while the graph plays restarts both pins at the asked time: after
// the flush the samples are stamped from about 0 and the first frame is a
// discontinuity.
TEST(DecoderSeeking, RestartsBothPinsAtTheAskedTime) {
    Movie m(Clip("LONG.mp4"));
    IMediaSeeking* seeking = m.Seeking();
    ASSERT_NE(nullptr, seeking);
    LONGLONG duration = 0;
    EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_NEAR(12.0, Seconds(duration), 0.05);
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    // Seeks as soon as the pictures flow: unpaced by a renderer, the movie is
    // decoded through in a fraction of a second.
    for (int i = 0; i < 2000 && m.video->Samples().empty(); ++i)
        Sleep(1);
    LONGLONG at = 100000000; // 10 s
    EXPECT_EQ(S_OK,
              seeking->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
    EXPECT_TRUE(m.graph.WaitForCompletion(30000));
    m.graph.Stop();
    seeking->Release();

    std::vector<CMovieSink::Sample> after;
    for (const CMovieSink::Sample& s : m.video->Samples())
        if (s.flushes > 0)
            after.push_back(s);
    ASSERT_GE(after.size(), 49u);
    EXPECT_LE(after.size(), 51u);
    EXPECT_TRUE(after[0].discontinuity);
    EXPECT_NEAR(0.0, Seconds(after[0].start), 0.041);
    EXPECT_NEAR(2.0, Seconds(after.back().stop), 0.041);
    std::vector<CMovieSink::Sample> sound;
    for (const CMovieSink::Sample& s : m.audio->Samples())
        if (s.flushes > 0)
            sound.push_back(s);
    ASSERT_FALSE(sound.empty());
    EXPECT_NEAR(0.0, Seconds(sound[0].start), 0.05);
    const CMediaType at2 = m.audio->Type();
    EXPECT_NEAR(2.0, SoundSeconds(sound, reinterpret_cast<const WAVEFORMATEX*>(at2.pbFormat)), 0.1);
}

// Video never runs far ahead of the sound: when a frame arrives, the sound
// that arrived before it reaches to within the video's half second.
TEST(DecoderPacing, KeepsVideoWithinItsToleranceOfTheSound) {
    Movie m(Clip("LONG.mp4"));
    ASSERT_TRUE(m.video && m.audio);
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    EXPECT_TRUE(m.graph.WaitForCompletion(60000));
    m.graph.Stop();
    const std::vector<CMovieSink::Sample> frames = m.video->Samples(), sound = m.audio->Samples();
    ASSERT_FALSE(frames.empty() || sound.empty());
    const DWORD soundDone = sound.back().tick;
    size_t k = 0;
    double worst = 0;
    for (const CMovieSink::Sample& f : frames) {
        if (f.tick >= soundDone)
            break;
        while (k < sound.size() && sound[k].tick <= f.tick)
            ++k;
        const double heard = k ? Seconds(sound[k - 1].stop) : 0.0;
        worst = std::max(worst, Seconds(f.start) - heard);
    }
    // The tolerance, one frame and one sound buffer of slack for the sleeps' granularity.
    EXPECT_LT(worst, 0.5 + 0.04 + 0.5);
}

// A sound-only movie is not held back by pacing against itself.
TEST(DecoderPacing, SoundAloneRunsAtDecodingSpeed) {
    Movie m(Clip("sound.m4a"));
    ASSERT_EQ((std::vector<std::string>{"Audio Pin"}), m.pins);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    EXPECT_TRUE(m.graph.WaitForCompletion(30000));
    EXPECT_LT(GetTickCount() - start, 700u);
    m.graph.Stop();
    const CMediaType at = m.audio->Type();
    EXPECT_NEAR(3.0, SoundSeconds(m.audio->Samples(), reinterpret_cast<const WAVEFORMATEX*>(at.pbFormat)),
                0.1);
}

// Bad files: a cut movie plays what it holds and ends; what cannot be read
// leaves the filter without pins.
TEST(DecoderFiles, CutAndUnreadableFilesEndCleanly) {
    {
        Movie m(Clip("cut.mp4"));
        ASSERT_EQ(S_OK, m.loaded);
        ASSERT_TRUE(m.video && m.video->Type().IsValid());
        ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
        EXPECT_TRUE(m.graph.WaitForCompletion(30000));
        m.graph.Stop();
        EXPECT_TRUE(m.video->Ended());
        EXPECT_GT(m.video->Samples().size(), 25u);
        EXPECT_LT(m.video->Samples().size(), 300u);
    }
    for (const char* name : {"text.mp4", "missing.mp4"}) {
        Movie m(Clip(name));
        EXPECT_EQ(S_OK, m.loaded) << name;
        EXPECT_TRUE(m.pins.empty()) << name;
    }
    // A second load replaces the pins.
    Movie m(Clip("sound.m4a"));
    IFileSourceFilter* source = Query<IFileSourceFilter>(m.decoder, IID_IFileSourceFilter);
    ASSERT_NE(nullptr, source);
    m.graph.Stop();
    IPin* pin = FindPin(m.decoder, PINDIR_OUTPUT);
    ASSERT_NE(nullptr, pin);
    pin->Disconnect();
    m.audio->Input()->Disconnect();
    pin->Release();
    EXPECT_EQ(S_OK, source->Load(Wide(Clip("clip.mp4")).c_str(), nullptr));
    int count = 0;
    while (IPin* p = FindPin(m.decoder, PINDIR_OUTPUT, count)) {
        p->Release();
        ++count;
    }
    EXPECT_EQ(2, count);
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE type;
    EXPECT_EQ(S_OK, source->GetCurFile(&name, &type));
    EXPECT_EQ(0, lstrcmpW(name, Wide(Clip("clip.mp4")).c_str()));
    EXPECT_TRUE(type.majortype == MEDIATYPE_Stream);
    CoTaskMemFree(name);
    source->Release();
}

// A late-quality message moves the track ahead by the lateness; the sound
// pin's buffer size stays what it is however often its type is asked for.
TEST(DecoderPins, LatenessMovesTheTrackAndTypeQueriesKeepTheBufferSize) {
    Movie m(Clip("LONG.mp4"));
    ASSERT_TRUE(m.video && m.audio);
    IPin* video = FindPin(m.decoder, PINDIR_OUTPUT, 0);
    IQualityControl* quality = Query<IQualityControl>(video, IID_IQualityControl);
    ASSERT_NE(nullptr, quality);
    Quality late = {Famine, 1000, 5000000, 0};
    EXPECT_EQ(S_OK, quality->Notify(m.decoder, late));
    quality->Release();
    video->Release();

    IPin* audio = FindPin(m.decoder, PINDIR_OUTPUT, 1);
    ULONG size = 0;
    for (int i = 0; i < 50; ++i) {
        IEnumMediaTypes* e = nullptr;
        ASSERT_EQ(S_OK, audio->EnumMediaTypes(&e));
        AM_MEDIA_TYPE* t = nullptr;
        ASSERT_EQ(S_OK, e->Next(1, &t, nullptr));
        if (i == 0)
            size = t->lSampleSize;
        EXPECT_EQ(size, t->lSampleSize);
        DeleteMediaType(t);
        e->Release();
    }
    EXPECT_EQ(44100u * 4 / 2 & ~255u, size);
    audio->Release();

    IQuickTimeDecoderOption* option = Query<IQuickTimeDecoderOption>(m.decoder, IID_IQuickTimeDecoderOption);
    ASSERT_NE(nullptr, option);
    EXPECT_EQ(S_OK, option->SetOption(0));
    option->Release();
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    EXPECT_TRUE(m.graph.WaitForCompletion(30000));
    m.graph.Stop();
    const std::vector<CMovieSink::Sample> frames = m.video->Samples();
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(0.5, Seconds(frames[0].start), 0.041);
    EXPECT_TRUE(frames[0].discontinuity);
}

// A movie of nothing but a text track has nothing to play.
TEST(DecoderFiles, TextOnlyMovieGivesNoPins) {
    Movie m(Clip("text.mkv"));
    EXPECT_EQ(S_OK, m.loaded);
    EXPECT_TRUE(m.pins.empty());
}

// A video track moved far ahead of the sound waits for it in short sleeps:
// stopping the graph does not wait for a LONG one.
TEST(DecoderPacing, StopDoesNotWaitForAPacingSleep) {
    Movie m(Clip("LONG.mp4"));
    ASSERT_TRUE(m.video && m.audio);
    IPin* video = FindPin(m.decoder, PINDIR_OUTPUT, 0);
    IQualityControl* quality = Query<IQualityControl>(video, IID_IQualityControl);
    ASSERT_NE(nullptr, quality);
    Quality late = {Famine, 1000, 100000000, 0}; // 10 s
    quality->Notify(m.decoder, late);
    quality->Release();
    video->Release();
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    Sleep(300);
    const DWORD start = GetTickCount();
    m.graph.Stop();
    EXPECT_LT(GetTickCount() - start, 1500u);
}

// Once the sound has ended the picture plays on at decoding speed: a track
// that has ended holds no other back.
TEST(DecoderPacing, EndedTrackHoldsNoOtherBack) {
    Movie m(Clip("short_sound.mp4"));
    ASSERT_TRUE(m.video && m.audio);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(SUCCEEDED(m.graph.Run()));
    EXPECT_TRUE(m.graph.WaitForCompletion(30000));
    EXPECT_LT(GetTickCount() - start, 2000u);
    m.graph.Stop();
    EXPECT_GE(m.video->Samples().size(), 149u);
}
