// The frame classes first: the runtime's headers bring macros that clash with them.
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/dialogs/CErrorDialog.h"

#include "graphengine/chains/CWmFileWriters2.h"

#include "graphengine/chains/COutsideWriters.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/chains/UOutsideInterfaces.h"
#include "graphengine/codecs/CWmProfile2.h"
#include "graphengine/codecs/CWmProfilesInfo.h"
#include "graphengine/codecs/WmSdk.h"
#include "graphengine/system/CDirectShowSystem2.h"

#include <uuids.h>

#include <cmath>
#include <vector>

namespace {

const GUID kAsfWriter = {0x7C23220E, 0x55BB, 0x11D3, {0x8B, 0x16, 0x00, 0xC0, 0x4F, 0xB6, 0xBD, 0x3D}};
const GUID kPropertyVault = {0x72995A79, 0x5090, 0x42A4, {0x9C, 0x8C, 0xD9, 0xD0, 0xB6, 0xD3, 0x4B, 0xE5}};

// The vault is told the value's size along with its bytes, so the one-byte bool is first widened
// to a four-byte BOOL to match WMT_TYPE_BOOL.
void SetBool(IWMPropertyVault* vault, const WCHAR* name, bool value) {
    BOOL b = value ? TRUE : FALSE;
    vault->SetProperty(name, WMT_TYPE_BOOL, reinterpret_cast<BYTE*>(&b), sizeof(b));
}

void SetDword(IWMPropertyVault* vault, const WCHAR* name, DWORD value) {
    vault->SetProperty(name, WMT_TYPE_DWORD, reinterpret_cast<BYTE*>(&value), sizeof(value));
}

} // namespace

const GUID kConfigAsfWriter2 = {0x7989CCAA, 0x53F0, 0x44F0, {0x88, 0x4A, 0xF3, 0xB0, 0x3F, 0x6A, 0xE0, 0x66}};

// Both input pins exist from construction and belong to this object until its destructor. The
// configuration interface stays null until Create has made the filter.
CWmFileWriter2::CWmFileWriter2(CDirectShowGraph* graph, const char* name)
    : CMediaFileWriter(graph, name), mVideoOn(true), mAudioOn(true), mConfig(nullptr),
      mVideoPin(CreateWriterInputPin(this, "Video", MEDIATYPE_Video)),
      mAudioPin(CreateWriterInputPin(this, "Audio", MEDIATYPE_Audio)) {
    mId = kAsfWriter;
    mOwnComponent = false;
    mStandardComponent = true;
}

// Release has to run before the deletes, because it calls into both pins.
CWmFileWriter2::~CWmFileWriter2() {
    Release();
    delete mVideoPin;
    delete mAudioPin;
}

// The interface is fetched before ConfigureFilter runs, since UseProfile refuses to work without
// it. A repeated call keeps the interface already held. A failure cleans up nothing here; that is
// left to Release.
bool CWmFileWriter2::Create() {
    if (!CreateFileSink())
        return false;
    if (!mConfig)
        mConfig = QueryFilterInterface<IOutsideAsfWriter>(mFilter, kConfigAsfWriter2);
    if (!mConfig)
        return false;
    return ConfigureFilter();
}

// The interface and the pins are let go before the base class releases its own part, as they hang
// on the filter.
void CWmFileWriter2::Release() {
    ReleaseFilterInterface(mConfig);
    mVideoPin->Release();
    mAudioPin->Release();
    CMediaFileWriter::Release();
}

CString CWmFileWriter2::GetPromptText() const {
    return CString("Failed to create ") + mName + " component.\n" + kRuntimeText + kInstallQuestion;
}

void CWmFileWriter2::PromptCreateError() {
    if (CErrorDialog::Prompt(GetPromptText(), kInstallButton)) {
        CString address = UWebAddresses::GetWmfDownloadAddress();
        // Opening goes through the shell, so a string that does not pass as a web address is
        // dropped without a message.
        if (UWebAddresses::IsWebAddress(address))
            UShellUtils::Open(address);
    }
}

