/*
 * Connects a recorder with two video sources, left and right, to its device lists, check boxes
 * and, in the second controller, its size and frame rate lists. Each controller leaves the left
 * side to its single-source base class and adds a source controller for the right. A side yields a
 * capture device only while it is switched on and its source names an activated device; defaults,
 * lists and buttons all build on that answer. User input goes to the recorder through the Enter
 * methods, and the recorder's change messages come back through Respond to the Reflect methods.
 */
#include "encodingui/CRecorder3d2Controllers.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/UControlUtils.h"
#include "graphengine/CDevicesInfo.h"
#include "graphengine/CVideoCaptureDevice2.h"
#include "graphengine/CVideoCaptureSize2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

#include <cmath>
#include <cstdlib>

namespace {

// The cast is unchecked and relies on the expected type that both constructors set. Null passes
// through as null.
CVideoRecorder3d2* AsPair(CPersistObject* object) { return static_cast<CVideoRecorder3d2*>(object); }

// The activated video device the source names, or null.
CVideoCaptureDevice2* ActivatedDevice(CVideoSource2* source) {
    CVideoDevicesInfo* devices = CVideoDevicesInfo::sInfo;
    if (!devices || !source)
        return nullptr;
    for (int i = 0; i < devices->GetDeviceInfoCount(); ++i) {
        CCaptureDevice2* device = devices->GetDeviceInfo(i);
        // The first device with the source's name decides. If it is not activated or is of another
        // type the answer is null, and no later device is tried.
        if (device && source->GetName() == device->GetDisplayName())
            return device->IsActivated() &&
                           device->IsInstanceOf(CVideoCaptureDevice2::kVideoCaptureDeviceType)
                       ? static_cast<CVideoCaptureDevice2*>(device)
                       : nullptr;
    }
    return nullptr;
}

// Takes the caller's member by reference and updates it. An unchanged source returns early, so the
// listener is not added twice, and the old source is left before the pointer to it is overwritten.
// A null source just ends the listening.
void ListenTo(CListener* listener, CVideoSource2*& current, CVideoSource2* source) {
    if (source == current)
        return;
    if (current)
        current->RemoveListener(listener);
    current = source;
    if (current)
        current->AddListener(listener);
}

// Goes by name alone, whether or not the side is switched on. A null device matches neither.
bool NamesEither(CCaptureDevice2* device, CVideoSource2* left, CVideoSource2* right) {
    return device && ((left && left->GetName() == device->GetDisplayName()) ||
                      (right && right->GetName() == device->GetDisplayName()));
}

// Only one side keeps a device: the other loses its name and is switched off.
void KeepOneSide(CVideoRecorder3d2& pair, bool left) {
    if (left) {
        pair.GetVideoSource2().SetName("");
        pair.SetLeftOn(true);
        pair.SetRightOn(false);
    } else {
        pair.GetVideoSource().SetName("");
        pair.SetRightOn(true);
        pair.SetLeftOn(false);
    }
}

} // namespace

CDvRecorder3d2Controller::CDvRecorder3d2Controller()
    : mVideoSource2(nullptr), mLeftOnCheck(nullptr), mRightOnCheck(nullptr) {
    SetExpectedType(CVideoRecorder3d2::kVideoRecorder3dType);
}

CDvRecorder3d2Controller::~CDvRecorder3d2Controller() {}

// The pair is read back through GetObjectA after the base call, so the second source follows the
// object the base class now holds.
void CDvRecorder3d2Controller::SetObjectSelf(CPersistObject* object) {
    CDvRecorder2Controller::SetObjectSelf(object);
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    SetVideoSource2(pair ? &pair->GetVideoSource2() : nullptr);
}

void CDvRecorder3d2Controller::SetVideoSource2(CVideoSource2* source) {
    ListenTo(this, mVideoSource2, source);
    // The test avoids setting the same source again.
    if (mSourceController2.GetObjectA() != source)
        mSourceController2.SetObject(source, true);
}

void CDvRecorder3d2Controller::SetMoreControls(CComboBox* deviceCombo2, CButton* leftOnCheck,
                                               CButton* rightOnCheck) {
    mSourceController2.SetControls(deviceCombo2);
    mLeftOnCheck = leftOnCheck;
    mRightOnCheck = rightOnCheck;
}

