/*
 * Picks a recorder's device, frame size and frame rate from what the capture devices offer, and
 * keeps the controls in step. Each value limits the next: the source's name selects the device,
 * the device its sizes, the size its rates, so a change refreshes what follows it.
 * CVideoHotPlugController tracks the source and the device list, and its two subclasses supply
 * their own SetDefault and RefreshSource. Input goes through the Enter methods into the recorder,
 * whose messages come back through Respond to the Reflect methods.
 */
#include "encodingui/settings/input/CVideoRecorder2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UListenerUtils.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureSize2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Unchecked: the bound object must be a CVideoRecorder2. Null stays null, and the callers test for
// it.
CVideoRecorder2* AsRecorder(CPersistObject* object) { return static_cast<CVideoRecorder2*>(object); }

} // namespace

CVideoHotPlugController::CVideoHotPlugController() : mVideoSource(nullptr) {
    SetExpectedType(CVideoRecorder2::kVideoRecorderType);
    // The device list must exist before the controller does: one created later is not listened to.
    if (CVideoDevicesInfo::sInfo)
        CVideoDevicesInfo::sInfo->AddListener(this);
}

CVideoHotPlugController::~CVideoHotPlugController() {}

void CVideoHotPlugController::SetObjectSelf(CPersistObject* object) {
    // The base class binds the object first, because the next line reads it back. SetVideoSource
    // is virtual, so a subclass also binds its own source controller on this path.
    CObjectController2::SetObjectSelf(object);
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    SetVideoSource(recorder ? &recorder->GetVideoSource() : nullptr);
}

void CVideoHotPlugController::SetVideoSource(CVideoSource2* source) {
    FollowSource(mVideoSource, nullptr, source);
}

void CVideoHotPlugController::FollowSource(CVideoSource2*& held, CObjectController2* controller,
                                           CVideoSource2* source) {
    UListenerUtils::Relisten(this, held, source);
    // A controller that already holds this source is left alone, so a repeated call does not run
    // SetObject again.
    if (controller && controller->GetObjectA() != source)
        controller->SetObject(source, true);
}

CVideoCaptureDevice2* CVideoHotPlugController::FindActivatedDevice(CVideoSource2* source) {
    CVideoDevicesInfo* devices = CVideoDevicesInfo::sInfo;
    if (!devices || !source)
        return nullptr;
    for (int i = 0; i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        // The first device with the source's name settles the answer. If it is not activated, or
        // is not a video capture device, the result is null and no later device of the same name
        // is tried.
        if (device && source->GetName() == device->GetDisplayName())
            return device->IsActivated() &&
                           device->IsInstanceOf(CVideoCaptureDevice2::kVideoCaptureDeviceType)
                       ? static_cast<CVideoCaptureDevice2*>(device)
                       : nullptr;
    }
    return nullptr;
}

CVideoCaptureDevice2* CVideoHotPlugController::GetCaptureDevice() {
    return FindActivatedDevice(mVideoSource);
}

void CVideoHotPlugController::HotPlugAddDevice(CCaptureDevice2*) {
    // An empty name means that no device is chosen, so a default is looked for. A source that
    // names a device keeps it, even if that device is absent. The refresh below runs either way,
    // since the devices on offer have changed.
    if (mVideoSource && mVideoSource->GetName().IsEmpty())
        SetDefault();
    RefreshSource();
}

void CVideoHotPlugController::HotPlugRemoveDevice(CCaptureDevice2* device) {
    // Losing some other device leaves the choice alone. The SetDefault methods below replace a
    // name only while GetCaptureDevice returns null, so the device must already count as not
    // activated when this runs.
    if (device && mVideoSource && mVideoSource->GetName() == device->GetDisplayName())
        SetDefault();
    RefreshSource();
}