// Fails when Create has not yet obtained the interface or the profile is null. The caller keeps
// its reference to the profile and must still release it. The index mode counts too: if it cannot
// be set, the whole call fails.
bool CWmFileWriter2::UseProfile(IWMProfile* profile) {
    if (!mConfig || !profile)
        return false;
    if (FAILED(mConfig->ConfigureFilterUsingProfile(profile)))
        return false;
    return SUCCEEDED(mConfig->SetIndexMode(TRUE));
}

// The mode is compared as a whole value, so a sum such as 3 is rejected. The attributes are reset
// first, which leaves an unknown mode with one pass and everything off. For example, mode 64 gives
// enabled, two passes and peak, while mode 1 gives enabled, one pass and quality.
bool GetWmVbrAttributes(int mode, SWmVbrAttributes& a) {
    a = SWmVbrAttributes{false, 1, false, false, false};
    switch (mode) {
    case 1:
        a.enabled = true;
        a.quality = true;
        return true;
    case 2:
    case 16:
        a.bitRateOnStream = true;
        return true;
    case 4:
    case 32:
        a.enabled = true;
        a.passes = 2;
        return true;
    case 8:
    case 64:
        a.enabled = true;
        a.passes = 2;
        a.peak = true;
        return true;
    default:
        return false;
    }
}

CWmCodecFileWriter2::CWmCodecFileWriter2(CDirectShowGraph* graph, const char* name)
    : CWmFileWriter2(graph, name), mWidth(320), mHeight(240), mFrameRate(29.97), mVbrMode(1),
      mVideoBitRate(320000), mVideoQuality(95), mAudioSampleRate(44100), mChannels(2), mBitsPerSample(16),
      mAudioQualityMode(2), mAudioBitRate(0), mAudioQuality(95) {}

// Builds an empty profile, adds the audio and then the video stream, and hands it to UseProfile.
// With both codec names empty it succeeds without touching the filter's configuration.
bool CWmCodecFileWriter2::ConfigureBeforeConnect() {
    if (mVideoCodecName.IsEmpty() && mAudioCodecName.IsEmpty())
        return true;
    CDirectShowSystem2* system = CDirectShowSystem2::sSystem;
    IWMProfileManager* manager = system ? system->GetProfileManager() : nullptr;
    IWMProfile* profile = nullptr;
    // A null system gives a null manager, so this test also covers the uses of system below.
    if (!manager || FAILED(manager->CreateEmptyProfile(WMT_VER_9_0, &profile)) || !profile)
        return false;
    bool added = true;
    // Audio takes stream number 1 and video 2; with audio off, video gets 1.
    WORD next = 1;
    if (mAudioOn) {
        IWMStreamConfig* audio = system->GetAudioStream(mAudioCodecName, ULONG(mAudioSampleRate), mChannels,
                                                        mBitsPerSample, ULONG(mAudioBitRate), mVideoOn);
        // A missing audio stream clears added, which skips the video part and makes the call fail.
        added = audio && SUCCEEDED(audio->SetStreamNumber(next)) && SUCCEEDED(profile->AddStream(audio));
        if (audio)
            audio->Release();
        next = 2;
    }
    if (added && mVideoOn) {
        IWMStreamConfig* video = system->GetVideoStream(mVideoCodecName, mVbrMode);
        added = video && SUCCEEDED(video->SetBitrate(DWORD(mVideoBitRate))) &&
                SUCCEEDED(video->SetStreamNumber(next));
        // A zero size or rate leaves the stream's format as it came, and also keeps the division
        // below valid. Failures inside this block do not clear added.
        if (added && mWidth && mHeight && mFrameRate > 0) {
            IWMMediaProps* props = nullptr;
            DWORD size = 0;
            // The first GetMediaType call, with a null buffer, only reports the size, which covers
            // the format block behind the structure as well.
            if (SUCCEEDED(video->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props))) &&
                SUCCEEDED(props->GetMediaType(nullptr, &size)) && size >= sizeof(WM_MEDIA_TYPE)) {
                std::vector<BYTE> bytes(size);
                WM_MEDIA_TYPE* type = reinterpret_cast<WM_MEDIA_TYPE*>(bytes.data());
                // The format block is read as a VIDEOINFOHEADER only after its type and length
                // confirm it.
                if (SUCCEEDED(props->GetMediaType(type, &size)) && type->formattype == FORMAT_VideoInfo &&
                    type->pbFormat && type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
                    VIDEOINFOHEADER* info = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
                    SetRect(&info->rcSource, 0, 0, mWidth, mHeight);
                    info->rcTarget = info->rcSource;
                    // Frame time is in units of 100 ns: 25 frames per second gives 400000, and
                    // 29.97 gives 333667.
                    info->AvgTimePerFrame = REFERENCE_TIME(std::lround(10000000.0 / mFrameRate));
                    info->dwBitRate = DWORD(mVideoBitRate);
                    info->bmiHeader.biWidth = mWidth;
                    info->bmiHeader.biHeight = mHeight;
                    info->bmiHeader.biSizeImage = 0;
                    // The edits so far touch only the local buffer; this writes them back to the
                    // stream.
                    props->SetMediaType(type);
                }
            }
            if (props)
                props->Release();
        }
        SWmVbrAttributes vbr;
        IWMPropertyVault* vault = nullptr;
        // An unknown mode sets no properties, yet the stream is still added.
        if (added && GetWmVbrAttributes(mVbrMode, vbr) &&
            SUCCEEDED(video->QueryInterface(kPropertyVault, reinterpret_cast<void**>(&vault)))) {
            SetBool(vault, L"_VBRENABLED", vbr.enabled);
            SetDword(vault, L"_PASSESUSED", vbr.passes);
            if (vbr.quality)
                SetDword(vault, L"_VBRQUALITY", mVideoQuality);
            if (vbr.peak)
                SetDword(vault, L"_RMAX", DWORD(mVideoBitRate));
            vault->Release();
        }
        added = added && SUCCEEDED(profile->AddStream(video));
        if (video)
            video->Release();
    }
    bool used = added && UseProfile(profile);
    profile->Release();
    return used;
}

