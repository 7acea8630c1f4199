/*
 * Every object made here is owned by the runtime's pool, while Release only counts, so a pointer
 * stays valid until the FakeWmRuntime itself is destroyed. A test builds a profile through the
 * runtime, and the code under test can then save it to text and load an equal one through the
 * manager. Edits take a round trip: GetStream gives a copy, SetMediaType or SetBitrate changes
 * that copy, and ReconfigStream writes it back to the stored stream with the same stream number.
 * After the work is done, OverReleased looks through the pool for a count that ever went below
 * zero.
 */
#pragma once

// A small stand-in of the Windows Media runtime's profile objects: a manager
// that saves a profile to text and loads it back, profiles whose GetStream
// hands out copies (a change counts only once ReconfigStream stores it), and
// stream configurations with a video-info media type. Objects live in the
// runtime's pool, so a reference count that drops below zero is seen instead
// of freeing anything twice.

#include "graphengine/codecs/WmSdk.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Declared ahead because profiles and the manager keep a reference to the runtime, while the
// runtime's own constructor needs both of those classes complete.
class FakeWmRuntime;

// Reference counting shared by the fake objects. A new object starts at one reference, which
// belongs to whoever asked for it.
class FakeUnknown {
public:
    LONG refs = 1;
    // The smallest count ever reached. It stays low even if a later AddRef lifts refs again: a
    // release too many takes refs from 0 to -1, and lowest keeps the -1.
    LONG lowest = 1;
    ULONG Add() { return static_cast<ULONG>(++refs); }
    ULONG Drop() {
        if (--refs < lowest)
            lowest = refs;
        // Clamped because the COM return type is unsigned; -1 would otherwise reach the caller as
        // 4294967295.
        return static_cast<ULONG>(refs < 0 ? 0 : refs);
    }
    // The pool deletes objects through FakeUnknown pointers, so the destructor has to be virtual
    // for the derived parts, such as a profile's vector and string, to be destroyed.
    virtual ~FakeUnknown() {}
};

// One object serves both as stream configuration and as its media properties, so both interfaces
// share one reference count and one set of fields.
class FakeStream : public FakeUnknown, public IWMStreamConfig, public IWMMediaProps {
public:
    GUID type = MEDIATYPE_Video;
    WORD number = 1;
    DWORD bitrate = 0;
    // False for a stream without a VIDEOINFOHEADER, such as the audio streams; GetMediaType then
    // reports no format block.
    bool hasVideoInfo = true;
    VIDEOINFOHEADER info{};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // IUnknown is answered through IWMStreamConfig because the class inherits it twice and a
        // plain cast would be ambiguous. The two interface pointers have different addresses, so
        // each must be cast before it is stored in the void pointer.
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

