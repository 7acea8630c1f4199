/*
 * Offers the Windows Media profiles and codecs installed on the machine. Construction creates the
 * profile manager from a library loaded at run time, files the system and custom profiles by
 * version in mProfiles, and adds the codecs to the shared video and audio lists, which must exist
 * by then to be filled. Afterwards GetVideoStream and GetAudioStream find a codec by the name it
 * was listed under and return a stream configuration that the caller must release. Without a
 * profile manager nothing is listed and both return null.
 */
#include "graphengine/system/CWindowsMediaSystem2.h"

#include "basicutils/framework/UStringBuffer.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <mmreg.h>

#include <cstring>
#include <memory>

// {7E51F487-4D93-4F98-8AB4-27D0565ADC51}
EXTERN_C const GUID IID_IWMCodecInfo3 = {
    0x7e51f487, 0x4d93, 0x4f98, {0x8a, 0xb4, 0x27, 0xd0, 0x56, 0x5a, 0xdc, 0x51}};

namespace {

// Must match the signature and calling convention of WMCreateProfileManager, since the address
// from GetProcAddress is cast without a check.
typedef HRESULT(STDMETHODCALLTYPE* TCreateProfileManager)(IWMProfileManager**);

// {73646976-0000-0010-8000-00AA00389B71}, {73647561-0000-0010-8000-00AA00389B71}
const GUID kVideoType = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const GUID kAudioType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
// {05589F81-C356-11CE-BF01-00AA0055595A}
const GUID kWaveFormat = {0x05589f81, 0xc356, 0x11ce, {0xbf, 0x01, 0x00, 0xaa, 0x00, 0x55, 0x59, 0x5a}};

const char kProfilesFolder[] = "WM Profiles";
const ULONG kBitrateTolerance = 96;

// Chooses the mode, constant or variable bitrate and number of passes, for which the codec's
// formats are enumerated from then on. It must therefore come before the format count and format
// calls. False means that the codec does not take the mode, which the callers use as a test of
// support.
bool SetEnumeration(IWMCodecInfo3* info, REFGUID type, DWORD codec, bool vbr, DWORD passes) {
    BOOL value = vbr ? TRUE : FALSE;
    if (FAILED(info->SetCodecEnumerationSetting(type, codec, g_wszVBREnabled, WMT_TYPE_BOOL,
                                                reinterpret_cast<const BYTE*>(&value), sizeof(value))))
        return false;
    return SUCCEEDED(info->SetCodecEnumerationSetting(
        type, codec, g_wszNumPasses, WMT_TYPE_DWORD, reinterpret_cast<const BYTE*>(&passes), sizeof(passes)));
}

CString CodecName(IWMCodecInfo3* info, REFGUID type, DWORD codec) {
    DWORD length = 0;
    // The first call only asks for the length. The buffer has one zeroed character more, so the
    // name is terminated in any case.
    if (FAILED(info->GetCodecName(type, codec, nullptr, &length)) || length == 0)
        return CString();
    std::unique_ptr<WCHAR[]> name(new WCHAR[length + 1]());
    if (FAILED(info->GetCodecName(type, codec, name.get(), &length)))
        return CString();
    return CString(UStringBuffer::ToMultiByte(name.get()));
}

// The stream's wave format, copied; false when it carries none.
bool ReadWaveFormat(IWMStreamConfig* stream, WAVEFORMATEX& wave) {
    IWMMediaProps* props = nullptr;
    if (!stream || FAILED(stream->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props))) ||
        !props)
        return false;
    bool found = false;
    DWORD size = 0;
    // The size is asked for first because the format block follows the structure in the same
    // buffer. That buffer is freed on leaving the block, so the wave format is copied out.
    if (SUCCEEDED(props->GetMediaType(nullptr, &size)) && size >= sizeof(WM_MEDIA_TYPE)) {
        std::unique_ptr<BYTE[]> bytes(new BYTE[size]());
        WM_MEDIA_TYPE* type = reinterpret_cast<WM_MEDIA_TYPE*>(bytes.get());
        if (SUCCEEDED(props->GetMediaType(type, &size)) && IsEqualGUID(type->formattype, kWaveFormat) &&
            type->pbFormat && type->cbFormat >= sizeof(PCMWAVEFORMAT)) {
            // The format may be as short as the 16 bytes of PCMWAVEFORMAT, which has no cbSize;
            // clearing first leaves that field 0. Longer formats are cut to the size of
            // WAVEFORMATEX.
            std::memset(&wave, 0, sizeof(wave));
            std::memcpy(&wave, type->pbFormat, type->cbFormat < sizeof(wave) ? type->cbFormat : sizeof(wave));
            found = true;
        }
    }
    props->Release();
    return found;
}

} // namespace