bool CVideoHotPlugController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code == CDevicesInfo::kDevicesInfoDeviceAvailable ||
        code == CDevicesInfo::kDevicesInfoDeviceUnavailable) {
        // Without a recorder a device message is reported as unhandled, and the base class is not
        // asked.
        if (!GetObjectA())
            return false;
        CCaptureDevice2* device = reinterpret_cast<CCaptureDevice2*>(p2);
        if (code == CDevicesInfo::kDevicesInfoDeviceAvailable)
            HotPlugAddDevice(device);
        else
            HotPlugRemoveDevice(device);
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

CDvRecorder2Controller::CDvRecorder2Controller() {}

CDvRecorder2Controller::~CDvRecorder2Controller() {}

void CDvRecorder2Controller::SetVideoSource(CVideoSource2* source) {
    FollowSource(mVideoSource, &mSourceController, source);
}

void CDvRecorder2Controller::RefreshSource() { mSourceController.Refresh(); }

void CDvRecorder2Controller::SetDefault() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    // A source that still names an activated device is kept; only a missing one is replaced.
    if (!recorder || GetCaptureDevice() || !CVideoDevicesInfo::sInfo)
        return;
    CCaptureDevice2* first = mSourceController.GetFirstOffered();
    // With nothing on offer the name becomes empty, which is the state HotPlugAddDevice tests for
    // when a device arrives later.
    recorder->GetVideoSource().SetName(first ? first->GetDisplayName() : "");
}

const char* CDvRecorder2Controller::GetText() {
    return UStringBuffer::Text(mVideoSource && GetObjectA() ? mVideoSource->GetName() : CString());
}

CVideoRecorder2Controller::CVideoRecorder2Controller()
    : mMoreButton(nullptr), mSizeCombo(nullptr), mFrameRateCombo(nullptr), mCaptureAudioCheck(nullptr),
      mAudioPanel(nullptr) {}

CVideoRecorder2Controller::~CVideoRecorder2Controller() {}

CString CVideoRecorder2Controller::GetSizeText(unsigned short width, unsigned short height) {
    CString text;
    text.Format("%d x %d", static_cast<int>(width), static_cast<int>(height));
    return text;
}

bool CVideoRecorder2Controller::GetSize(const char* text, unsigned short& width, unsigned short& height) {
    char buffer[64] = {0};
    // At most 63 characters are copied, so the last byte of the zeroed buffer always ends the
    // text. A null text is read as an empty one.
    std::strncpy(buffer, text ? text : "", sizeof buffer - 1);
    char* x = std::strchr(buffer, 'x');
    // Only a lower-case x counts: "640 X 480" fails here, before either output is written.
    if (!x)
        return false;
    *x = 0;
    width = static_cast<unsigned short>(atoi(buffer));
    // atoi skips the space after the x, so "640 x 480" leaves " 480" and gives 480. A side without
    // digits gives 0: "x 100" succeeds with width 0.
    height = static_cast<unsigned short>(atoi(x + 1));
    return true;
}

CString CVideoRecorder2Controller::GetFrameRateText(double rate) {
    CString text;
    // Two decimals are kept, so a rate read back from its text can differ slightly from the one
    // printed: 30000.0 / 1001 prints as 29.97 and is read as exactly that.
    text.Format("%.2f", rate);
    return text;
}

double CVideoRecorder2Controller::GetFrameRate(const char* text) { return atof(text ? text : ""); }

void CVideoRecorder2Controller::SetVideoSource(CVideoSource2* source) {
    FollowSource(mVideoSource, &mSourceController, source);
}

void CVideoRecorder2Controller::SetControls(CComboBox* deviceCombo, CButton* moreButton, CComboBox* sizeCombo,
                                            CComboBox* frameRateCombo, CButton* captureAudioCheck) {
    mSourceController.SetControls(deviceCombo);
    mMoreButton = moreButton;
    mSizeCombo = sizeCombo;
    mFrameRateCombo = frameRateCombo;
    mCaptureAudioCheck = captureAudioCheck;
}

