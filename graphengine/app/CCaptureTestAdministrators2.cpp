/*
 * Opens capture devices whose records are still incomplete and writes what their filters report
 * back into those records. Test builds a graph and runs LoopDevices, which has the subclass fill
 * mItems and then probes the devices one after another. A probe creates input filters in the
 * shared graph, selects the device by display name, reads pins or stream capabilities and releases
 * the filters again. The mark around each probe outlives a crash, so a device that brought the
 * program down is passed over next time. The subclasses notify their device list once the loop is
 * over.
 */
#include "graphengine/app/CCaptureTestAdministrators2.h"

#include "graphengine/app/CTestInputFilters2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/inputs/CCaptureDevices2.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "platform/dshowbase/CMediaType.h"
#include "windowsutils/CIniProfile.h"

#include <uuids.h>

namespace {

// The platform's external device and transport controls of a DV camcorder.
const GUID kExtDeviceInterface = {
    0xB5730A90, 0x1A2C, 0x11CF, {0x8C, 0x23, 0x00, 0xAA, 0x00, 0x6B, 0x68, 0x14}};
const GUID kExtTransportInterface = {
    0xA03CD5F0, 0x3045, 0x11CF, {0x8C, 0x44, 0x00, 0xAA, 0x00, 0x6B, 0x68, 0x14}};

// Only the presence of the interface matters, so the reference the query returned is given back at
// once.
bool Answers(IBaseFilter* filter, const GUID& iid) {
    IUnknown* unknown = QueryFilterInterface<IUnknown>(filter, iid);
    if (!unknown)
        return false;
    unknown->Release();
    return true;
}

// The first output pin of the filter that offers video, the caller's reference.
IPin* FirstVideoOutput(IBaseFilter* filter) {
    IEnumPins* pins = nullptr;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    // Next returns S_FALSE at the end of the pins, so only S_OK means that a pin was delivered.
    // The loop also stops at the first match.
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        IEnumMediaTypes* types = nullptr;
        bool video = false;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            SUCCEEDED(pin->EnumMediaTypes(&types)) && types) {
            AM_MEDIA_TYPE* type = nullptr;
            while (!video && types->Next(1, &type, nullptr) == S_OK) {
                // Only the comparison result is kept, so the type can be freed right away, whether
                // it matched or not.
                video = IsEqualGUID(type->majortype, MEDIATYPE_Video);
                DeleteMediaType(type);
            }
            types->Release();
        }
        // The matching pin keeps the reference from Next and hands it to the caller, who must
        // release it; other pins are released here.
        if (video)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

// Turns one capability of the driver into settings of width, height, frame rate and colour. If the
// driver lists frame rates for this size, each becomes a setting; otherwise one setting is added
// with the format's own rate. An unknown colour format or a missing format block adds nothing.
void AddCapability(CVideoCaptureDevice2* device, IAMVideoControl* control, IPin* pin, int index,
                   const AM_MEDIA_TYPE& type) {
    EColorFormat color = UDirectShowUtils::GetColorFormat(&type);
    if (color == 0 || !type.pbFormat)
        return;
    const BITMAPINFOHEADER* header = nullptr;
    REFERENCE_TIME frameTime = 0;
    // The length is checked before the cast so that a short format block is not read past its end.
    // Any other format type leaves header null and the capability is dropped.
    if (IsEqualGUID(type.formattype, FORMAT_VideoInfo) && type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        header = &info->bmiHeader;
        frameTime = info->AvgTimePerFrame;
    } else if (IsEqualGUID(type.formattype, FORMAT_VideoInfo2) && type.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        header = &info->bmiHeader;
        frameTime = info->AvgTimePerFrame;
    }
    if (!header)
        return;
    // A negative biHeight marks a top-down picture, not a different size: -480 is recorded as 480.
    LONG width = header->biWidth < 0 ? -header->biWidth : header->biWidth;
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    WORD w = static_cast<WORD>(width), h = static_cast<WORD>(height);
    LONG count = 0;
    LONGLONG* rates = nullptr;
    SIZE size = {width, height};
    if (control && pin && SUCCEEDED(control->GetFrameRateList(pin, index, size, &count, &rates)) && rates &&
        count > 0) {
        // The list holds frame durations in units of 100 ns, so 400000 gives 25 frames per second
        // and 333333 about 30. A duration of zero or less is stored as rate 0.0 instead of being
        // divided by.
        for (LONG i = 0; i < count; ++i)
            device->AddSetting(w, h, rates[i] > 0 ? 10000000.0 / double(rates[i]) : 0.0, color);
        // The driver allocates the list with the COM allocator and the caller has to free it.
        CoTaskMemFree(rates);
        return;
    }
    // Reached when there is no control, no pin or no usable list. CoTaskMemFree accepts null, so
    // an empty list and none at all need no separate handling.
    CoTaskMemFree(rates);
    device->AddSetting(w, h, frameTime > 0 ? 10000000.0 / double(frameTime) : 0.0, color);
}

// The folder is established before the profile is pointed at the file, because an ini file cannot
// be created in a missing folder and the marks would be lost.
void BindMarks(CIniProfile& profile) {
    CString file = UTestMarks::GetMarksFile(UTestMarks::kDevicesFile);
    UDirectoryUtils::EstablishPath(file);
    profile.SetIniFile(file);
}

} // namespace