CWindowsMediaSystem2::CWindowsMediaSystem2() {
    // With sLoadWm off the library is not loaded, and no profiles or codecs are added.
    if (!sLoadWm)
        return;
    mRuntime.Load("wmvcore.dll");
    if (mRuntime.LoadLibraryA()) {
        auto create = reinterpret_cast<TCreateProfileManager>(
            reinterpret_cast<void*>(GetProcAddress(mRuntime.GetModule(), "WMCreateProfileManager")));
        // The other methods test mProfileManager for null, so a failed creation must not leave
        // anything else in it.
        if (!create || FAILED(create(&mProfileManager)))
            mProfileManager = nullptr;
    }
    PopulateWmvProfiles();
    AddWindowsMediaCodecs();
}

CWindowsMediaSystem2::~CWindowsMediaSystem2() {
    // The profiles hold references to the manager: they go first.
    while (mProfiles.GetVersionCount() > 0) {
        // Takes the first version each time, since removing one moves the rest down; the
        // collection lets go of it before it is deleted.
        CWmProfileVersion* version = mProfiles.GetVersion(0);
        mProfiles.RemoveVersion(version);
        delete version;
    }
    if (mProfileManager)
        mProfileManager->Release();
    mProfileManager = nullptr;
}

unsigned short CWindowsMediaSystem2::GetVersionNumber(WMT_VERSION version) {
    switch (version) {
    case WMT_VER_4_0:
        return 4;
    case WMT_VER_7_0:
        return 7;
    case WMT_VER_8_0:
        return 8;
    case WMT_VER_9_0:
        return 9;
    default:
        // Other versions are filed under 0, as are custom profiles whose version cannot be read.
        return 0;
    }
}

void CWindowsMediaSystem2::PopulateWmvProfiles() {
    if (!mProfileManager)
        return;
    IWMProfileManager2* manager = nullptr;
    // Without this interface the custom profiles are not read either.
    if (FAILED(mProfileManager->QueryInterface(IID_IWMProfileManager2, reinterpret_cast<void**>(&manager))) ||
        !manager)
        return;
    PopulateSystemWmvProfiles(manager);
    manager->Release();
    PopulateCustomWmvProfiles();
}

void CWindowsMediaSystem2::PopulateSystemWmvProfiles(IWMProfileManager2* manager) {
    static const WMT_VERSION versions[] = {WMT_VER_4_0, WMT_VER_7_0, WMT_VER_8_0, WMT_VER_9_0};
    for (WMT_VERSION version : versions)
        PopulateWmvProfile(manager, version);
}

void CWindowsMediaSystem2::PopulateWmvProfile(IWMProfileManager2* manager, WMT_VERSION version) {
    // The version set here decides which profiles the count and index in QueryProfiles refer to.
    if (SUCCEEDED(manager->SetSystemProfileVersion(version)))
        QueryProfiles(manager, GetVersionNumber(version));
}

void CWindowsMediaSystem2::QueryProfiles(IWMProfileManager2* manager, unsigned short version) {
    DWORD count = 0;
    if (FAILED(manager->GetSystemProfileCount(&count)))
        return;
    for (DWORD i = 0; i < count; ++i) {
        IWMProfile* profile = nullptr;
        // The profile's reference goes to the new CWmProfile2 and is not released here. A profile
        // that fails to load is skipped and the rest are still read.
        if (SUCCEEDED(manager->LoadSystemProfile(i, &profile)) && profile)
            mProfiles.AddSetting(version, new CWmProfile2(mProfileManager, profile));
    }
}