// Null means either that the left side is switched off or that it has no usable device; callers do
// not tell the two apart.
CVideoCaptureDevice2* CDvRecorder3d2Controller::GetCaptureDevice() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    return pair && pair->GetLeftOn() ? CDvRecorder2Controller::GetCaptureDevice() : nullptr;
}

CVideoCaptureDevice2* CDvRecorder3d2Controller::GetCaptureDevice2() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    return pair && pair->GetRightOn() ? ActivatedDevice(mVideoSource2) : nullptr;
}

// With both devices present nothing changes, and with one its side is kept and the other switched
// off. With neither, the base class sets its default and the left side alone is left on.
void CDvRecorder3d2Controller::SetDefault() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    // Both answers are taken before any switch changes, since switching a side changes what these
    // methods return.
    bool left = GetCaptureDevice() != nullptr, right = GetCaptureDevice2() != nullptr;
    if (left && right)
        return;
    if (left || right) {
        KeepOneSide(*pair, left);
        return;
    }
    CDvRecorder2Controller::SetDefault();
    pair->SetLeftOn(true);
    pair->SetRightOn(false);
}

// When SetLeftOn answers false, the check box is put back to the value the recorder holds.
// Otherwise the update is left to the change message that Respond handles.
void CDvRecorder3d2Controller::EnterVideoSource1Check() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (pair && UControlUtils::HasWindow(mLeftOnCheck) &&
        !pair->SetLeftOn(UWindowsUtils::GetCheck(mLeftOnCheck)))
        ReflectLeftOn();
}

void CDvRecorder3d2Controller::EnterVideoSource2Check() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (pair && UControlUtils::HasWindow(mRightOnCheck) &&
        !pair->SetRightOn(UWindowsUtils::GetCheck(mRightOnCheck)))
        ReflectRightOn();
}

void CDvRecorder3d2Controller::ReflectLeftOn() {
    if (CVideoRecorder3d2* pair = AsPair(GetObjectA()))
        UWindowsUtils::SetCheck(mLeftOnCheck, pair->GetLeftOn());
}

void CDvRecorder3d2Controller::ReflectRightOn() {
    if (CVideoRecorder3d2* pair = AsPair(GetObjectA()))
        UWindowsUtils::SetCheck(mRightOnCheck, pair->GetRightOn());
}

// Only the two check boxes are brought up to date here; the device lists belong to RefreshSource.
void CDvRecorder3d2Controller::Refresh() {
    ReflectLeftOn();
    ReflectRightOn();
}

void CDvRecorder3d2Controller::RefreshSource() {
    CDvRecorder2Controller::RefreshSource();
    mSourceController2.Refresh();
}

// Defaults are chosen anew only when one of the two sources names the removed device. The controls
// are refreshed in either case.
void CDvRecorder3d2Controller::HotPlugRemoveDevice(CCaptureDevice2* device) {
    if (NamesEither(device, mVideoSource, mVideoSource2))
        SetDefault();
    Refresh();
}

// Only the two switch messages of the recorder itself are handled here. All else, including
// messages from the second source, goes to the base class.
bool CDvRecorder3d2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        if (code == CVideoRecorder3d2::kVideoRecorder3dLeftOnChanged) {
            ReflectLeftOn();
            return true;
        }
        if (code == CVideoRecorder3d2::kVideoRecorder3dRightOnChanged) {
            ReflectRightOn();
            return true;
        }
    }
    return CDvRecorder2Controller::Respond(code, sender, p1, p2);
}

CVideoRecorder3d2Controller::CVideoRecorder3d2Controller()
    : mVideoSource2(nullptr), mMoreButton2(nullptr), mLeftOnCheck(nullptr), mRightOnCheck(nullptr),
      m3dPanel(nullptr) {
    SetExpectedType(CVideoRecorder3d2::kVideoRecorder3dType);
}

CVideoRecorder3d2Controller::~CVideoRecorder3d2Controller() {}

