/*
 * Lets the user edit a stereo pair of video sources, for DV and for general video devices. Both
 * controllers extend a single-recorder controller with a second source and an on/off check box per
 * side. A side that is switched off reports no capture device, and the defaults, sizes and rates
 * are all worked out from that. Enter methods carry the user's input into the pair, while Respond
 * takes the pair's change codes and updates the controls. The video controller offers what the
 * left device has, narrowed by the right one, or what the right has when it is alone.
 */
#include "encodingui/settings/input/CRecorder3d2Controllers.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/codecs/CDevicesInfo.h"
#include "graphengine/codecs/CVideoCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureSize2.h"
#include "mediadata/CVideoRecorder2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

namespace {

// The cast checks nothing, so it relies on the pair type that both constructors set as the
// expected type. Null stays null, and callers test for it.
CVideoRecorder3d2* AsPair(CPersistObject* object) { return static_cast<CVideoRecorder3d2*>(object); }

// Without a pair the source is null too, so SetObjectSelf passes null on to SetVideoSource2 when
// no object is held.
CVideoSource2* SecondSourceOf(CPersistObject* object) {
    CVideoRecorder3d2* pair = AsPair(object);
    return pair ? &pair->GetVideoSource2() : nullptr;
}

// No pair counts as both sides off, which makes the device getters return null.
bool IsSideOn(CPersistObject* object, bool left) {
    CVideoRecorder3d2* pair = AsPair(object);
    return pair && (left ? pair->GetLeftOn() : pair->GetRightOn());
}

// A side's check box into the pair; false when the pair refused it, so the
// box must show the pair's state again.
bool TakeSideCheck(CPersistObject* object, CButton* check, bool left) {
    CVideoRecorder3d2* pair = AsPair(object);
    // With no pair or no window nothing was refused, so the result is true and the caller leaves
    // the box alone.
    if (!pair || !UControlUtils::HasWindow(check))
        return true;
    bool on = UWindowsUtils::GetCheck(check);
    return left ? pair->SetLeftOn(on) : pair->SetRightOn(on);
}

// Devices are matched by display name against the names stored in the sources. Either source may
// be null, and a null device matches neither.
bool NamesEither(CCaptureDevice2* device, CVideoSource2* left, CVideoSource2* right) {
    return device && ((left && left->GetName() == device->GetDisplayName()) ||
                      (right && right->GetName() == device->GetDisplayName()));
}

// Only one side keeps a device: the other loses its name and is switched off.
void KeepOneSide(CVideoRecorder3d2& pair, bool left) {
    // The kept side is switched on before the other is switched off, so these steps never ask the
    // pair to have both sides off, not even for a moment.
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
    // This runs after the base constructor, so the pair type is the last one set; AsPair depends
    // on it.
    SetExpectedType(CVideoRecorder3d2::kVideoRecorder3dType);
}

CDvRecorder3d2Controller::~CDvRecorder3d2Controller() {}

void CDvRecorder3d2Controller::SetObjectSelf(CPersistObject* object) {
    // The base call comes first because the second source is read from GetObjectA and not from the
    // parameter, so it belongs to the object the controller really holds.
    CDvRecorder2Controller::SetObjectSelf(object);
    SetVideoSource2(SecondSourceOf(GetObjectA()));
}

void CDvRecorder3d2Controller::SetVideoSource2(CVideoSource2* source) {
    FollowSource(mVideoSource2, &mSourceController2, source);
}

void CDvRecorder3d2Controller::SetMoreControls(CComboBox* deviceCombo2, CButton* leftOnCheck,
                                               CButton* rightOnCheck) {
    mSourceController2.SetControls(deviceCombo2);
    mLeftOnCheck = leftOnCheck;
    mRightOnCheck = rightOnCheck;
}

// An off side has no device here even if its source still names one. The method is virtual, so
// base class code that calls it gets the same answer.
CVideoCaptureDevice2* CDvRecorder3d2Controller::GetCaptureDevice() {
    return IsSideOn(GetObjectA(), true) ? CDvRecorder2Controller::GetCaptureDevice() : nullptr;
}

CVideoCaptureDevice2* CDvRecorder3d2Controller::GetCaptureDevice2() {
    return IsSideOn(GetObjectA(), false) ? FindActivatedDevice(mVideoSource2) : nullptr;
}

// Does nothing when both sides have a device. With one, that side is kept and the other is
// cleared; an off side counts as having none, so its name is cleared even if its device is
// present. With none, the base class picks its default and only the left side stays on.
void CDvRecorder3d2Controller::SetDefault() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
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

// The box is set again only after a refusal. An accepted change reaches it through Respond, under
// the pair's left-on code.
void CDvRecorder3d2Controller::EnterVideoSource1Check() {
    if (!TakeSideCheck(GetObjectA(), mLeftOnCheck, true))
        ReflectLeftOn();
}

void CDvRecorder3d2Controller::EnterVideoSource2Check() {
    if (!TakeSideCheck(GetObjectA(), mRightOnCheck, false))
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

void CDvRecorder3d2Controller::Refresh() {
    ReflectLeftOn();
    ReflectRightOn();
}

void CDvRecorder3d2Controller::RefreshSource() {
    CDvRecorder2Controller::RefreshSource();
    mSourceController2.Refresh();
}

void CDvRecorder3d2Controller::HotPlugRemoveDevice(CCaptureDevice2* device) {
    // Defaults are applied only if the pair names the removed device, so unplugging an unrelated
    // one does not disturb the user's choice.
    if (NamesEither(device, mVideoSource, mVideoSource2))
        SetDefault();
    Refresh();
}

bool CDvRecorder3d2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters: with no object held, a null sender would otherwise compare equal to
    // it.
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

void CVideoRecorder3d2Controller::SetObjectSelf(CPersistObject* object) {
    CVideoRecorder2Controller::SetObjectSelf(object);
    SetVideoSource2(SecondSourceOf(GetObjectA()));
}

void CVideoRecorder3d2Controller::SetVideoSource2(CVideoSource2* source) {
    FollowSource(mVideoSource2, &mSourceController2, source);
}

void CVideoRecorder3d2Controller::SetMoreControls(CComboBox* deviceCombo2, CButton* moreButton2,
                                                  CButton* leftOnCheck, CButton* rightOnCheck) {
    mSourceController2.SetControls(deviceCombo2);
    mMoreButton2 = moreButton2;
    mLeftOnCheck = leftOnCheck;
    mRightOnCheck = rightOnCheck;
}

CVideoCaptureDevice2* CVideoRecorder3d2Controller::GetCaptureDevice() {
    return IsSideOn(GetObjectA(), true) ? CVideoRecorder2Controller::GetCaptureDevice() : nullptr;
}

CVideoCaptureDevice2* CVideoRecorder3d2Controller::GetCaptureDevice2() {
    return IsSideOn(GetObjectA(), false) ? FindActivatedDevice(mVideoSource2) : nullptr;
}

// Both sides share the pair's one width and height. The result is null when the right side has no
// device or its device lacks that size.
CVideoCaptureSize2* CVideoRecorder3d2Controller::GetCaptureSize2() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    CVideoCaptureDevice2* device = GetCaptureDevice2();
    return pair && device ? device->Find(pair->GetWidth(), pair->GetHeight()) : nullptr;
}

// The left device has priority. With both sides available the left offers and the right filters;
// with only one, that one offers and FilterDevice is null.
CVideoCaptureDevice2* CVideoRecorder3d2Controller::OfferingDevice() {
    CVideoCaptureDevice2* left = GetCaptureDevice();
    return left ? left : GetCaptureDevice2();
}

// Requires the left device too, since a right device that is alone is already the offering one and
// must not filter itself.
CVideoCaptureDevice2* CVideoRecorder3d2Controller::FilterDevice() {
    return GetCaptureDevice() ? GetCaptureDevice2() : nullptr;
}

// The choice rests on the left device, not on its size, so a left device that lacks the pair's
// size does not fall back to the size of the right.
CVideoCaptureSize2* CVideoRecorder3d2Controller::OfferingSize() {
    return GetCaptureDevice() ? GetCaptureSize() : GetCaptureSize2();
}

CVideoCaptureSize2* CVideoRecorder3d2Controller::FilterSize() {
    return GetCaptureDevice() && GetCaptureDevice2() ? GetCaptureSize2() : nullptr;
}

// A null FilterSize can mean that one side is missing or that the two have no common size. Testing
// both devices first tells the cases apart, and only the second leaves no rates.
CVideoCaptureSize2* CVideoRecorder3d2Controller::RateOfferingSize() {
    // With both sides on, only a size both devices offer has rates to offer.
    if (GetCaptureDevice() && GetCaptureDevice2() && !FilterSize())
        return nullptr;
    return OfferingSize();
}

void CVideoRecorder3d2Controller::PopulateSizeCombo() { PopulateSizes(OfferingDevice(), FilterDevice()); }

void CVideoRecorder3d2Controller::PopulateFrameRateCombo() {
    PopulateFrameRates(RateOfferingSize(), FilterSize());
}

bool CVideoRecorder3d2Controller::FindBestSize(unsigned short& width, unsigned short& height) {
    return FindBestSizeIn(OfferingDevice(), FilterDevice(), width, height);
}

// As the single recorder: the offered rate nearest the wanted one.
bool CVideoRecorder3d2Controller::FindBestFrameRate(double& rate) {
    return FindBestFrameRateIn(RateOfferingSize(), FilterSize(), rate);
}

// Keeps the current size if each device present offers it; a missing device has no say. If the
// pair is at 640 x 480 and only the left device has that size, offered becomes false and
// FindBestSize looks for a replacement, starting from 640 x 480. When it finds none, the pair is
// left unchanged.
void CVideoRecorder3d2Controller::SetDefaultSize() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    unsigned short width = pair->GetWidth(), height = pair->GetHeight();
    CVideoCaptureDevice2* left = GetCaptureDevice();
    CVideoCaptureDevice2* right = GetCaptureDevice2();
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
    // Without a left size, a rate from 10 up passes for now, and the right size can then only
    // withdraw that. A rate of 25 stays if the right size lists it, while a rate of 8 goes to
    // FindBestFrameRate.
    bool offered = left ? left->Find(rate) != nullptr : rate >= 10;
    if (right && !right->Find(rate))
        offered = false;
    if (!offered && FindBestFrameRate(rate))
        pair->SetFrameRate(rate);
}

