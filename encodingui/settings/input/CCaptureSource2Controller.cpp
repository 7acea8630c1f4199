/*
 * Lets the user choose a capture device and, for audio, its connector and volume. The source
 * object stores the device by display name; FindIn looks this name up in the engine's device
 * lists, and each controller's ShowDevice decides which devices are offered. User input goes
 * through the Enter methods to the source, whose change messages return through Respond to the
 * Reflect methods. When a setter returns false, the control is set again from the stored value.
 * The audio controllers also follow the device lists as devices come and go.
 */
#include "encodingui/settings/input/CCaptureSource2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/codecs/CAudioCaptureDevice2.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "mediadata/CCaptureSource2.h"
#include "mfcutils/app/UWindowsUtils.h"

namespace {

// An unchecked cast: the object must be a CAudioSource2, the type the audio controllers name as
// expected. Null stays null.
CAudioSource2* AsAudio(CPersistObject* object) { return static_cast<CAudioSource2*>(object); }

// False for null and for other kinds of device. The casts to CAudioCaptureDevice2 below are made
// only after this test.
bool IsAudioDevice(CCaptureDevice2* device) {
    return device && device->IsInstanceOf(CAudioCaptureDevice2::kAudioCaptureDeviceType);
}

bool IsVideoDevice(CCaptureDevice2* device) {
    return device && device->IsInstanceOf(CVideoCaptureDevice2::kVideoCaptureDeviceType);
}

const CString& EmptyText() {
    // GetSourceName returns a reference, so the empty text has to outlive the call, which a
    // temporary would not.
    static const CString empty;
    return empty;
}

} // namespace

CCaptureSource2Controller::CCaptureSource2Controller(CDevicesInfo* devices)
    : mDevices(devices), mDeviceCombo(nullptr) {
    // Derived constructors run later and replace this with their narrower type.
    SetExpectedType(CCaptureSource2::kCaptureSourceType);
}

CCaptureSource2Controller::~CCaptureSource2Controller() {}

const CString& CCaptureSource2Controller::GetSourceName() {
    CCaptureSource2* source = static_cast<CCaptureSource2*>(GetObjectA());
    return source ? source->GetName() : EmptyText();
}

bool CCaptureSource2Controller::ShowDevice(CCaptureDevice2* device) {
    return device && device->IsActivated();
}

// The first device with the source's name decides. It is returned if ShowDevice accepts it;
// otherwise the result is null and the rest of the list is not searched. Null also comes back
// without a list or a source.
CCaptureDevice2* CCaptureSource2Controller::FindIn(CDevicesInfo* devices) {
    if (!devices || !GetObjectA())
        return nullptr;
    const CString& name = GetSourceName();
    for (int i = 0; i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        if (device && name == device->GetDisplayName())
            return ShowDevice(device) ? device : nullptr;
    }
    return nullptr;
}

CCaptureDevice2* CCaptureSource2Controller::GetDevice() { return FindIn(mDevices); }

CCaptureDevice2* CCaptureSource2Controller::GetFirstOffered() {
    if (!mDevices)
        return nullptr;
    for (int i = 0; i < mDevices->GetDeviceInfoCount(); ++i)
        if (ShowDevice(mDevices->GetDeviceInfo(i)))
            return mDevices->GetDeviceInfo(i);
    return nullptr;
}

// Adds without clearing, so that more than one list can go into the box. The callers check
// beforehand that the box has a window.
void CCaptureSource2Controller::AddOffered(CDevicesInfo* devices) {
    if (!devices)
        return;
    for (int i = 0; i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        if (ShowDevice(device))
            UControlUtils::AddItem(mDeviceCombo, device->GetDisplayName());
    }
}

void CCaptureSource2Controller::PopulateDeviceCombo() {
    if (!UControlUtils::HasWindow(mDeviceCombo))
        return;
    UControlUtils::ResetContent(mDeviceCombo);
    AddOffered(mDevices);
}

void CCaptureSource2Controller::ReflectDevice() {
    if (GetObjectA() && UControlUtils::HasWindow(mDeviceCombo))
        UControlUtils::SelectExact(mDeviceCombo, GetSourceName());
}

void CCaptureSource2Controller::EnterDevice() {
    CCaptureSource2* source = static_cast<CCaptureSource2*>(GetObjectA());
    if (source && UControlUtils::HasWindow(mDeviceCombo) &&
        !source->SetName(UControlUtils::GetSelectedText(mDeviceCombo)))
        ReflectDevice();
}