// The argument is ignored; it only keeps the signature the subclasses pass on.
CCaptureTestAdministrator2::CCaptureTestAdministrator2(bool) {}

CCaptureTestAdministrator2::~CCaptureTestAdministrator2() { Release(); }

// Starts from a released state so that nothing of an earlier run is left in the graph. The final
// Release also runs when CreateGraph failed, which clears whatever was built up to then.
void CCaptureTestAdministrator2::Test() {
    Reset();
    Release();
    if (CreateGraph())
        LoopDevices();
    Release();
}

void CCaptureTestAdministrator2::LoopDevices() {
    CIniProfile profile;
    BindMarks(profile);
    LoadDevices();
    for (int i = 0; i < mItems.GetItemCount(); ++i) {
        CCaptureDevice2* device = static_cast<CCaptureDevice2*>(mItems.GetItem(i));
        // LoadDevices has already filtered the list. Asking again just before the probe passes
        // over a device whose record was filled in the meantime.
        if (!device || !NeedTest(device))
            continue;
        // A mark still set here comes from a probe that never returned, so the device is not
        // opened again.
        if (UTestMarks::GetBlocked(&profile, device->GetDisplayName()) != 0)
            continue;
        // The order of these three calls is the crash protection: if the driver takes the process
        // down inside TestDevice, the mark stays at 1. Moving it after the probe would let the
        // same device crash every run.
        UTestMarks::SetBlocked(&profile, device->GetDisplayName(), 1);
        TestDevice(device);
        UTestMarks::SetBlocked(&profile, device->GetDisplayName(), 0);
    }
}

CAudioCaptureTestAdministrator2::CAudioCaptureTestAdministrator2(bool unused)
    : CCaptureTestAdministrator2(unused) {}