void CVideoRecorder3d2Controller::SetDefault() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    bool left = GetCaptureDevice() != nullptr, right = GetCaptureDevice2() != nullptr;
    // Unequal flags mean exactly one side has a device. If they are equal and left is false,
    // neither has one; if both are true, the sides stay as they are.
    if (left != right) {
        KeepOneSide(*pair, left);
    } else if (!left) {
        CVideoRecorder2Controller::SetDefault();
        pair->SetLeftOn(true);
        pair->SetRightOn(false);
    }
    // Comes last because the devices it asks depend on which sides the steps above left on.
    SetDefaultSize();
}

void CVideoRecorder3d2Controller::EnterDevice2() {
    // The choice has to be stored first, since ReflectDevice2 reads the right device anew.
    mSourceController2.EnterDevice();
    ReflectDevice2();
}

void CVideoRecorder3d2Controller::ReflectDevice2() {
    ReflectAdvancedSettings2();
    // The right device filters the size list, so a new one can add or remove sizes.
    RefreshSize();
}

// The right "More..." button shows only while that side is on and its device has more settings.
void CVideoRecorder3d2Controller::ReflectAdvancedSettings2() {
    CVideoCaptureDevice2* device = GetCaptureDevice2();
    UWindowsUtils::ShowWindow(mMoreButton2, device && device->GetHasMore());
}