void CCaptureSource2Controller::Refresh() {
    // The entries must be there before one of them can be selected.
    PopulateDeviceCombo();
    ReflectDevice();
}

bool CCaptureSource2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == CNamedObject::kNamedObjectNameChanged) {
        ReflectDevice();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

CAudioSource2Controller::CAudioSource2Controller()
    : CCaptureSource2Controller(CAudioDevicesInfo::sInfo), mConnectorCombo(nullptr), mAutoRadio(nullptr),
      mManualRadio(nullptr), mSlider(nullptr), mPortLabel(nullptr), mVolumeLabel(nullptr) {
    SetExpectedType(CAudioSource2::kAudioSourceType);
    // Brings the messages about devices that appear or go, which Respond handles.
    if (mDevices)
        mDevices->AddListener(this);
}

CAudioSource2Controller::~CAudioSource2Controller() {
    // The list is used only while it is still the shared one. If sInfo has been cleared or
    // replaced since the constructor ran, the old pointer is not followed.
    if (mDevices && CAudioDevicesInfo::sInfo == mDevices)
        mDevices->RemoveListener(this);
}

// An audio device without a connector is not offered, as there is no input to choose on it.
bool CAudioSource2Controller::ShowDevice(CCaptureDevice2* device) {
    return device && device->IsActivated() && IsAudioDevice(device) &&
           static_cast<CAudioCaptureDevice2*>(device)->GetConnectorCount() > 0;
}

// A device of another kind, such as a camcorder found by CDvAudioSource2Controller, gives null
// here, so callers treat it as having no connectors.
CAudioCaptureDevice2* CAudioSource2Controller::GetAudioDevice() {
    CCaptureDevice2* device = GetDevice();
    return IsAudioDevice(device) ? static_cast<CAudioCaptureDevice2*>(device) : nullptr;
}

void CAudioSource2Controller::SetMoreControls(CComboBox* connectorCombo, CButton* autoRadio,
                                              CButton* manualRadio, CSliderCtrl* slider) {
    mConnectorCombo = connectorCombo;
    mAutoRadio = autoRadio;
    mManualRadio = manualRadio;
    mSlider = slider;
    // Positions from 0 to 100 fit the unsigned char that EnterVolume passes on. The range can be
    // set only once the slider has a window.
    if (UControlUtils::HasWindow(mSlider))
        mSlider->SetRange(0, 100, TRUE);
}

void CAudioSource2Controller::SetMoreStatics(CStatic* portLabel, CStatic* volumeLabel) {
    mPortLabel = portLabel;
    mVolumeLabel = volumeLabel;
}

void CAudioSource2Controller::PopulateConnectorCombo() {
    CAudioCaptureDevice2* device = GetAudioDevice();
    // Without an audio device the box keeps its old entries; ReflectDevice hides it in that case.
    if (!GetObjectA() || !device || !UControlUtils::HasWindow(mConnectorCombo))
        return;
    UControlUtils::ResetContent(mConnectorCombo);
    for (LONG i = 0; i < device->GetConnectorCount(); ++i)
        if (CAudioCaptureConnector2* connector = device->GetConnector(i))
            UControlUtils::AddItem(mConnectorCombo, connector->GetName());
}

void CAudioSource2Controller::ReflectDevice() {
    CCaptureSource2Controller::ReflectDevice();
    CAudioSource2* source = AsAudio(GetObjectA());
    if (!source)
        return;
    CAudioCaptureDevice2* device = GetAudioDevice();
    // The labels, the connector box and the radio buttons appear or vanish together, depending on
    // whether the device has connectors.
    bool connectors = device && device->GetConnectorCount() > 0;
    for (CWnd* control :
         {static_cast<CWnd*>(mPortLabel), static_cast<CWnd*>(mConnectorCombo),
          static_cast<CWnd*>(mVolumeLabel), static_cast<CWnd*>(mAutoRadio), static_cast<CWnd*>(mManualRadio)})
        UWindowsUtils::ShowWindow(control, connectors);
    // The slider needs manual volume as well: a device with two connectors and automatic volume
    // shows both radio buttons but no slider.
    UWindowsUtils::ShowWindow(mSlider, connectors && !source->GetAutoVolume());
    // The new device has its own connectors, so the box is refilled before the stored one is
    // selected.
    PopulateConnectorCombo();
    ReflectConnector();
}

void CAudioSource2Controller::ReflectConnector() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (source && UControlUtils::HasWindow(mConnectorCombo))
        UControlUtils::SelectExact(mConnectorCombo, source->GetConnector());
}