void CVideoRecorder2Controller::SetPanels(CPanel* audioPanel) {
    mAudioPanel = audioPanel;
    // Gives the new panel its enabled state at once, by way of ReflectCaptureAudio.
    Refresh();
}

void CVideoRecorder2Controller::RefreshSource() { mSourceController.Refresh(); }

// Null unless a recorder is bound, its device is activated and that device has the recorder's
// stored size. The frame rate methods all start from this result.
CVideoCaptureSize2* CVideoRecorder2Controller::GetCaptureSize() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    CVideoCaptureDevice2* device = GetCaptureDevice();
    return recorder && device ? device->Find(recorder->GetWidth(), recorder->GetHeight()) : nullptr;
}

void CVideoRecorder2Controller::EnterDevice() {
    mSourceController.EnterDevice();
    ReflectDevice();
}

void CVideoRecorder2Controller::ReflectDevice() { RefreshSize(); }

// The order matters: the stored size is first brought within what the device offers, then the list
// is filled, then the stored size is selected in it. ReflectSize goes on to the frame rates, so
// they need no call here.
void CVideoRecorder2Controller::RefreshSize() {
    SetDefaultSize();
    PopulateSizeCombo();
    ReflectSize();
}

void CVideoRecorder2Controller::RefreshFrameRate() {
    // The rate is settled before the list is filled, so that ReflectFrameRate has an entry to
    // select.
    SetDefualtFrameRate();
    PopulateFrameRateCombo();
    ReflectFrameRate();
}

void CVideoRecorder2Controller::PopulateSizeCombo() { PopulateSizes(GetCaptureDevice(), nullptr); }

void CVideoRecorder2Controller::PopulateFrameRateCombo() { PopulateFrameRates(GetCaptureSize(), nullptr); }

void CVideoRecorder2Controller::PopulateSizes(CVideoCaptureDevice2* device, CVideoCaptureDevice2* filter) {
    if (!UControlUtils::HasWindow(mSizeCombo))
        return;
    // Cleared before the device is tested, so that the sizes of a device that has gone do not stay
    // in the list.
    UControlUtils::ResetContent(mSizeCombo);
    if (!device)
        return;
    for (int i = 0; i < device->GetSizeCount(); ++i) {
        CVideoCaptureSize2* size = device->GetSize(i);
        if (size && (!filter || filter->Find(size->GetWidth(), size->GetHeight())))
            UControlUtils::AddItem(mSizeCombo, GetSizeText(size->GetWidth(), size->GetHeight()));
    }
}

void CVideoRecorder2Controller::PopulateFrameRates(CVideoCaptureSize2* size, CVideoCaptureSize2* filter) {
    if (!UControlUtils::HasWindow(mFrameRateCombo))
        return;
    // As with the sizes, a recorder whose size is not offered ends up with an empty list.
    UControlUtils::ResetContent(mFrameRateCombo);
    if (!size)
        return;
    for (int i = 0; i < size->GetFrameRateCount(); ++i) {
        CVideoCaptureFrameRate2* rate = size->GetFrameRate(i);
        if (rate && (!filter || filter->Find(rate->GetFrameRate())))
            UControlUtils::AddItem(mFrameRateCombo, GetFrameRateText(rate->GetFrameRate()));
    }
}

void CVideoRecorder2Controller::ReflectSize() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (!recorder)
        return;
    if (UControlUtils::HasWindow(mSizeCombo))
        UControlUtils::SelectExact(mSizeCombo, GetSizeText(recorder->GetWidth(), recorder->GetHeight()));
    // Runs even without a size combo box, because the rates on offer depend on the size in any
    // case.
    RefreshFrameRate();
}

void CVideoRecorder2Controller::ReflectFrameRate() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (recorder && UControlUtils::HasWindow(mFrameRateCombo))
        UControlUtils::SelectExact(mFrameRateCombo, GetFrameRateText(recorder->GetFrameRate()));
}