void CWindowsMediaSystem2::PopulateCustomWmvProfiles() {
    CDirectoryPath folder(UDirectoryUtils::GetAppDirectory() + kProfilesFolder + "\\");
    folder.Populate("prx");
    // Folders are listed whole: walk them entry by entry.
    std::vector<const CDirectoryPath*> pending{&folder};
    // The list works as a stack in place of recursion. Its pointers lead into folder, which has to
    // outlive the loop.
    while (!pending.empty()) {
        const CDirectoryPath* dir = pending.back();
        pending.pop_back();
        for (int i = 0; i < dir->GetPathCount(); ++i) {
            CPath* entry = dir->GetPath(i);
            if (entry->IsDir())
                pending.push_back(static_cast<const CDirectoryPath*>(entry));
            else
                PopulateCustomWmvProfileFromPath(entry->GetFilePath());
        }
    }
}

void CWindowsMediaSystem2::PopulateCustomWmvProfileFromPath(const char* path) {
    if (!mProfileManager)
        return;
    // The profile is handed over as wide text without a length, so it relies on the terminating
    // zero that ReadProfile adds.
    std::unique_ptr<BYTE[]> text(ReadProfile(path));
    if (!text)
        return;
    IWMProfile* profile = nullptr;
    if (FAILED(mProfileManager->LoadProfileByData(reinterpret_cast<const WCHAR*>(text.get()), &profile)) ||
        !profile)
        return;
    WMT_VERSION version = WMT_VER_9_0;
    // A profile without a readable version is kept, under number 0.
    if (FAILED(profile->GetVersion(&version)))
        version = static_cast<WMT_VERSION>(0);
    mProfiles.AddSetting(GetVersionNumber(version), new CWmProfile2(mProfileManager, profile));
}

// Returns the file's bytes in an array the caller must free with delete[], or null on failure. The
// three extra bytes are zero: a file of 4 bytes has a whole zero character after it, and one of 5
// bytes has its last character filled up by one zero and then the terminator.
BYTE* CWindowsMediaSystem2::ReadProfile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD size = GetFileSize(file, nullptr);
    BYTE* bytes = nullptr;
    // A profile is a small text: anything near 4 GB is no profile.
    if (size != INVALID_FILE_SIZE && size < 0x10000000) {
        // Rounded to whole characters, then the terminating zero.
        bytes = new BYTE[size + 3]();
        DWORD read = 0;
        // A short read counts as failure, so a truncated profile is not passed on.
        if (!ReadFile(file, bytes, size, &read, nullptr) || read != size) {
            delete[] bytes;
            bytes = nullptr;
        }
    }
    CloseHandle(file);
    return bytes;
}

// The caller owns the returned reference and must release it. Null means that there is no manager
// or that it lacks this interface.
IWMCodecInfo3* CWindowsMediaSystem2::GetCodecInfo() const {
    IWMCodecInfo3* info = nullptr;
    if (!mProfileManager ||
        FAILED(mProfileManager->QueryInterface(IID_IWMCodecInfo3, reinterpret_cast<void**>(&info))))
        return nullptr;
    return info;
}

void CWindowsMediaSystem2::AddWindowsMediaCodecs() {
    IWMCodecInfo3* info = GetCodecInfo();
    if (!info)
        return;
    AddWindowsMediaVideoCodecs(info);
    AddWindowsMediaAudioCodecs(info);
    info->Release();
}

void CWindowsMediaSystem2::AddWindowsMediaVideoCodecs(IWMCodecInfo3* info) {
    CVideoCodecsInfo* list = CVideoCodecsInfo::sInfo;
    DWORD count = 0;
    if (!list || FAILED(info->GetCodecInfoCount(kVideoType, &count)))
        return;
    for (DWORD i = 0; i < count; ++i) {
        CString name = CodecName(info, kVideoType, i);
        // The name is the key by which GetVideoStream finds the codec again, so one without a name
        // is left out.
        if (name.IsEmpty())
            continue;
        CVideoCodecInfo* codec = list->Add(name, "");
        codec->Activate(true);
        codec->SetLoad(false);
        codec->SetVirtual(true);
        codec->SetBlockSize(4);
        codec->SetSupported(kSplitterWindowsMedia, true);
        // Adds 2 when the codec takes one-pass constant bitrate and 1 when it takes one-pass
        // variable bitrate: a codec with both gets 3, one with neither 0.
        LONG control = 0;
        if (SetEnumeration(info, kVideoType, i, false, 1))
            control += 2;
        if (SetEnumeration(info, kVideoType, i, true, 1))
            control += 1;
        codec->SetEncoderControl(control);
    }
}