void CAudioSource2Controller::ReflectAutoVolume() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (!source)
        return;
    UWindowsUtils::SetCheck(mAutoRadio, source->GetAutoVolume());
    UWindowsUtils::SetCheck(mManualRadio, !source->GetAutoVolume());
    UWindowsUtils::ShowWindow(mSlider, !source->GetAutoVolume());
}

void CAudioSource2Controller::ReflectVolume() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (source && UControlUtils::HasWindow(mSlider))
        mSlider->SetPos(source->GetVolume());
}

void CAudioSource2Controller::EnterConnector() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (source && UControlUtils::HasWindow(mConnectorCombo) &&
        !source->SetConnector(UControlUtils::GetSelectedText(mConnectorCombo)))
        ReflectConnector();
}

void CAudioSource2Controller::EnterAutoVolume(bool on) {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (source && !source->SetAutoVolume(on))
        ReflectAutoVolume();
}

void CAudioSource2Controller::EnterVolume() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (source && UControlUtils::HasWindow(mSlider) &&
        !source->SetVolume(static_cast<unsigned char>(mSlider->GetPos())))
        ReflectVolume();
}

// A stored device that is still offered is kept. Otherwise the first offered device takes its
// place, or an empty name if there is none.
void CAudioSource2Controller::SetDefault() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (!source)
        return;
    // Without the engine's list the stored device name is kept.
    if (mDevices && !GetDevice()) {
        CCaptureDevice2* first = GetFirstOffered();
        source->SetName(first ? first->GetDisplayName() : "");
    }
    // Needed even when the device stays, because the stored connector may not be one of its own.
    SetDefaultConnector();
}

void CAudioSource2Controller::SetDefaultConnector() {
    CAudioSource2* source = AsAudio(GetObjectA());
    CAudioCaptureDevice2* device = GetAudioDevice();
    // A connector that the device does have is the user's choice and is kept.
    if (!source || !device || device->GetConnectorCount() == 0 || device->Find(source->GetConnector()))
        return;
    // A connector close to the preferred name comes first, then connector 0, which is in range
    // because the count was checked above.
    CAudioCaptureConnector2* connector = device->FindClose(kPreferredConnector);
    if (!connector)
        connector = device->GetConnector(0);
    if (connector)
        source->SetConnector(connector->GetName());
}

void CAudioSource2Controller::HotPlugAddDevice(CCaptureDevice2*) {
    // A new device is taken up only by a source without a name. A named source keeps its name even
    // if that device is absent, and the refresh just lists the newcomer.
    if (GetSourceName().IsEmpty())
        SetDefault();
    Refresh();
}

void CAudioSource2Controller::HotPlugRemoveDevice(CCaptureDevice2* device) {
    // Compared by name, because that is all the source stores. If another device is in use, only
    // the list changes.
    if (device && GetSourceName() == device->GetDisplayName())
        SetDefault();
    Refresh();
}

void CAudioSource2Controller::Refresh() {
    // The device comes first, since the connectors are read from the device that the source names.
    CCaptureSource2Controller::Refresh();
    PopulateConnectorCombo();
    ReflectConnector();
    ReflectAutoVolume();
    ReflectVolume();
}

bool CAudioSource2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // These messages come from a device list and not from the source, so they are recognised by
    // code alone, ahead of the sender test. The device is in p2.
    if (code == CDevicesInfo::kDevicesInfoDeviceAvailable ||
        code == CDevicesInfo::kDevicesInfoDeviceUnavailable) {
        CCaptureDevice2* device = reinterpret_cast<CCaptureDevice2*>(p2);
        // With no source there is nothing to choose a device for, and the message is reported as
        // not handled.
        if (!GetObjectA())
            return false;
        if (code == CDevicesInfo::kDevicesInfoDeviceAvailable)
            HotPlugAddDevice(device);
        else
            HotPlugRemoveDevice(device);
        return true;
    }
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CAudioSource2::kAudioSourceConnectorChanged:
            ReflectConnector();
            return true;
        case CAudioSource2::kAudioSourceAutoVolumeChanged:
            ReflectAutoVolume();
            return true;
        case CAudioSource2::kAudioSourceVolumeChanged:
            ReflectVolume();
            return true;
        case CNamedObject::kNamedObjectNameChanged:
            // The connector is corrected first, because ReflectDevice goes on to select the
            // source's connector in the refilled box.
            SetDefaultConnector();
            ReflectDevice();
            return true;
        default:
            break;
        }
    }
    return CCaptureSource2Controller::Respond(code, sender, p1, p2);
}