// The base class runs first, so that GetObjectA already gives the new pair when the second source
// is taken from it.
void CVideoRecorder3d2Controller::SetObjectSelf(CPersistObject* object) {
    CVideoRecorder2Controller::SetObjectSelf(object);
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    SetVideoSource2(pair ? &pair->GetVideoSource2() : nullptr);
}

void CVideoRecorder3d2Controller::SetVideoSource2(CVideoSource2* source) {
    ListenTo(this, mVideoSource2, source);
    if (mSourceController2.GetObjectA() != source)
        mSourceController2.SetObject(source, true);
}

void CVideoRecorder3d2Controller::SetMoreControls(CComboBox* deviceCombo2, CButton* moreButton2,
                                                  CButton* leftOnCheck, CButton* rightOnCheck) {
    mSourceController2.SetControls(deviceCombo2);
    mMoreButton2 = moreButton2;
    mLeftOnCheck = leftOnCheck;
    mRightOnCheck = rightOnCheck;
}

CVideoCaptureDevice2* CVideoRecorder3d2Controller::GetCaptureDevice() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    return pair && pair->GetLeftOn() ? CVideoRecorder2Controller::GetCaptureDevice() : nullptr;
}

CVideoCaptureDevice2* CVideoRecorder3d2Controller::GetCaptureDevice2() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    return pair && pair->GetRightOn() ? ActivatedDevice(mVideoSource2) : nullptr;
}

// Looks up the recorder's one size in the right device, since both sides share width and height.
// Null means no right device or a size it does not offer.
CVideoCaptureSize2* CVideoRecorder3d2Controller::GetCaptureSize2() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    CVideoCaptureDevice2* device = GetCaptureDevice2();
    return pair && device ? device->Find(pair->GetWidth(), pair->GetHeight()) : nullptr;
}

// The Offering and Filter methods follow one rule. With both devices present the left one lists
// the choices and the right one narrows them; with a single device that one lists its choices
// unfiltered.
CVideoCaptureDevice2* CVideoRecorder3d2Controller::OfferingDevice() {
    CVideoCaptureDevice2* left = GetCaptureDevice();
    return left ? left : GetCaptureDevice2();
}

// Without a left device the right one is already the offering device, so there is nothing left to
// filter by.
CVideoCaptureDevice2* CVideoRecorder3d2Controller::FilterDevice() {
    return GetCaptureDevice() ? GetCaptureDevice2() : nullptr;
}

// Null also when the offering device does not have the recorder's current size.
CVideoCaptureSize2* CVideoRecorder3d2Controller::OfferingSize() {
    return GetCaptureDevice() ? GetCaptureSize() : GetCaptureSize2();
}

// Null can mean that only one side is active or that the right device lacks the current size, so
// callers test both devices to tell these apart.
CVideoCaptureSize2* CVideoRecorder3d2Controller::FilterSize() {
    return GetCaptureDevice() && GetCaptureDevice2() ? GetCaptureSize2() : nullptr;
}

void CVideoRecorder3d2Controller::PopulateSizeCombo() {
    if (!UControlUtils::HasWindow(mSizeCombo))
        return;
    // Emptied before the device is tested, so without a device the list does not keep old sizes.
    UControlUtils::ResetContent(mSizeCombo);
    CVideoCaptureDevice2* device = OfferingDevice();
    CVideoCaptureDevice2* filter = FilterDevice();
    if (!device)
        return;
    for (int i = 0; i < device->GetSizeCount(); ++i) {
        CVideoCaptureSize2* size = device->GetSize(i);
        // If the left device offers 320x240 and 640x480 and the right one only 640x480, just
        // 640x480 is listed.
        if (size && (!filter || filter->Find(size->GetWidth(), size->GetHeight())))
            UControlUtils::AddItem(mSizeCombo, GetSizeText(size->GetWidth(), size->GetHeight()));
    }
}