void CVideoRecorder2Controller::ReflectAdvancedSettings() {
    CVideoCaptureDevice2* device = GetCaptureDevice();
    UWindowsUtils::ShowWindow(mMoreButton, device && device->GetHasMore());
}

void CVideoRecorder2Controller::ReflectCaptureAudio() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (!recorder)
        return;
    UWindowsUtils::SetCheck(mCaptureAudioCheck, recorder->GetCaptureAudio());
    // The audio settings can be used only while the recorder captures audio.
    if (mAudioPanel)
        mAudioPanel->SetEnable(recorder->GetCaptureAudio());
}

void CVideoRecorder2Controller::EnterSize() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (!recorder || !UControlUtils::HasWindow(mSizeCombo))
        return;
    unsigned short width = 0, height = 0;
    // A text that is no size changes nothing. A size for which SetSize returns false is replaced
    // in the combo box by the stored one.
    if (GetSize(UControlUtils::GetSelectedText(mSizeCombo), width, height) &&
        !recorder->SetSize(width, height))
        ReflectSize();
}

void CVideoRecorder2Controller::EnterFrameRate() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (recorder && UControlUtils::HasWindow(mFrameRateCombo) &&
        !recorder->SetFrameRate(GetFrameRate(UControlUtils::GetSelectedText(mFrameRateCombo))))
        ReflectFrameRate();
}

void CVideoRecorder2Controller::EnterCaptureAudio() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (recorder && UControlUtils::HasWindow(mCaptureAudioCheck) &&
        !recorder->SetCaptureAudio(UWindowsUtils::GetCheck(mCaptureAudioCheck)))
        ReflectCaptureAudio();
}

void CVideoRecorder2Controller::SetDefault() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (!recorder)
        return;
    // An activated device is kept. Otherwise the first one offered is named, or none if the list
    // is empty.
    if (!GetCaptureDevice() && CVideoDevicesInfo::sInfo) {
        CCaptureDevice2* first = mSourceController.GetFirstOffered();
        recorder->GetVideoSource().SetName(first ? first->GetDisplayName() : "");
    }
    // Also needed when the device was kept, as the stored size may not be one of its sizes.
    SetDefaultSize();
}

void CVideoRecorder2Controller::SetDefaultSize() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    CVideoCaptureDevice2* device = GetCaptureDevice();
    // Without an activated device the stored size and rate stay as they are, so they survive
    // unplugging.
    if (!recorder || !device)
        return;
    unsigned short width = recorder->GetWidth(), height = recorder->GetHeight();
    if (!device->Find(width, height) && FindBestSize(width, height))
        recorder->SetSize(width, height);
    // Must come after the size is settled, because GetCaptureSize looks the stored size up in the
    // device.
    SetDefualtFrameRate();
}

void CVideoRecorder2Controller::SetDefualtFrameRate() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    CVideoCaptureSize2* size = GetCaptureSize();
    if (!recorder || !size)
        return;
    double rate = recorder->GetFrameRate();
    // A rate under 10 is searched for even if it is offered; one of 10 or more is kept when the
    // size offers it.
    if ((rate < 10 || !size->Find(rate)) && FindBestFrameRate(rate))
        recorder->SetFrameRate(rate);
}

bool CVideoRecorder2Controller::FindBestSize(unsigned short& width, unsigned short& height) {
    return FindBestSizeIn(GetCaptureDevice(), nullptr, width, height);
}