void CWindowsMediaSystem2::AddWindowsMediaAudioCodecs(IWMCodecInfo3* info) {
    CAudioCodecsInfo* list = CAudioCodecsInfo::sInfo;
    DWORD count = 0;
    if (!list || FAILED(info->GetCodecInfoCount(kAudioType, &count)))
        return;
    for (DWORD i = 0; i < count; ++i) {
        // Only codecs that take one-pass constant bitrate are listed. The same call selects the
        // formats that are counted below, and GetAudioStream repeats it so as to search the same
        // set.
        if (!SetEnumeration(info, kAudioType, i, false, 1))
            continue;
        CString name = CodecName(info, kAudioType, i);
        if (name.IsEmpty())
            continue;
        CAudioCodecInfo* codec = list->Add(name, "");
        codec->Activate(true);
        codec->SetLoad(false);
        codec->SetVirtual(true);
        codec->SetSupported(kSplitterWindowsMedia, true);
        DWORD formats = 0;
        // The codec is already in the list at this point and stays there without settings.
        if (FAILED(info->GetCodecFormatCount(kAudioType, i, &formats)))
            continue;
        for (DWORD f = 0; f < formats; ++f)
            AddWindowsMediaAudioCodecFormat(info, i, f, codec);
    }
}

void CWindowsMediaSystem2::AddWindowsMediaAudioCodecFormat(IWMCodecInfo3* info, DWORD codec, DWORD format,
                                                           CAudioCodecInfo* target) {
    IWMStreamConfig* stream = nullptr;
    if (FAILED(info->GetCodecFormat(kAudioType, codec, format, &stream)) || !stream)
        return;
    WAVEFORMATEX wave;
    // Keeps mono and stereo formats up to 48000 Hz with more than 20 bytes per second. The bitrate
    // is stored in bits, so 8005 bytes per second become 64040, the unit GetAudioStream expects.
    if (ReadWaveFormat(stream, wave) && (wave.nChannels == 1 || wave.nChannels == 2) &&
        wave.nSamplesPerSec <= 48000 && wave.nAvgBytesPerSec > 20)
        target->AddSetting(wave.nSamplesPerSec, wave.nChannels, wave.wBitsPerSample,
                           wave.nAvgBytesPerSec * 8);
    stream->Release();
}

IWMStreamConfig* CWindowsMediaSystem2::GetVideoStream(const char* codecName, LONG encoderControl) {
    IWMCodecInfo3* info = GetCodecInfo();
    if (!info || !codecName)
        return info ? (info->Release(), nullptr) : nullptr;
    // Controls 1, 4 and 8 ask for variable bitrate, the last two in two passes; any other value
    // means one pass at constant bitrate.
    bool vbr = encoderControl == 1 || encoderControl == 4 || encoderControl == 8;
    DWORD passes = (encoderControl == 4 || encoderControl == 8) ? 2 : 1;
    IWMStreamConfig* result = nullptr;
    DWORD count = 0;
    if (SUCCEEDED(info->GetCodecInfoCount(kVideoType, &count))) {
        // The search ends at the first codec of that name that yields a stream. Its format 0 is
        // used, and if that cannot be had the loop goes on to the next codec.
        for (DWORD i = 0; i < count && !result; ++i) {
            if (!SetEnumeration(info, kVideoType, i, vbr, passes) ||
                CodecName(info, kVideoType, i) != codecName)
                continue;
            DWORD formats = 0;
            if (SUCCEEDED(info->GetCodecFormatCount(kVideoType, i, &formats)) && formats > 0 &&
                FAILED(info->GetCodecFormat(kVideoType, i, 0, &result)))
                result = nullptr;
        }
    }
    info->Release();
    return result;
}