CWmProfileFileWriter2::CWmProfileFileWriter2(CDirectShowGraph* graph, const char* name)
    : CWmFileWriter2(graph, name), mProfileVersion(8) {}

namespace {

// Null stands alike for no loaded list, an unknown version and an unknown name. The result stays
// with the list, so callers must not delete it.
CWmProfile2* FindListedProfile(unsigned short version, const char* name) {
    CWmProfileVersion* entry = CWmProfilesInfo::sInfo ? CWmProfilesInfo::sInfo->Find(version) : nullptr;
    return entry ? entry->Find(name) : nullptr;
}

} // namespace

// An empty name succeeds and leaves the filter's configuration alone. With audio on the listed
// profile is used directly; otherwise a video-only clone is used and deleted here, leaving the
// listed one with its audio.
bool CWmProfileFileWriter2::ConfigureBeforeConnect() {
    if (mProfileName.IsEmpty())
        return true;
    CWmProfile2* profile = FindListedProfile(mProfileVersion, mProfileName);
    if (!profile)
        return false;
    if (mAudioOn)
        return UseProfile(profile->GetProfile());
    CWmProfile2* clone = profile->CloneVideoOnly();
    bool used = clone && UseProfile(clone->GetProfile());
    delete clone;
    return used;
}

CWmProfileResizingFileWriter2::CWmProfileResizingFileWriter2(CDirectShowGraph* graph, const char* name)
    : CWmProfileFileWriter2(graph, name), mResizeFrameRate(0.0), mResizeWidth(0), mResizeHeight(0) {}

// Here an empty name is a failure, unlike in the base class. Size and rate go into a clone, so the
// shared listed profile keeps its own values.
bool CWmProfileResizingFileWriter2::ConfigureBeforeConnect() {
    if (mProfileName.IsEmpty())
        return false;
    CWmProfile2* profile = FindListedProfile(mProfileVersion, mProfileName);
    if (!profile)
        return false;
    CWmProfile2* clone = profile->CloneWith(mResizeWidth, mResizeHeight, mResizeFrameRate, mAudioOn);
    bool used = clone && UseProfile(clone->GetProfile());
    delete clone;
    return used;
}