const char* CAudioSource2Controller::GetText() {
    CAudioSource2* source = AsAudio(GetObjectA());
    if (!source)
        return CObjectController2::GetText();
    // A source "USB Audio" with connector "Line" gives "USB Audio-Line". The joined CString is a
    // temporary, so its own buffer could not be returned, and the text goes through UStringBuffer.
    return UStringBuffer::Text(source->GetName() + "-" + source->GetConnector());
}

CDvAudioSource2Controller::CDvAudioSource2Controller() {
    // The base constructor has registered with the audio list; camcorders are in the video list,
    // so this controller listens to both.
    if (CVideoDevicesInfo::sInfo)
        CVideoDevicesInfo::sInfo->AddListener(this);
}

CDvAudioSource2Controller::~CDvAudioSource2Controller() {
    if (CVideoDevicesInfo::sInfo)
        CVideoDevicesInfo::sInfo->RemoveListener(this);
}

bool CDvAudioSource2Controller::ShowDevice(CCaptureDevice2* device) {
    // Audio devices follow the base rule and need a connector. A video device has to be DV, so an
    // ordinary webcam is not offered as a sound source.
    if (IsAudioDevice(device))
        return CAudioSource2Controller::ShowDevice(device);
    return device && device->IsActivated() && IsVideoDevice(device) &&
           static_cast<CVideoCaptureDevice2*>(device)->GetIsDv();
}

CCaptureDevice2* CDvAudioSource2Controller::GetDevice() {
    // The audio list goes first: if an audio device and a camcorder share a name, the audio device
    // wins as long as it is offered.
    CCaptureDevice2* device = FindIn(mDevices);
    return device ? device : FindIn(CVideoDevicesInfo::sInfo);
}

void CDvAudioSource2Controller::PopulateDeviceCombo() {
    // The base call empties the box and adds the audio devices, so it has to run before the DV
    // devices are appended.
    CAudioSource2Controller::PopulateDeviceCombo();
    if (UControlUtils::HasWindow(mDeviceCombo))
        AddOffered(CVideoDevicesInfo::sInfo);
}

void CDvAudioSource2Controller::SetDefaultConnector() {
    CAudioSource2* source = AsAudio(GetObjectA());
    CCaptureDevice2* device = GetDevice();
    // A camcorder has no connectors to choose from, so a name left from an earlier audio device,
    // such as "Line", is cleared.
    if (source && device && !IsAudioDevice(device)) {
        source->SetConnector("");
        return;
    }
    CAudioSource2Controller::SetDefaultConnector();
}

CVideoSource2Controller::CVideoSource2Controller() : CCaptureSource2Controller(CVideoDevicesInfo::sInfo) {
    SetExpectedType(CVideoSource2::kVideoSourceType);
    // Registered only: the recorder controllers act on the list's messages.
    if (mDevices)
        mDevices->AddListener(this);
}

CVideoSource2Controller::~CVideoSource2Controller() {
    // As with the audio list, the pointer is followed only if it is still the shared list.
    if (mDevices && CVideoDevicesInfo::sInfo == mDevices)
        mDevices->RemoveListener(this);
}

// A video device that reports no picture size is not offered, because there would be nothing to
// choose for the recording.
bool CVideoSource2Controller::ShowDevice(CCaptureDevice2* device) {
    return device && device->IsActivated() && IsVideoDevice(device) &&
           static_cast<CVideoCaptureDevice2*>(device)->GetSizeCount() > 0;
}

// Without a source GetSourceName gives the empty text, so no null check is needed.
const char* CVideoSource2Controller::GetText() { return UStringBuffer::Text(GetSourceName()); }

CDvSource2Controller::CDvSource2Controller() : CCaptureSource2Controller(CVideoDevicesInfo::sInfo) {
    // DV recorders share the source type of other video sources; ShowDevice alone narrows the
    // choice to DV. No listener is added here, so the destructor has none to remove.
    SetExpectedType(CVideoSource2::kVideoSourceType);
}

CDvSource2Controller::~CDvSource2Controller() {}

// Unlike CVideoSource2Controller, this asks for no picture sizes, only for an activated DV device.
bool CDvSource2Controller::ShowDevice(CCaptureDevice2* device) {
    return device && IsVideoDevice(device) && static_cast<CVideoCaptureDevice2*>(device)->GetIsDv() &&
           device->IsActivated();
}

const char* CDvSource2Controller::GetText() { return UStringBuffer::Text(GetSourceName()); }