bool CWindowsMediaSystem2::IsWithinBitrate(ULONG formatBitrate, ULONG bitrate) {
    // The smaller is taken from the larger because the values are unsigned. For a wanted 64000, a
    // format of 64040 differs by 40 and passes, while 64104 differs by 104 and does not.
    ULONG difference = formatBitrate > bitrate ? formatBitrate - bitrate : bitrate - formatBitrate;
    return difference <= kBitrateTolerance;
}

void CWindowsMediaSystem2::CollectAudioStreams(IWMCodecInfo3* info, DWORD codec, ULONG sampleRate,
                                               WORD channels, WORD bits, ULONG bitrate,
                                               std::vector<SAudioCandidate>& candidates) {
    DWORD formats = 0;
    if (FAILED(info->GetCodecFormatCount(kAudioType, codec, &formats)))
        return;
    for (DWORD f = 0; f < formats; ++f) {
        IWMStreamConfig* stream = nullptr;
        DWORD length = 0;
        // The first call gives the stream and the length of the description, the second fills in
        // the text. The second also returns a stream reference of its own, which is released at
        // once.
        if (FAILED(info->GetCodecFormatDesc(kAudioType, codec, f, &stream, nullptr, &length)) || !stream)
            continue;
        std::unique_ptr<WCHAR[]> text(new WCHAR[length + 1]());
        IWMStreamConfig* again = nullptr;
        if (length &&
            SUCCEEDED(info->GetCodecFormatDesc(kAudioType, codec, f, &again, text.get(), &length)) && again)
            again->Release();
        WAVEFORMATEX wave;
        if (ReadWaveFormat(stream, wave) && wave.nSamplesPerSec == sampleRate && wave.nChannels == channels &&
            wave.wBitsPerSample == bits && IsWithinBitrate(wave.nAvgBytesPerSec * 8, bitrate)) {
            // The description is the only place where this code can tell formats meant to
            // accompany video from the others; without a text the flag is false.
            bool audioVideo = std::strstr(UStringBuffer::ToMultiByte(text.get()), "A/V") != nullptr;
            // The candidate takes over the stream's reference, which FindBestFitAudioStream later
            // returns or releases.
            candidates.push_back({stream, audioVideo});
        } else {
            stream->Release();
        }
    }
}

IWMStreamConfig* CWindowsMediaSystem2::FindBestFitAudioStream(std::vector<SAudioCandidate>& candidates,
                                                              bool preferAv) {
    if (candidates.empty())
        return nullptr;
    // The first candidate is the fallback, and the last later one with the wanted flag replaces
    // it. For flags false, true, true, preferring A/V picks index 2, and not preferring it stays
    // at index 0.
    size_t pick = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
        if (candidates[i].audioVideo == preferAv)
            pick = i;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (i != pick)
            candidates[i].stream->Release();
    IWMStreamConfig* chosen = candidates[pick].stream;
    // The references have been released or handed to the caller, so the list must not keep the
    // pointers.
    candidates.clear();
    return chosen;
}

IWMStreamConfig* CWindowsMediaSystem2::GetAudioStream(const char* codecName, ULONG sampleRate, WORD channels,
                                                      WORD bits, ULONG bitrate, bool preferAv) {
    IWMCodecInfo3* info = GetCodecInfo();
    if (!info)
        return nullptr;
    std::vector<SAudioCandidate> candidates;
    DWORD count = 0;
    if (codecName && SUCCEEDED(info->GetCodecInfoCount(kAudioType, &count))) {
        for (DWORD i = 0; i < count; ++i) {
            if (!SetEnumeration(info, kAudioType, i, false, 1) || CodecName(info, kAudioType, i) != codecName)
                continue;
            CollectAudioStreams(info, i, sampleRate, channels, bits, bitrate, candidates);
            // Only the first codec of that name is searched, even if none of its formats fits; the
            // empty list then gives null.
            break;
        }
    }
    info->Release();
    return FindBestFitAudioStream(candidates, preferAv);
}