void CVideoRecorder3d2Controller::PopulateFrameRateCombo() {
    if (!UControlUtils::HasWindow(mFrameRateCombo))
        return;
    UControlUtils::ResetContent(mFrameRateCombo);
    CVideoCaptureSize2* size = OfferingSize();
    CVideoCaptureSize2* filter = FilterSize();
    // With both devices active, a null filter means the right one lacks the current size. Going on
    // would list left rates that nothing has checked against the right side, so the list stays
    // empty.
    if (!size || (GetCaptureDevice() && GetCaptureDevice2() && !filter))
        return;
    for (int i = 0; i < size->GetFrameRateCount(); ++i) {
        CVideoCaptureFrameRate2* rate = size->GetFrameRate(i);
        if (rate && (!filter || filter->Find(rate->GetFrameRate())))
            UControlUtils::AddItem(mFrameRateCombo, GetFrameRateText(rate->GetFrameRate()));
    }
}

// Width and height hold the wanted size on entry and the nearest offered one on success; when the
// answer is false they are unchanged. With two devices, only sizes that both have are considered.
bool CVideoRecorder3d2Controller::FindBestSize(unsigned short& width, unsigned short& height) {
    CVideoCaptureDevice2* device = OfferingDevice();
    CVideoCaptureDevice2* filter = FilterDevice();
    if (!device)
        return false;
    CVideoCaptureSize2* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < device->GetSizeCount(); ++i) {
        CVideoCaptureSize2* size = device->GetSize(i);
        if (!size || (filter && !filter->Find(size->GetWidth(), size->GetHeight())))
            continue;
        // The distance is the sum of both differences. For a wanted 720x480, an offered 640x480 is
        // 80 away and 720x576 is 96 away, so 640x480 wins.
        int distance = std::abs(size->GetWidth() - width) + std::abs(size->GetHeight() - height);
        // On a tie the size listed first stays.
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

// As the single recorder: the offered rate farthest from the wanted one.
bool CVideoRecorder3d2Controller::FindBestFrameRate(double& rate) {
    CVideoCaptureSize2* size = OfferingSize();
    CVideoCaptureSize2* filter = FilterSize();
    // The same test as in PopulateFrameRateCombo, so a rate is not chosen from a list that would
    // be shown empty. The rate passed in then stays as it was.
    if (!size || (GetCaptureDevice() && GetCaptureDevice2() && !filter))
        return false;
    CVideoCaptureFrameRate2* best = nullptr;
    double bestDistance = 0;
    for (int i = 0; i < size->GetFrameRateCount(); ++i) {
        CVideoCaptureFrameRate2* offered = size->GetFrameRate(i);
        if (!offered || (filter && !filter->Find(offered->GetFrameRate())))
            continue;
        double distance = std::fabs(offered->GetFrameRate() - rate);
        if (!best || distance > bestDistance) {
            best = offered;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    rate = best->GetFrameRate();
    return true;
}

// The current size is kept if each active device has it.
void CVideoRecorder3d2Controller::SetDefaultSize() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    unsigned short width = pair->GetWidth(), height = pair->GetHeight();
    CVideoCaptureDevice2* left = GetCaptureDevice();
    CVideoCaptureDevice2* right = GetCaptureDevice2();
    // A side without a device raises no objection, so with no devices at all the size stays as it
    // is.
    bool offered = (!left || left->Find(width, height)) && (!right || right->Find(width, height));
    if (!offered && FindBestSize(width, height))
        pair->SetSize(width, height);
}

void CVideoRecorder3d2Controller::SetDefualtFrameRate() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    double rate = pair->GetFrameRate();
    CVideoCaptureSize2* left = GetCaptureSize();
    CVideoCaptureSize2* right = GetCaptureSize2();
    // Without a size on the left there is no list to look in, and a rate of 10 or more passes
    // while 5, for example, does not. The right side can still reject it below.
    bool offered = left ? left->Find(rate) != nullptr : rate >= 10;
    if (right && !right->Find(rate))
        offered = false;
    if (!offered && FindBestFrameRate(rate))
        pair->SetFrameRate(rate);
}

// Differing answers mean that exactly one side has a device, and that side is kept. Equal answers
// mean both, where the switches stay, or neither, where the base default is used with the left
// side on.
void CVideoRecorder3d2Controller::SetDefault() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    bool left = GetCaptureDevice() != nullptr, right = GetCaptureDevice2() != nullptr;
    if (left != right) {
        KeepOneSide(*pair, left);
    } else if (!left) {
        CVideoRecorder2Controller::SetDefault();
        pair->SetLeftOn(true);
        pair->SetRightOn(false);
    }
    // Runs in all three cases, because a change of devices can leave the recorder with a size that
    // is no longer offered.
    SetDefaultSize();
}