    HRESULT STDMETHODCALLTYPE GetStreamType(GUID* t) override {
        *t = type;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetStreamNumber(WORD* n) override {
        *n = number;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetStreamNumber(WORD n) override {
        number = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetStreamName(WCHAR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamName(LPCWSTR_WMSDK_TYPE_SAFE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetConnectionName(WCHAR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetConnectionName(LPCWSTR_WMSDK_TYPE_SAFE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBitrate(DWORD* b) override {
        *b = bitrate;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBitrate(DWORD b) override {
        bitrate = b;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBufferWindow(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBufferWindow(DWORD) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetType(GUID* t) override {
        *t = type;
        return S_OK;
    }
    // Meant to be called twice: with a null media it gives the size to allocate, then it fills a
    // buffer of at least that size. In a 32-bit build a video stream needs 72 + 88 = 160 bytes, an
    // audio stream only the 72 of the structure.
    HRESULT STDMETHODCALLTYPE GetMediaType(WM_MEDIA_TYPE* media, DWORD* size) override {
        DWORD format = hasVideoInfo ? sizeof info : 0;
        DWORD needed = sizeof(WM_MEDIA_TYPE) + format;
        if (!media) {
            *size = needed;
            return S_OK;
        }
        // A short buffer is refused before anything is written to it, and *size is left as the
        // caller set it.
        if (*size < needed)
            return E_INVALIDARG;
        // Fields that are not set below, such as the subtype and pUnk, therefore read as zero.
        std::memset(media, 0, sizeof *media);
        media->majortype = type;
        media->formattype = hasVideoInfo ? FORMAT_VideoInfo : FORMAT_WaveFormatEx;
        media->cbFormat = format;
        // The format block lies directly behind the structure in the caller's buffer, so pbFormat
        // is valid only as long as that buffer is, and there is nothing separate to free.
        media->pbFormat = format ? reinterpret_cast<BYTE*>(media + 1) : nullptr;
        if (format)
            std::memcpy(media->pbFormat, &info, sizeof info);
        *size = needed;
        return S_OK;
    }
    // Takes over the video header alone; the major type and format type passed in are ignored. On
    // a copy from GetStream this changes nothing in the profile until ReconfigStream is called.
    HRESULT STDMETHODCALLTYPE SetMediaType(WM_MEDIA_TYPE* media) override {
        // A missing or too short format block leaves info as it was, and the call still succeeds.
        if (media->pbFormat && media->cbFormat >= sizeof info)
            std::memcpy(&info, media->pbFormat, sizeof info);
        return S_OK;
    }

    // Copies the stream's settings field by field and leaves refs and lowest out: a plain
    // assignment would also carry over the other object's reference count.
    void CopyFrom(const FakeStream& other) {
        type = other.type;
        number = other.number;
        bitrate = other.bitrate;
        hasVideoInfo = other.hasVideoInfo;
        info = other.info;
    }
};

// Holds pointers to its stored streams, which the pool owns. Stream numbers identify streams here,
// so they should be unique within one profile.
class FakeProfile : public FakeUnknown, public IWMProfile {
public:
    explicit FakeProfile(FakeWmRuntime& runtime) : mRuntime(runtime) {}

    std::string name;
    std::vector<FakeStream*> streams;
    // Counts successful ReconfigStream calls, which lets a test tell a change that was stored from
    // one made only on a copy.
    int reconfigured = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IWMProfile)) {
            *out = static_cast<IWMProfile*>(this);
            Add();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE GetVersion(WMT_VERSION* v) override {
        *v = WMT_VER_9_0;
        return S_OK;
    }
    // A null text asks for the length alone. Lengths include the terminating zero, so the name
    // "abc" needs 4 characters.
    HRESULT STDMETHODCALLTYPE GetName(WCHAR* text, DWORD* length) override {
        DWORD needed = static_cast<DWORD>(name.size() + 1);
        if (text) {
            if (*length < needed)
                return E_INVALIDARG;
            // Runs up to and including size() so that the terminating zero is copied as well. The
            // cast to unsigned char keeps bytes above 127 from being sign-extended into other wide
            // characters.
            for (size_t i = 0; i <= name.size(); ++i)
                text[i] = static_cast<unsigned char>(name.c_str()[i]);
        }
        *length = needed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetName(const WCHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(WCHAR*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(const WCHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamCount(DWORD* count) override {
        *count = static_cast<DWORD>(streams.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetStream(DWORD index, IWMStreamConfig** out) override;
    HRESULT STDMETHODCALLTYPE GetStreamByNumber(WORD, IWMStreamConfig**) override { return E_NOTIMPL; }
    // Compares numbers, not pointers, since the caller usually holds a copy from GetStream whose
    // address is not in the list.
    HRESULT STDMETHODCALLTYPE RemoveStream(IWMStreamConfig* config) override {
        WORD number = static_cast<FakeStream*>(config)->number;
        for (size_t i = 0; i < streams.size(); ++i)
            if (streams[i]->number == number) {
                // Gives up the profile's own reference. The object itself stays in the pool, so
                // other pointers to it remain valid.
                streams[i]->Drop();
                streams.erase(streams.begin() + static_cast<long>(i));
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE RemoveStreamByNumber(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddStream(IWMStreamConfig*) override { return E_NOTIMPL; }
    // Finds the stored stream by the number of the one passed in. If the number was changed on the
    // copy, either no stream matches and E_INVALIDARG comes back, or a different stream is
    // overwritten.
    HRESULT STDMETHODCALLTYPE ReconfigStream(IWMStreamConfig* config) override {
        FakeStream* changed = static_cast<FakeStream*>(config);
        for (FakeStream* s : streams)
            if (s->number == changed->number) {
                s->CopyFrom(*changed);
                ++reconfigured;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE CreateNewStream(REFGUID, IWMStreamConfig**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMutualExclusionCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMutualExclusion(DWORD, IWMMutualExclusion**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMutualExclusion(IWMMutualExclusion*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddMutualExclusion(IWMMutualExclusion*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateNewMutualExclusion(IWMMutualExclusion**) override { return E_NOTIMPL; }

    // The stored stream at index (not a copy), for the test's checks.
    FakeStream* Stored(size_t index) const { return index < streams.size() ? streams[index] : nullptr; }

private:
    FakeWmRuntime& mRuntime;
};

// Saves and loads profiles as text. Calls that would need system or empty profiles answer
// E_NOTIMPL.
class FakeProfileManager : public FakeUnknown, public IWMProfileManager2 {
public:
    explicit FakeProfileManager(FakeWmRuntime& runtime) : mRuntime(runtime) {}

    // Set by a test to make LoadProfileByData fail, so that the caller's handling of a failed load
    // can be checked.
    bool failLoad = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // A request for the older manager interface gets the IWMProfileManager2 pointer, which is
        // valid because that interface derives from it.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IWMProfileManager) ||
            IsEqualGUID(iid, IID_IWMProfileManager2)) {
            *out = static_cast<IWMProfileManager2*>(this);
            Add();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

    HRESULT STDMETHODCALLTYPE CreateEmptyProfile(WMT_VERSION, IWMProfile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LoadProfileByID(REFGUID, IWMProfile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LoadProfileByData(const WCHAR* text, IWMProfile** out) override;
    HRESULT STDMETHODCALLTYPE SaveProfile(IWMProfile* profile, WCHAR* text, DWORD* length) override;
    HRESULT STDMETHODCALLTYPE GetSystemProfileCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LoadSystemProfile(DWORD, IWMProfile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSystemProfileVersion(WMT_VERSION*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSystemProfileVersion(WMT_VERSION) override { return E_NOTIMPL; }

private:
    FakeWmRuntime& mRuntime;
};

class FakeWmRuntime {
public:
    // The pool and the manager pointer are already initialised when the body runs, so New can be
    // used here.
    FakeWmRuntime() { manager = New<FakeProfileManager>(); }

    // For types built with a reference to the runtime. The returned pointer is not to be deleted:
    // the pool owns it, and the count of one it starts with is the caller's to release.
    template <class T> T* New() {
        T* object = new T(*this);
        mPool.emplace_back(object);
        return object;
    }
    FakeStream* NewStream() {
        FakeStream* s = new FakeStream;
        mPool.emplace_back(s);
        return s;
    }
    // A profile holding one reference, with a video stream of width × height
    // (a negative height for a top-down frame) and, when asked, an audio stream.
    FakeProfile* MakeProfile(const char* name, LONG width, LONG height, bool audio) {
        FakeProfile* profile = New<FakeProfile>();
        profile->name = name;
        AddVideo(profile, width, height);
        if (audio)
            AddAudio(profile);
        return profile;
    }
    // A profile without any video stream, for code that has to cope with finding none.
    FakeProfile* MakeAudioProfile(const char* name) {
        FakeProfile* profile = New<FakeProfile>();
        profile->name = name;
        AddAudio(profile);
        return profile;
    }
    // The video stream gets number 1 and AddAudio uses 2, so a profile should receive at most one
    // of each to keep lookups by number unambiguous.
    void AddVideo(FakeProfile* profile, LONG width, LONG height) {
        FakeStream* video = NewStream();
        video->number = 1;
        video->bitrate = 800000;
        video->info.bmiHeader.biWidth = width;
        video->info.bmiHeader.biHeight = height;
        // Frame time in units of 100 ns: 10000000 / 333333 is about 30 frames a second.
        video->info.AvgTimePerFrame = 333333;
        // The source rectangle has a positive height even for a top-down frame: a height of -240
        // gives a bottom of 240.
        SetRect(&video->info.rcSource, 0, 0, width, height < 0 ? -height : height);
        profile->streams.push_back(video);
    }
    void AddAudio(FakeProfile* profile) {
        FakeStream* sound = NewStream();
        sound->type = MEDIATYPE_Audio;
        sound->number = 2;
        sound->bitrate = 128000;
        sound->hasVideoInfo = false;
        profile->streams.push_back(sound);
    }
    // Whether any object of the runtime was released once too often.
    bool OverReleased() const {
        // Checks lowest and not refs, so an excess release is still found when a later AddRef has
        // hidden it.
        for (const auto& object : mPool)
            if (object->lowest < 0)
                return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<FakeUnknown>> mPool;

public:
    FakeProfileManager* manager = nullptr;
};

// Defined down here because it needs the complete FakeWmRuntime. An index past the end fails and
// leaves *out untouched.
inline HRESULT STDMETHODCALLTYPE FakeProfile::GetStream(DWORD index, IWMStreamConfig** out) {
    if (index >= streams.size())
        return E_INVALIDARG;
    // The copy starts with its own reference, which the caller must release; the stored stream's
    // count is not affected.
    FakeStream* copy = mRuntime.NewStream();
    copy->CopyFrom(*streams[index]);
    *out = copy;
    return S_OK;
}

// The text form: the name on the first line, then one line per stream.
inline HRESULT STDMETHODCALLTYPE FakeProfileManager::SaveProfile(IWMProfile* profile, WCHAR* text,
                                                                 DWORD* length) {
    // Valid only for profiles of this runtime, since the cast is not checked.
    FakeProfile* p = static_cast<FakeProfile*>(profile);
    std::string out = p->name + "\n";
    for (FakeStream* s : p->streams) {
        char line[200];
        // Seven numbers in the order LoadProfileByData reads them. A 320 by 240 video stream from
        // AddVideo gives "1 1 800000 1 320 240 333333", an audio stream "0 2 128000 0 0 0 0".
        // Other header fields, such as rcSource, are not written and are zero after loading.
        std::snprintf(
            line, sizeof line, "%d %u %lu %d %ld %ld %lld\n", IsEqualGUID(s->type, MEDIATYPE_Video) ? 1 : 0,
            s->number, static_cast<unsigned long>(s->bitrate), s->hasVideoInfo ? 1 : 0,
            static_cast<long>(s->info.bmiHeader.biWidth), static_cast<long>(s->info.bmiHeader.biHeight),
            static_cast<long long>(s->info.AvgTimePerFrame));
        out += line;
    }
    // Counts the terminating zero, with the same two-call use as GetName: first the length, then
    // the text.
    DWORD needed = static_cast<DWORD>(out.size() + 1);
    if (text) {
        if (*length < needed)
            return E_INVALIDARG;
        for (size_t i = 0; i <= out.size(); ++i)
            text[i] = static_cast<unsigned char>(out.c_str()[i]);
    }
    *length = needed;
    return S_OK;
}

inline HRESULT STDMETHODCALLTYPE FakeProfileManager::LoadProfileByData(const WCHAR* text, IWMProfile** out) {
    // Fails before a profile is made, so *out keeps the caller's value.
    if (failLoad || !text)
        return E_FAIL;
    std::string in;
    // Narrows each character to one byte, the reverse of the widening in SaveProfile.
    for (; *text; ++text)
        in += static_cast<char>(*text);
    FakeProfile* profile = mRuntime.New<FakeProfile>();
    // Without a line break the whole text becomes the name, and the profile has no streams.
    size_t end = in.find('\n');
    profile->name = in.substr(0, end);
    size_t pos = end == std::string::npos ? in.size() : end + 1;
    while (pos < in.size()) {
        size_t next = in.find('\n', pos);
        // For a last line without a line break next is npos; the length is then larger than what
        // remains, and substr stops at the end of the text.
        std::string line = in.substr(pos, next - pos);
        pos = next == std::string::npos ? in.size() : next + 1;
        int video = 0, hasInfo = 0;
        unsigned number = 0;
        unsigned long bitrate = 0;
        long width = 0, height = 0;
        long long avg = 0;
        // Lines that do not give all seven numbers, empty ones included, are skipped without
        // failing the load.
        if (std::sscanf(line.c_str(), "%d %u %lu %d %ld %ld %lld", &video, &number, &bitrate, &hasInfo,
                        &width, &height, &avg) != 7)
            continue;
        FakeStream* s = mRuntime.NewStream();
        s->type = video ? MEDIATYPE_Video : MEDIATYPE_Audio;
        s->number = static_cast<WORD>(number);
        s->bitrate = static_cast<DWORD>(bitrate);
        s->hasVideoInfo = hasInfo != 0;
        s->info.bmiHeader.biWidth = width;
        s->info.bmiHeader.biHeight = height;
        s->info.AvgTimePerFrame = avg;
        profile->streams.push_back(s);
    }
    *out = profile;
    return S_OK;
}