// The notification is sent once after the whole loop, even if no device needed a test, rather than
// once per device.
void CAudioCaptureTestAdministrator2::LoopDevices() {
    CCaptureTestAdministrator2::LoopDevices();
    if (CAudioDevicesInfo::sInfo)
        CAudioDevicesInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

// The old items are cleared first, so a missing device list leaves nothing to test instead of the
// previous run's devices.
void CAudioCaptureTestAdministrator2::LoadDevices() {
    mItems.Clear();
    CAudioDevicesInfo* devices = CAudioDevicesInfo::sInfo;
    for (int i = 0; devices && i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        if (device && NeedTest(device))
            mItems.Add(device);
    }
}

// A null device or one of another kind fails the cast and is not tested.
bool CAudioCaptureTestAdministrator2::NeedTest(CCaptureDevice2* device) {
    CAudioCaptureDevice2* audio = dynamic_cast<CAudioCaptureDevice2*>(device);
    return audio && audio->GetConnectorCount() == 0;
}

// Leaves the record untouched if the filters cannot be created. The static cast holds because
// CreateInputFilters of this class makes that very type. The device must be selected before
// Create, which opens it.
void CAudioCaptureTestAdministrator2::TestDevice(CCaptureDevice2* device) {
    CAudioCaptureDevice2* audio = dynamic_cast<CAudioCaptureDevice2*>(device);
    if (!audio || !CreateInputFilters())
        return;
    CAudioDeviceTestInputFilters2* input = static_cast<CAudioDeviceTestInputFilters2*>(mInputFilters);
    input->SelectDevice(audio->GetDisplayName());
    if (input->Create())
        TestFilter(input->GetDevice()->GetFilter(), audio);
    ReleaseInputFilters();
}

// Walks all pins and adds a connector for each input pin; output pins are only released.
void CAudioCaptureTestAdministrator2::TestFilter(IBaseFilter* filter, CAudioCaptureDevice2* device) {
    IEnumPins* pins = nullptr;
    if (!filter || !device || FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info;
        if (SUCCEEDED(pin->QueryPinInfo(&info))) {
            if (info.dir == PINDIR_INPUT) {
                // A pin name has at most MAX_PIN_NAME wide characters, and a double-byte code page
                // needs up to two bytes for each, hence twice the length.
                char name[MAX_PIN_NAME * 2] = "";
                WideCharToMultiByte(CP_ACP, 0, info.achName, -1, name, sizeof name, nullptr, nullptr);
                device->Add(name);
            }
            // QueryPinInfo adds a reference to the owning filter. It must be released for output
            // pins too, or the filter would outlive its graph.
            if (info.pFilter)
                info.pFilter->Release();
        }
        pin->Release();
    }
    pins->Release();
}

// Creates the filters only if none are held, which is why TestDevice releases them after each
// device. The graph has to exist by now, as it is passed to the constructor.
bool CAudioCaptureTestAdministrator2::CreateInputFilters() {
    if (!mInputFilters)
        mInputFilters = new CAudioDeviceTestInputFilters2(mGraph);
    return true;
}

CVideoCaptureTestAdministrator2::CVideoCaptureTestAdministrator2(bool unused)
    : CCaptureTestAdministrator2(unused) {}

void CVideoCaptureTestAdministrator2::LoopDevices() {
    CCaptureTestAdministrator2::LoopDevices();
    if (CVideoDevicesInfo::sInfo)
        CVideoDevicesInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

void CVideoCaptureTestAdministrator2::LoadDevices() {
    mItems.Clear();
    CVideoDevicesInfo* devices = CVideoDevicesInfo::sInfo;
    for (int i = 0; devices && i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        if (device && NeedTest(device))
            mItems.Add(device);
    }
}

// Either a recorded stream output or a single frame size is enough to count the device as known.
bool CVideoCaptureTestAdministrator2::NeedTest(CCaptureDevice2* device) {
    CVideoCaptureDevice2* video = dynamic_cast<CVideoCaptureDevice2*>(device);
    return video && !video->GetHasStream() && video->GetSizeCount() == 0;
}

// Records first whether the device delivers a stream. A stream device is then only checked for DV,
// while any other has its capabilities listed into sizes, rates and colours.
void CVideoCaptureTestAdministrator2::TestDevice(CCaptureDevice2* device) {
    CVideoCaptureDevice2* video = dynamic_cast<CVideoCaptureDevice2*>(device);
    if (!video || !CreateInputFilters())
        return;
    CVideoDeviceTestInputFilters2* input = static_cast<CVideoDeviceTestInputFilters2*>(mInputFilters);
    input->SelectDevice(video->GetDisplayName());
    if (input->Create()) {
        CVideoCapture2* capture = input->GetDevice();
        IBaseFilter* filter = capture->GetFilter();
        bool stream = capture->GetStreamPinCount() > 0;
        video->SetHasStream(stream);
        video->SetHasMore(capture->HasSettings());
        if (stream) {
            // Both interfaces must answer; a device with only one of them is not recorded as DV.
            video->SetIsDv(Answers(filter, kExtDeviceInterface) && Answers(filter, kExtTransportInterface));
        } else if (IAMStreamConfig* config = capture->GetStreamConfig()) {
            int count = 0, size = 0;
            // GetStreamCaps fills a structure of the size reported here, so it must match the
            // 128-byte buffer below. With any other size the capabilities are not read.
            if (SUCCEEDED(config->GetNumberOfCapabilities(&count, &size)) && size == 128) {
                // May be null; AddCapability then falls back to the frame time in each format.
                IPin* pin = FirstVideoOutput(filter);
                BYTE caps[128];
                for (int i = 0; i < count; ++i) {
                    AM_MEDIA_TYPE* type = nullptr;
                    // One failing index is skipped and the remaining capabilities are still read.
                    if (FAILED(config->GetStreamCaps(i, &type, caps)) || !type)
                        continue;
                    AddCapability(video, capture->GetVideoControl(), pin, i, *type);
                    // GetStreamCaps hands over ownership of the type; AddCapability only reads it.
                    DeleteMediaType(type);
                }
                if (pin)
                    pin->Release();
            }
        }
    }
    // Also reached when Create failed, so that the next device gets new filters and not those of
    // this one.
    ReleaseInputFilters();
}

bool CVideoCaptureTestAdministrator2::CreateInputFilters() {
    if (!mInputFilters)
        mInputFilters = new CVideoDeviceTestInputFilters2(mGraph);
    return true;
}
