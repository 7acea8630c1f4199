/*
 * Wraps audio and video capture devices as graph filters. Setting a display name looks up the
 * device name in the device list, and Create then builds the filter from its moniker and applies
 * the stored settings: connector, level and buffering for sound, picture size and frame rate for
 * video. Only a failing moniker makes Create fail; a device that lacks one of the optional
 * interfaces keeps its own settings. The sound setters also reach a filter that already exists,
 * and the sound card buffer choice is kept in settings.ini, not in the object.
 */
#include "graphengine/inputs/CCaptureDevices2.h"

#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/dshowbase/CMediaType.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

#include <uuids.h>

#include <cmath>
#include <cstdlib>

namespace {

// The platform's mixer of one capture input; Wine's headers only name it.
// The leading methods are the ones used here.
const GUID kIIdAudioInputMixer = {
    0x54C39221, 0x8380, 0x11D0, {0xB3, 0xF0, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
// Calls go by vtable slot, so the order must stay as it is. Only put_Enable and put_MixLevel are
// called; the methods between them hold their places.
struct IInputMixer : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE put_Enable(BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Enable(BOOL* enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mono(BOOL mono) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mono(BOOL* mono) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MixLevel(double level) = 0;
};

const GUID kAudioInputCategory = {
    0x33D9A762, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const GUID kVideoInputCategory = {
    0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};

CString PinName(IPin* pin) {
    PIN_INFO info = {};
    if (FAILED(pin->QueryPinInfo(&info)))
        return CString();
    // QueryPinInfo adds a reference to the owning filter, which would keep the device alive if it
    // were not released here.
    if (info.pFilter)
        info.pFilter->Release();
    char name[MAX_PIN_NAME * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof(name), nullptr, nullptr);
    return CString(name);
}

// The first pin of the direction, and of the major type unless null.
IPin* FirstPin(IBaseFilter* filter, PIN_DIRECTION direction, const GUID* major) {
    // The pin returned carries a reference that the caller must release; pins passed over are
    // released in the loop.
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION dir;
        bool match = SUCCEEDED(pin->QueryDirection(&dir)) && dir == direction;
        if (match && major) {
            IEnumMediaTypes* types = nullptr;
            match = false;
            if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types) {
                AM_MEDIA_TYPE* type = nullptr;
                // Only the first type a pin offers is looked at, so a pin that lists the wanted
                // major type second does not match.
                if (types->Next(1, &type, nullptr) == S_OK) {
                    match = type->majortype == *major;
                    DeleteMediaType(type);
                }
                types->Release();
            }
        }
        if (match)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

CIniProfile SettingsProfile() {
    CIniProfile profile;
    CString path = UDirectoryUtils::GetCommonAppDataDirectory() + "settings.ini";
    profile.SetIniFile(path);
    return profile;
}

} // namespace

CAudioCapture2::CAudioCapture2(CDirectShowGraph* graph, const char* name)
    : CCaptureDeviceFilter(graph, name), mAutomaticLevel(true), mLevel(50) {
    mCategory = kAudioInputCategory;
}

CAudioCapture2::~CAudioCapture2() { Release(); }

void CAudioCapture2::SetDisplayName(const char* name) {
    CCaptureDeviceFilter::SetDisplayName(name);
    // With no device list the device name becomes empty.
    SetDeviceName(CAudioDevicesInfo::sInfo ? (const char*)CAudioDevicesInfo::sInfo->FindDevice(mDisplayName)
                                           : "");
}

bool CAudioCapture2::Create() {
    if (!CreateFromMoniker())
        return false;
    // The connector and the level could not be applied earlier, as both need the filter's pins. A
    // device without such a pin or mixer is left alone and still counts as created.
    EnableConnector(true);
    ApplyLevel();
    if (GetSettingUseSoundCardBuffer()) {
        IPin* output = FirstPin(mFilter, PINDIR_OUTPUT, &MEDIATYPE_Audio);
        IAMBufferNegotiation* negotiation = nullptr;
        if (output && SUCCEEDED(output->QueryInterface(IID_IAMBufferNegotiation,
                                                       reinterpret_cast<void**>(&negotiation)))) {
            // Asks for three buffers; -1 leaves size, alignment and prefix to the filter. The
            // suggestion has to come before the pin is connected.
            ALLOCATOR_PROPERTIES properties = {3, -1, -1, -1};
            negotiation->SuggestAllocatorProperties(&properties);
            negotiation->Release();
        }
        if (output)
            output->Release();
    }
    return true;
}

IPin* CAudioCapture2::FindConnectorPin() const {
    // With no filter or no connector name there is no pin, which turns EnableConnector and
    // ApplyLevel into no-ops. A pin that is found carries a reference for the caller to release.
    if (!mFilter || mConnector.IsEmpty())
        return nullptr;
    IEnumPins* pins = nullptr;
    if (FAILED(mFilter->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION dir;
        if (SUCCEEDED(pin->QueryDirection(&dir)) && dir == PINDIR_INPUT && PinName(pin) == mConnector)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

void CAudioCapture2::EnableConnector(bool enable) {
    IPin* pin = FindConnectorPin();
    IInputMixer* mixer = nullptr;
    if (pin && SUCCEEDED(pin->QueryInterface(kIIdAudioInputMixer, reinterpret_cast<void**>(&mixer)))) {
        mixer->put_Enable(enable ? TRUE : FALSE);
        mixer->Release();
    }
    if (pin)
        pin->Release();
}

void CAudioCapture2::ApplyLevel() {
    IPin* pin = FindConnectorPin();
    IInputMixer* mixer = nullptr;
    if (pin && SUCCEEDED(pin->QueryInterface(kIIdAudioInputMixer, reinterpret_cast<void**>(&mixer)))) {
        // A manual level is a percentage: 50 becomes 0.5 and 100 becomes 1.0. Automatic sends -1.0
        // instead, and mLevel keeps its value.
        mixer->put_MixLevel(mAutomaticLevel ? -1.0 : mLevel * 0.01);
        mixer->Release();
    }
    if (pin)
        pin->Release();
}

void CAudioCapture2::SetConnector(const char* connector) {
    // The old input is switched off before the name changes, because the pin is looked up by
    // mConnector. Without a filter the name is just stored, and Create switches the input on.
    if (mFilter)
        EnableConnector(false);
    mConnector = connector ? connector : "";
    if (mFilter)
        EnableConnector(true);
}

void CAudioCapture2::SetLevel(bool automatic, BYTE level) {
    // An unchanged setting does not touch the device.
    if (automatic == mAutomaticLevel && level == mLevel)
        return;
    mAutomaticLevel = automatic;
    mLevel = level;
    if (mFilter)
        ApplyLevel();
}

bool CAudioCapture2::GetSettingUseSoundCardBuffer() {
    CIniProfile profile = SettingsProfile();
    CRegistry value("Sound Card", "Hardware Buffer", &profile);
    // The default is 0, so the buffer suggestion is made only after the setting has been turned
    // on.
    return value.GetValue(0) != 0;
}

void CAudioCapture2::SetSettingUseSoundCardBuffer(bool use) {
    CIniProfile profile = SettingsProfile();
    UDirectoryUtils::EstablishPath(profile.GetPath());
    CRegistry value("Sound Card", "Hardware Buffer", &profile);
    value.SetValue(use ? 1 : 0);
}

CVideoCapture2::CVideoCapture2(CDirectShowGraph* graph, const char* name)
    : CCaptureDeviceFilter(graph, name), mWidth(320), mHeight(240), mFrameRate(0.0), mStreamConfig(nullptr),
      mVideoControl(nullptr) {
    mCategory = kVideoInputCategory;
}

CVideoCapture2::~CVideoCapture2() { CVideoCapture2::Release(); }

void CVideoCapture2::SetDisplayName(const char* name) {
    CCaptureDeviceFilter::SetDisplayName(name);
    SetDeviceName(CVideoDevicesInfo::sInfo ? (const char*)CVideoDevicesInfo::sInfo->FindDevice(mDisplayName)
                                           : "");
}

bool CVideoCapture2::Create() {
    if (!CreateFromMoniker())
        return false;
    IPin* output = FirstPin(mFilter, PINDIR_OUTPUT, &MEDIATYPE_Video);
    if (output) {
        // If this query or the next one fails, the pointer is left null. SelectFormat then does
        // nothing and Create still succeeds.
        output->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(&mStreamConfig));
        output->Release();
    }
    mFilter->QueryInterface(IID_IAMVideoControl, reinterpret_cast<void**>(&mVideoControl));
    SelectFormat();
    return true;
}

void CVideoCapture2::SelectFormat() {
    int count = 0, size = 0;
    // GetStreamCaps fills the caller's buffer with as many bytes as the device reports, so a size
    // other than the 128 of caps is refused.
    if (!mStreamConfig || mWidth == 0 || mHeight == 0 ||
        FAILED(mStreamConfig->GetNumberOfCapabilities(&count, &size)) || size != 128)
        return;
    BYTE caps[128];
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        if (FAILED(mStreamConfig->GetStreamCaps(i, &type, caps)) || !type)
            continue;
        const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
        EColorFormat color = UDirectShowUtils::GetColorFormat(type);
        // The format type is checked before pbFormat is cast below. Sizes are compared without
        // sign, since a top-down picture has a negative height: 240 and -240 both match 240.
        bool match = color != 0 && color != 100 &&
                     (type->formattype == FORMAT_VideoInfo || type->formattype == FORMAT_VideoInfo2) &&
                     header && std::abs(header->biWidth) == mWidth && std::abs(header->biHeight) == mHeight;
        if (match) {
            if (mFrameRate != 0.0) {
                // Frame time in units of 100 ns: 25 frames a second give 400000. A rate of 0.0
                // keeps the device's own frame time.
                REFERENCE_TIME frame = static_cast<REFERENCE_TIME>(std::lround(10000000.0 / mFrameRate));
                if (type->formattype == FORMAT_VideoInfo)
                    reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame = frame;
                else
                    reinterpret_cast<VIDEOINFOHEADER2*>(type->pbFormat)->AvgTimePerFrame = frame;
            }
            mStreamConfig->SetFormat(type);
        }
        // The type was allocated for this call and is freed whether it matched or not, before the
        // first match ends the search.
        DeleteMediaType(type);
        if (match)
            return;
    }
}

void CVideoCapture2::Release() {
    // These interfaces belong to the filter, so they go before the base class releases it. Nulling
    // them lets the destructor call this again after an earlier Release.
    if (mStreamConfig) {
        mStreamConfig->Release();
        mStreamConfig = nullptr;
    }
    if (mVideoControl) {
        mVideoControl->Release();
        mVideoControl = nullptr;
    }
    CCaptureDeviceFilter::Release();
}
