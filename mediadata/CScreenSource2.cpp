/*
 * Describes what a screen recording captures and keeps that description in storage. Each setter
 * asks its Validate hook for the value to use, then gives UDataCommon::Change the member, that
 * value, a change code and the matching side effect hook. Loading writes the members directly, so
 * none of these hooks run for loaded values. The window handle takes part in copying but not in
 * storage, which is why a loaded window recording may need SetWindow before ValidateSelf accepts
 * it.
 */
#include "mediadata/CScreenSource2.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/UDataCommon.h"

#include <cstring>

CMetaClass CScreenSource2::sMetaClass;
bool CScreenSource2::sInitialized = CScreenSource2::Initialize();

bool CScreenSource2::Initialize() {
    return InitializeMetaClass<CScreenSource2>(sMetaClass, kScreenSourceType);
}

// Region values are set even though the whole screen is the starting mode, so a switch to a region
// finds 320 by 240 at position 0, 0 instead of an empty area.
CScreenSource2::CScreenSource2()
    : mCapture(kCaptureScreen), mX(0), mY(0), mWidth(320), mHeight(240), mFrameRate(5.0),
      mCaptureCursor(true), mWindow(nullptr) {}

CScreenSource2::CScreenSource2(const CScreenSource2& other)
    : CPersistObject(other), mCapture(other.mCapture), mX(other.mX), mY(other.mY), mWidth(other.mWidth),
      mHeight(other.mHeight), mFrameRate(other.mFrameRate), mCaptureCursor(other.mCaptureCursor),
      mWindow(other.mWindow) {}

CScreenSource2& CScreenSource2::operator=(const CScreenSource2& other) {
    CPersistObject::operator=(other);
    mCapture = other.mCapture;
    mX = other.mX;
    mY = other.mY;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mFrameRate = other.mFrameRate;
    mCaptureCursor = other.mCaptureCursor;
    // Only the handle value is copied: both objects then refer to the same window, and the
    // destructor of neither closes it.
    mWindow = other.mWindow;
    return *this;
}

CScreenSource2::~CScreenSource2() {}

bool CScreenSource2::IsInstanceOf(LONG type) const {
    return type == kScreenSourceType || CPersistObject::IsInstanceOf(type);
}

bool CScreenSource2::GetEnumText(const char* property, CEnumMap& map) {
    // The property name is the storage tag, so the texts stay tied to the value that SaveSelf
    // writes under it. Other names, and null, go to the base class.
    if (property && std::strcmp(property, kScreenSourceCaptureTag) == 0) {
        map.Add(kCaptureScreen, "Screen");
        map.Add(kCaptureRegion, "Region");
        map.Add(kCaptureWindow, "Window");
        map.Add(kCaptureCursorRegion, "Cursor");
        return true;
    }
    return CPersistObject::GetEnumText(property, map);
}

const char* CScreenSource2::ValidateSelf() {
    // The handle matters in window mode only; in the other modes a null handle is valid, and a
    // handle left from an earlier choice does no harm to the result.
    if (mCapture == kCaptureWindow && !mWindow)
        return UStringBuffer::Text(kScreenSourceNoWindowText);
    return nullptr;
}

CPersistObject* CScreenSource2::Clone() const { return ClonePersistObject(*this); }

// Refusal works by returning the present value. With 5.0 stored, a request for -1.0 gives 5.0, so
// the setter passes on a value equal to the stored one; a request for 0.0 passes through.
double CScreenSource2::ValidateFrameRate(double rate) { return rate < 0.0 ? mFrameRate : rate; }

bool CScreenSource2::SetCapture(EScreenCapture capture) {
    return UDataCommon::Change(*this, mCapture, ValidateCapture(capture), kScreenSourceCaptureChanged,
                               &CScreenSource2::SideEffectCaptureChanged);
}

bool CScreenSource2::SetX(unsigned short x) {
    return UDataCommon::Change(*this, mX, ValidateX(x), kScreenSourceXChanged,
                               &CScreenSource2::SideEffectXChanged);
}

bool CScreenSource2::SetY(unsigned short y) {
    return UDataCommon::Change(*this, mY, ValidateY(y), kScreenSourceYChanged,
                               &CScreenSource2::SideEffectYChanged);
}

bool CScreenSource2::SetWidth(unsigned short width) {
    return UDataCommon::Change(*this, mWidth, ValidateWidth(width), kScreenSourceWidthChanged,
                               &CScreenSource2::SideEffectWidthChanged);
}

bool CScreenSource2::SetHeight(unsigned short height) {
    return UDataCommon::Change(*this, mHeight, ValidateHeight(height), kScreenSourceHeightChanged,
                               &CScreenSource2::SideEffectHeightChanged);
}

bool CScreenSource2::SetFrameRate(double rate) {
    return UDataCommon::Change(*this, mFrameRate, ValidateFrameRate(rate), kScreenSourceFrameRateChanged,
                               &CScreenSource2::SideEffectFrameRateChanged);
}

bool CScreenSource2::SetCaptureCursor(bool on) {
    return UDataCommon::Change(*this, mCaptureCursor, ValidateCaptureCursor(on),
                               kScreenSourceCaptureCursorChanged,
                               &CScreenSource2::SideEffectCaptureCursorChanged);
}

bool CScreenSource2::SetWindow(HWND window) {
    return UDataCommon::Change(*this, mWindow, ValidateWindow(window), kScreenSourceWindowChanged,
                               &CScreenSource2::SideEffectWindowChanged);
}

void CScreenSource2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // Storages that read in sequence depend on this order, so LoadSelf has to read the same values
    // in the same order. A new value must be added at the same place in both.
    storage.Save(kScreenSourceCaptureTag, static_cast<LONG>(mCapture));
    storage.Save(kScreenSourceXTag, mX);
    storage.Save(kScreenSourceYTag, mY);
    storage.Save(kScreenSourceWidthTag, mWidth);
    storage.Save(kScreenSourceHeightTag, mHeight);
    storage.Save(kScreenSourceFrameRateTag, mFrameRate);
    storage.Save(kScreenSourceCaptureCursorTag, mCaptureCursor);
}

void CScreenSource2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // The enum goes through a LONG, the type SaveSelf wrote. The local starts with the current
    // mode, which therefore survives if Load leaves it untouched.
    LONG capture = mCapture;
    storage.Load(kScreenSourceCaptureTag, capture);
    mCapture = static_cast<EScreenCapture>(capture);
    storage.Load(kScreenSourceXTag, mX);
    storage.Load(kScreenSourceYTag, mY);
    storage.Load(kScreenSourceWidthTag, mWidth);
    storage.Load(kScreenSourceHeightTag, mHeight);
    storage.Load(kScreenSourceFrameRateTag, mFrameRate);
    storage.Load(kScreenSourceCaptureCursorTag, mCaptureCursor);
}