void CVideoRecorder3d2Controller::Reflect3d() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    // What counts here is the two switches, not the devices: a side that is on without a device
    // still counts. The panel pointer is null until SetMorePanels is called.
    if (pair && m3dPanel)
        m3dPanel->SetEnable(pair->GetLeftOn() && pair->GetRightOn());
}

void CVideoRecorder3d2Controller::ReflectLeftOn() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return;
    UWindowsUtils::SetCheck(mLeftOnCheck, pair->GetLeftOn());
    // Switching the side changes what GetCaptureDevice returns, so the advanced settings have to
    // be reflected again, and the 3D panel needs both switches.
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
    if (!TakeSideCheck(GetObjectA(), mLeftOnCheck, true))
        ReflectLeftOn();
}

void CVideoRecorder3d2Controller::EnterVideoSource2Check() {
    if (!TakeSideCheck(GetObjectA(), mRightOnCheck, false))
        ReflectRightOn();
}

void CVideoRecorder3d2Controller::Refresh() {
    CVideoRecorder2Controller::Refresh();
    ReflectLeftOn();
    ReflectRightOn();
}

void CVideoRecorder3d2Controller::RefreshSource() {
    mSourceController.Refresh();
    mSourceController2.Refresh();
}

void CVideoRecorder3d2Controller::HotPlugRemoveDevice(CCaptureDevice2* device) {
    if (NamesEither(device, mVideoSource, mVideoSource2))
        SetDefault();
    Refresh();
}

bool CVideoRecorder3d2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        if (code == CVideoRecorder3d2::kVideoRecorder3dLeftOnChanged) {
            ReflectLeftOn();
            // Switching a side changes which device offers sizes and which one filters them.
            // Turning the right side on, for example, narrows the left device's list to the sizes
            // both have.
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

const char* CVideoRecorder3d2Controller::GetText() {
    CVideoRecorder3d2* pair = AsPair(GetObjectA());
    if (!pair)
        return CObjectController2::GetText();
    // The text is the first source's name, a comma, the size, a space and the frame rate.
    return UStringBuffer::Text(pair->GetVideoSource().GetName() + ", " +
                               GetSizeText(pair->GetWidth(), pair->GetHeight()) + " " +
                               GetFrameRateText(pair->GetFrameRate()));
}
