/*
 * Tests how CWindowsMediaSystem2 lists the codecs of the Windows Media runtime, picks a stream
 * configuration among them and reads custom profiles, using COM fakes in place of the runtime. A
 * profile manager handed over with Use answers the query for IWMCodecInfo3 with a FakeCodecInfo,
 * whose codec lists SetUp fills and whose formats are reference-counted FormatStream objects. Each
 * test keeps its system in an inner scope, so that the system has let go of its references before
 * the final counts are checked.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/codecs/tests/FakeWmRuntime.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/registries/tests/RedirectedAppData.h"
#include "graphengine/system/CWindowsMediaSystem2.h"

#include <mmreg.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// {73647561-0000-0010-8000-00AA00389B71}
const GUID kAudioType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A codec format: a stream configuration whose media type carries a wave
// format (or none, for video).
class FormatStream : public FakeUnknown, public IWMStreamConfig, public IWMMediaProps {
public:
    WAVEFORMATEX wave{};
    // Decides in GetMediaType between an audio type that carries the wave and a video type with an
    // empty format block.
    bool hasWave = false;

    // Both interfaces derive from IUnknown, so the identity has to be handed out through one fixed
    // base, here IWMStreamConfig. The casts matter because each interface has its own address
    // inside the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IWMStreamConfig))
            *out = static_cast<IWMStreamConfig*>(this);
        else if (IsEqualGUID(iid, IID_IWMMediaProps))
            *out = static_cast<IWMMediaProps*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        Add();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }
    // A configuration can be judged only by its media type; the other queries and changes fail
    // with E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE GetStreamType(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamNumber(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamNumber(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamName(WCHAR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamName(LPCWSTR_WMSDK_TYPE_SAFE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetConnectionName(WCHAR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetConnectionName(LPCWSTR_WMSDK_TYPE_SAFE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBitrate(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBitrate(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBufferWindow(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBufferWindow(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetType(GUID*) override { return E_NOTIMPL; }
    // Works in two calls: a null media returns just the size, and a second call with a buffer of
    // that size fills it. For audio the size is the structure plus the WAVEFORMATEX, for video the
    // structure alone. A buffer that is too small gives E_INVALIDARG and stays untouched.
    HRESULT STDMETHODCALLTYPE GetMediaType(WM_MEDIA_TYPE* media, DWORD* size) override {
        DWORD format = hasWave ? sizeof wave : 0;
        DWORD needed = sizeof(WM_MEDIA_TYPE) + format;
        if (!media) {
            *size = needed;
            return S_OK;
        }
        if (*size < needed)
            return E_INVALIDARG;
        std::memset(media, 0, sizeof *media);
        media->formattype = hasWave ? FORMAT_WaveFormatEx : FORMAT_VideoInfo;
        media->cbFormat = format;
        // The wave lies directly behind the structure in the caller's own buffer, so pbFormat is
        // valid only as long as that buffer and must not be freed separately.
        media->pbFormat = format ? reinterpret_cast<BYTE*>(media + 1) : nullptr;
        if (format)
            std::memcpy(media->pbFormat, &wave, sizeof wave);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMediaType(WM_MEDIA_TYPE*) override { return E_NOTIMPL; }
};

// The stream is borrowed; FakeCodecInfo::pool owns it.
struct Format {
    FormatStream* stream;
    std::string description;
};

// A codec's position in the audio or video list is the codec index of the IWMCodecInfo3 calls, and
// a position in formats is the format index.
struct Codec {
    std::string name;
    // Accepted enumeration settings, as (vbr, passes).
    std::vector<std::pair<bool, DWORD>> accepts;
    std::vector<Format> formats;
};

// The runtime's codec information over codecs of the test's own.
class FakeCodecInfo : public FakeUnknown, public IWMCodecInfo3 {
public:
    std::vector<Codec> video, audio;
    // Holds the streams by pointer, so their addresses stay the same while the vector grows and
    // can be kept in a Format or in the fixture.
    std::vector<std::unique_ptr<FormatStream>> pool;

    // Builds a PCM format; the wave fields not set here stay zero. The bit rate is stored in bytes
    // per second, so only multiples of 8 survive exactly: 128096 becomes 16012, which gives 128096
    // again when multiplied by 8.
    FormatStream* Wave(DWORD rate, WORD channels, WORD bits, DWORD bitrate) {
        pool.emplace_back(new FormatStream);
        FormatStream* s = pool.back().get();
        s->hasWave = true;
        s->wave.wFormatTag = WAVE_FORMAT_PCM;
        s->wave.nSamplesPerSec = rate;
        s->wave.nChannels = channels;
        s->wave.wBitsPerSample = bits;
        s->wave.nAvgBytesPerSec = bitrate / 8;
        return s;
    }
    FormatStream* Picture() {
        pool.emplace_back(new FormatStream);
        return pool.back().get();
    }
    // Holds when each stream is back at the one reference it has while nobody but the pool keeps
    // it. A higher count means a caller kept a reference, a lower one that it released too often.
    bool Balanced() const {
        for (const auto& s : pool)
            if (s->refs != 1 || s->lowest < 0)
                return false;
        return true;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE GetCodecInfoCount(REFGUID type, DWORD* count) override {
        *count = static_cast<DWORD>(List(type).size());
        return S_OK;
    }
    // An index outside the lists makes at() throw instead of giving an error code.
    HRESULT STDMETHODCALLTYPE GetCodecFormatCount(REFGUID type, DWORD codec, DWORD* count) override {
        *count = static_cast<DWORD>(List(type).at(codec).formats.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCodecFormat(REFGUID type, DWORD codec, DWORD format,
                                             IWMStreamConfig** config) override {
        FormatStream* s = List(type).at(codec).formats.at(format).stream;
        // The caller gets a reference of its own and has to release it.
        s->Add();
        *config = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCodecName(REFGUID type, DWORD codec, WCHAR* name, DWORD* length) override {
        const std::string& text = List(type).at(codec).name;
        return Text(text, name, length);
    }
    HRESULT STDMETHODCALLTYPE GetCodecFormatDesc(REFGUID type, DWORD codec, DWORD format,
                                                 IWMStreamConfig** config, WCHAR* text,
                                                 DWORD* length) override {
        const Format& f = List(type).at(codec).formats.at(format);
        // The configuration is optional and comes with a new reference on every call. A caller
        // that passes config both when asking for the length and when fetching the text has two
        // references to release.
        if (config) {
            f.stream->Add();
            *config = f.stream;
        }
        return Text(f.description, text, length);
    }
    HRESULT STDMETHODCALLTYPE GetCodecFormatProp(REFGUID, DWORD, DWORD, LPCWSTR, WMT_ATTR_DATATYPE*, BYTE*,
                                                 DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetCodecProp(REFGUID, DWORD, LPCWSTR, WMT_ATTR_DATATYPE*, BYTE*,
                                           DWORD*) override {
        return E_NOTIMPL;
    }
    // Expects two steps: the VBR flag is merely remembered and succeeds, then the number of passes
    // is judged together with it. For a codec that accepts only (false, 1), VBR off followed by 1
    // pass gives S_OK, while 2 passes, or 1 pass with VBR on, gives E_INVALIDARG. Any name other
    // than g_wszVBREnabled is taken as the number of passes.
    HRESULT STDMETHODCALLTYPE SetCodecEnumerationSetting(REFGUID type, DWORD codec, LPCWSTR name,
                                                         WMT_ATTR_DATATYPE, const BYTE* value,
                                                         DWORD) override {
        if (!lstrcmpW(name, g_wszVBREnabled)) {
            mVbr = *reinterpret_cast<const BOOL*>(value) != FALSE;
            return S_OK;
        }
        DWORD passes = *reinterpret_cast<const DWORD*>(value);
        for (const auto& accepted : List(type).at(codec).accepts)
            if (accepted.first == mVbr && accepted.second == passes)
                return S_OK;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE GetCodecEnumerationSetting(REFGUID, DWORD, LPCWSTR, WMT_ATTR_DATATYPE*, BYTE*,
                                                         DWORD*) override {
        return E_NOTIMPL;
    }

private:
    // Any type other than the audio one selects the video codecs.
    std::vector<Codec>& List(REFGUID type) { return IsEqualGUID(type, kAudioType) ? audio : video; }
    // Works in two calls like GetMediaType. Lengths count characters including the terminating
    // zero, so "video" needs 6.
    static HRESULT Text(const std::string& text, WCHAR* out, DWORD* length) {
        DWORD needed = static_cast<DWORD>(text.size() + 1);
        if (!out) {
            *length = needed;
            return S_OK;
        }
        if (*length < needed)
            return E_INVALIDARG;
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out, static_cast<int>(needed));
        return S_OK;
    }
    // The last VBR flag set. It is shared by all codecs of the fake, so it carries over from one
    // codec to the next until it is set again.
    bool mVbr = false;
};

// A profile manager that also answers the codec information.
class CodecManager : public FakeProfileManager {
public:
    CodecManager(FakeWmRuntime& runtime, FakeCodecInfo& info) : FakeProfileManager(runtime), mInfo(info) {}
    // The codec information is a separate object with its own count, so the reference is added to
    // mInfo and not to the manager.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualGUID(iid, IID_IWMCodecInfo3)) {
            mInfo.Add();
            *out = static_cast<IWMCodecInfo3*>(&mInfo);
            return S_OK;
        }
        return FakeProfileManager::QueryInterface(iid, out);
    }

private:
    // Not owned; it has to outlive the manager.
    FakeCodecInfo& mInfo;
};

class TestSystem : public CWindowsMediaSystem2 {
public:
    // Puts a fake in the place of the profile manager. The reference added here belongs to the
    // system, and the tests expect it back once the system is gone.
    void Use(IWMProfileManager* manager) {
        manager->AddRef();
        mProfileManager = manager;
    }
};

class WindowsMediaSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UEngineRegistries::Initialize());
        ASSERT_TRUE(UCodecClasses::Initialize());
        // These switches are static, so they apply to every system constructed afterwards. The
        // codec test calls AddWindowsMediaCodecs itself and expects the list even with sLoadWm
        // off.
        CDirectShowSystem2::sNeedsVideoCapture = false;
        CDirectShowSystem2::sNeedsPlimsa = false;
        CDirectShowSystem2::sLoadAvi = false;
        CDirectShowSystem2::sLoadQt = false;
        CDirectShowSystem2::sLoadWm = false;
        CDirectShowSystem2::sLoadRm = false;
        CDirectShowSystem2::sLoadff = false;

        // Pairs of VBR flag and number of passes, as in Codec::accepts.
        const std::pair<bool, DWORD> cbr = {false, 1}, vbr = {true, 1}, twoPass = {true, 2};
        info.video.push_back({"Windows Media Video 9", {cbr, vbr}, {{info.Picture(), "video"}}});
        info.video.push_back({"Windows Media Video 9 Screen", {cbr}, {{info.Picture(), "screen"}}});
        info.video.push_back({"Windows Media Video 9 Advanced", {twoPass}, {}});
        // f128 and f128av2 have identical waves and differ only in description and position.
        // f128av is 96 bit/s faster, which puts it right at the tolerance that the stream test
        // probes.
        f128 = info.Wave(44100, 2, 16, 128000);
        f128av = info.Wave(44100, 2, 16, 128096);
        f128av2 = info.Wave(44100, 2, 16, 128000);
        info.audio.push_back({"Windows Media Audio 9",
                              {cbr},
                              {{f128, "128 kbps, 44 kHz, stereo CBR"},
                               {f128av, "128 kbps, 44 kHz, stereo (A/V) CBR"},
                               {f128av2, "128 kbps, 44 kHz, stereo (A/V) 1-pass CBR"},
                               {info.Wave(96000, 2, 16, 768000), "too fast"},
                               {info.Wave(44100, 6, 16, 384000), "too many channels"},
                               {info.Wave(8000, 1, 8, 160), "too small"},
                               {info.Picture(), "no wave"}}});
        // Accepts only VBR, so neither the codec list nor GetAudioStream may offer it.
        info.audio.push_back(
            {"Windows Media Audio 9 Lossless", {vbr}, {{info.Wave(44100, 2, 16, 900000), "x"}}});
        manager = new CodecManager(runtime, info);
    }
    // Also runs when an assertion in SetUp has failed; manager is then still null and the delete
    // does nothing. The manager goes before runtime and info, the members it was built on.
    void TearDown() override { delete manager; }

    RedirectedAppData folders;
    FakeWmRuntime runtime;
    FakeCodecInfo info;
    CodecManager* manager = nullptr;
    FormatStream *f128 = nullptr, *f128av = nullptr, *f128av2 = nullptr;
};

} // namespace

TEST_F(WindowsMediaSystemTest, TheRuntimesCodecsAreListedWithWhatTheyAccept) {
    {
        TestSystem system;
        system.Use(manager);
        system.AddWindowsMediaCodecs();
        // The expected control follows from the accepted settings: one-pass VBR counts 1 and
        // one-pass CBR counts 2, so the first codec has 3. Two-pass VBR adds nothing here, yet its
        // codec is still listed, with 0.
        struct Video {
            const char* name;
            LONG control;
        } videos[] = {{"Windows Media Video 9", 3},
                      {"Windows Media Video 9 Screen", 2},
                      {"Windows Media Video 9 Advanced", 0}};
        for (const Video& v : videos) {
            CVideoCodecInfo* codec = system.GetVideoCodecs().Find(v.name, "");
            ASSERT_NE(nullptr, codec) << v.name;
            EXPECT_EQ(v.control, codec->GetEncoderControl()) << v.name;
            EXPECT_EQ(4, codec->GetBlockSize());
            EXPECT_TRUE(codec->IsActivated());
            EXPECT_TRUE(codec->GetVirtual());
            EXPECT_NE(nullptr, system.GetVideoCodecs().FindCodec(kSplitterWindowsMedia, v.name));
        }
        CAudioCodecInfo* wma = system.GetAudioCodecs().Find("Windows Media Audio 9", "");
        ASSERT_NE(nullptr, wma);
        // The three stereo formats at 44100 Hz share one entry, and neither the 96000 Hz nor the
        // 8000 Hz format adds another.
        ASSERT_EQ(1, wma->GetSampleRateCount()) << "only formats of 1 or 2 channels up to 48 kHz";
        EXPECT_EQ(44100u, wma->GetSampleRate(0)->GetSampleRate());
        EXPECT_EQ(nullptr, system.GetAudioCodecs().Find("Windows Media Audio 9 Lossless", ""))
            << "a codec without constant bit rate is left out";
    }
    EXPECT_TRUE(info.Balanced());
    EXPECT_EQ(1, info.refs);
    EXPECT_EQ(1, manager->refs);
}

TEST_F(WindowsMediaSystemTest, StreamsAreChosenByCodecRateAndPreference) {
    {
        TestSystem system;
        system.Use(manager);
        // The cases pin a tolerance of 96 bit/s. For 128096 all three formats qualify, being 96, 0
        // and 96 away, and preferAv decides, even against the exact match. For 128097 the two
        // formats at 128000 are 97 away, so f128av is taken although A/V is not preferred. For
        // 127904 f128av is 192 away and drops out.
        struct Case {
            const char* codec;
            ULONG bitrate;
            bool preferAv;
            IWMStreamConfig* expected;
        } cases[] = {
            {"Windows Media Audio 9", 128096, false, f128},
            {"Windows Media Audio 9", 128096, true, f128av2},
            {"Windows Media Audio 9", 128097, false, f128av},
            {"Windows Media Audio 9", 127904, true, f128av2},
            {"Windows Media Audio 9", 200000, false, nullptr},
            {"Windows Media Audio 10", 128000, false, nullptr},
            {"Windows Media Audio 9 Lossless", 900000, false, nullptr},
        };
        for (const Case& c : cases) {
            IWMStreamConfig* stream = system.GetAudioStream(c.codec, 44100, 2, 16, c.bitrate, c.preferAv);
            EXPECT_EQ(c.expected, stream) << c.codec << " " << c.bitrate << " " << c.preferAv;
            // The returned stream carries a reference for the caller. Without this release the
            // chosen stream itself would fail the Balanced check.
            if (stream)
                stream->Release();
            EXPECT_TRUE(info.Balanced()) << "the other candidates are released";
        }
        // The bit rate matches, but no format has this sample rate.
        EXPECT_EQ(nullptr, system.GetAudioStream("Windows Media Audio 9", 48000, 2, 16, 128000, false));

        // Here the control is a demand on the codec: 0 asks for nothing beyond the name, 1 needs
        // one-pass VBR and 2 one-pass CBR. The Screen codec accepts only CBR, so 1 fails and 2
        // succeeds. The Advanced codec has no formats, so there is no stream to return for it.
        struct VideoCase {
            const char* codec;
            LONG control;
            bool found;
        } videos[] = {{"Windows Media Video 9", 0, true},        {"Windows Media Video 9", 1, true},
                      {"Windows Media Video 9", 4, false},       {"Windows Media Video 9 Screen", 1, false},
                      {"Windows Media Video 9 Screen", 2, true}, {"Windows Media Video 9 Advanced", 8, false},
                      {"Windows Media Video 8", 0, false}};
        for (const VideoCase& v : videos) {
            IWMStreamConfig* stream = system.GetVideoStream(v.codec, v.control);
            EXPECT_EQ(v.found, stream != nullptr) << v.codec << " " << v.control;
            if (stream)
                stream->Release();
        }
        EXPECT_TRUE(info.Balanced());
    }
    EXPECT_EQ(1, manager->refs);
}

// A custom profile is read whole, as UTF-16 text, and listed under its
// version; an unreadable file adds nothing.
TEST_F(WindowsMediaSystemTest, CustomProfilesAreReadFromTheirFiles) {
    TestTempFolder temp;
    std::string path = temp.Path("custom.prx");
    const char text[] = "Custom\n";
    std::vector<BYTE> bytes;
    // Widens each character to a little-endian UTF-16 unit, with neither byte order mark nor
    // terminator, so 7 characters become 14 bytes.
    for (const char* c = text; *c; ++c) {
        bytes.push_back(static_cast<BYTE>(*c));
        bytes.push_back(0);
    }
    // Opened without sharing, so the handle has to be closed before ReadProfile can open the file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);

    // The caller owns the returned array and frees it with delete[].
    std::unique_ptr<BYTE[]> read(CWindowsMediaSystem2::ReadProfile(path.c_str()));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, memcmp(bytes.data(), read.get(), bytes.size()));
    // Bytes 14 and 15 lie behind the file's contents, so the array has to be at least two bytes
    // longer than the file.
    EXPECT_EQ(0, read[bytes.size()] | read[bytes.size() + 1]) << "a 16-bit zero ends the text";
    EXPECT_EQ(nullptr, CWindowsMediaSystem2::ReadProfile(temp.Path("missing.prx").c_str()));
    {
        TestSystem system;
        system.Use(runtime.manager);
        // The missing file comes first, while the list is still empty, so anything it added would
        // show in the count.
        system.PopulateCustomWmvProfileFromPath(temp.Path("missing.prx").c_str());
        EXPECT_EQ(0, system.GetProfiles().GetVersionCount());
        system.PopulateCustomWmvProfileFromPath(path.c_str());
        CWmProfileVersion* nine = system.GetProfiles().Find(9);
        ASSERT_NE(nullptr, nine);
        ASSERT_EQ(1, nine->GetProfileCount());
        EXPECT_STREQ("Custom", nine->GetProfile(0)->GetName());
    }
    EXPECT_FALSE(runtime.OverReleased());
}