// The source has to take the new choice first, since ReflectDevice2 looks the device up by the
// source's name.
void CVideoRecorder3d2Controller::EnterDevice2() {
    mSourceController2.EnterDevice();
    ReflectDevice2();
}

// The right device takes part in deciding which sizes are listed, so the sizes are refreshed along
// with the button.
void CVideoRecorder3d2Controller::ReflectDevice2() {
    ReflectAdvancedSettings2();
    RefreshSize();
}

// Switching the right side off hides the button too, as GetCaptureDevice2 then gives null.
void CVideoRecorder3d2Controller::ReflectAdvancedSettings2() {
    CVideoCaptureDevice2* device = GetCaptureDevice2();
    UWindowsUtils::ShowWindow(mMoreButton2, device && device->GetHasMore());
}

// Goes by the two switches alone; whether a device was found on either side plays no part.
void CVideoRecorder3d2Controller::Reflect3d() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (pair && m3dPanel)
        m3dPanel->SetEnable(pair->GetLeftOn() && pair->GetRightOn());
}

// The switch decides whether GetCaptureDevice finds anything, so the advanced settings and the
// panel have to follow the check box.
void CVideoRecorder3d2Controller::ReflectLeftOn() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    UWindowsUtils::SetCheck(mLeftOnCheck, pair->GetLeftOn());
    ReflectAdvancedSettings();
    Reflect3d();
}

void CVideoRecorder3d2Controller::ReflectRightOn() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    UWindowsUtils::SetCheck(mRightOnCheck, pair->GetRightOn());
    ReflectAdvancedSettings2();
    Reflect3d();
}

void CVideoRecorder3d2Controller::EnterVideoSource1Check() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (pair && UControlUtils::HasWindow(mLeftOnCheck) &&
        !pair->SetLeftOn(UWindowsUtils::GetCheck(mLeftOnCheck)))
        ReflectLeftOn();
}

void CVideoRecorder3d2Controller::EnterVideoSource2Check() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (pair && UControlUtils::HasWindow(mRightOnCheck) &&
        !pair->SetRightOn(UWindowsUtils::GetCheck(mRightOnCheck)))
        ReflectRightOn();
}

// The two calls after the base class also update the advanced settings of each side and the panel.
void CVideoRecorder3d2Controller::Refresh() {
    CVideoRecorder2Controller::Refresh();
    ReflectLeftOn();
    ReflectRightOn();
}

void CVideoRecorder3d2Controller::RefreshSource() {
    mSourceController.Refresh();
    mSourceController2.Refresh();
}

// SetDefault asks which sides still yield a device, so if one side is left it is kept and the size
// is checked against it.
void CVideoRecorder3d2Controller::HotPlugRemoveDevice(CCaptureDevice2* device) {
    if (NamesEither(device, mVideoSource, mVideoSource2))
        SetDefault();
    Refresh();
}

// Switching a side changes which device lists the sizes and which one filters them, so each switch
// message also refreshes the size.
bool CVideoRecorder3d2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        if (code == CVideoRecorder3d2::kVideoRecorder3dLeftOnChanged) {
            ReflectLeftOn();
            RefreshSize();
            return true;
        }
        if (code == CVideoRecorder3d2::kVideoRecorder3dRightOnChanged) {
            ReflectRightOn();
            RefreshSize();
            return true;
        }
    }
    return CVideoRecorder2Controller::Respond(code, sender, p1, p2);
}

// The text names the left source only, followed by the size and rate that both sides share.
const char* CVideoRecorder3d2Controller::GetText() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return CObjectController2::GetText();
    return UStringBuffer::Text(pair->GetVideoSource().GetName() + ", " +
                               GetSizeText(pair->GetWidth(), pair->GetHeight()) + " " +
                               GetFrameRateText(pair->GetFrameRate()));
}