// On entry width and height hold the wanted size, on return the chosen one. They are left
// unchanged when the result is false.
bool CVideoRecorder2Controller::FindBestSizeIn(CVideoCaptureDevice2* device, CVideoCaptureDevice2* filter,
                                               unsigned short& width, unsigned short& height) {
    if (!device)
        return false;
    CVideoCaptureSize2* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < device->GetSizeCount(); ++i) {
        CVideoCaptureSize2* size = device->GetSize(i);
        if (!size || (filter && !filter->Find(size->GetWidth(), size->GetHeight())))
            continue;
        // The differences of the two sides are added. For a wanted 320 x 240, 640 x 480 is 320 +
        // 240 = 560 away and 720 x 480 is 400 + 240 = 640 away, so the first is chosen.
        int distance = std::abs(size->GetWidth() - width) + std::abs(size->GetHeight() - height);
        // The strict comparison keeps the earlier of two sizes that are equally near.
        if (!best || distance < bestDistance) {
            best = size;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    width = best->GetWidth();
    height = best->GetHeight();
    return true;
}

// The offered rate nearest the wanted one, the higher of two as near; an
// unset rate (0) gets the highest offered.
bool CVideoRecorder2Controller::FindBestFrameRate(double& rate) {
    return FindBestFrameRateIn(GetCaptureSize(), nullptr, rate);
}

bool CVideoRecorder2Controller::FindBestFrameRateIn(CVideoCaptureSize2* size, CVideoCaptureSize2* filter,
                                                    double& rate) {
    if (!size)
        return false;
    CVideoCaptureFrameRate2* best = nullptr;
    double bestDistance = 0;
    for (int i = 0; i < size->GetFrameRateCount(); ++i) {
        CVideoCaptureFrameRate2* offered = size->GetFrameRate(i);
        if (!offered || (filter && !filter->Find(offered->GetFrameRate())))
            continue;
        const double value = offered->GetFrameRate();
        // With no wanted rate the distance is the negated rate, so the highest rate has the
        // smallest distance: 15, 29.97 and 30 give -15, -29.97 and -30, and 30 wins.
        const double distance = rate > 0 ? std::fabs(value - rate) : -value;
        // The last condition settles a tie upwards: for a wanted 20, both 15 and 25 are 5 away,
        // and 25 is taken whichever comes first.
        if (!best || distance < bestDistance || (distance == bestDistance && value > best->GetFrameRate())) {
            best = offered;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    rate = best->GetFrameRate();
    return true;
}

// The list is filled before ReflectSize selects in it. Unlike RefreshSize this does not adjust the
// stored size, though ReflectSize can still change the rate through RefreshFrameRate.
void CVideoRecorder2Controller::Refresh() {
    PopulateSizeCombo();
    ReflectSize();
    ReflectCaptureAudio();
}

bool CVideoRecorder2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CLiveRecorder2::kLiveRecorderCaptureAudioChanged:
            ReflectCaptureAudio();
            return true;
        case CVideoRecorder2::kVideoRecorderSizeChanged:
            ReflectSize();
            return true;
        case CVideoRecorder2::kVideoRecorderFrameRateChanged:
            ReflectFrameRate();
            return true;
        default:
            break;
        }
    }
    // The name belongs to the source, which sends its own messages, so the recorder test above
    // does not catch it. This is how a name set by SetDefault leads to a new size and rate.
    if (sender && sender == mVideoSource && code == CNamedObject::kNamedObjectNameChanged) {
        ReflectDevice();
        return true;
    }
    // Passed to the hot plug class rather than to CObjectController2, as the device messages are
    // handled there.
    return CVideoHotPlugController::Respond(code, sender, p1, p2);
}

const char* CVideoRecorder2Controller::GetText() {
    CVideoRecorder2* recorder = AsRecorder(GetObjectA());
    if (!recorder)
        return CObjectController2::GetText();
    // Gives, for example, "Camera, 720 x 480, 29.97 fps". With an empty device name the text
    // starts with the comma.
    return UStringBuffer::Text(recorder->GetVideoSource().GetName() + ", " +
                               GetSizeText(recorder->GetWidth(), recorder->GetHeight()) + ", " +
                               GetFrameRateText(recorder->GetFrameRate()) + " fps");
}
