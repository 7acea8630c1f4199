/*
 * Registers the capture device type and carries the temporary flag through copy construction and
 * assignment, after the base class has copied its own part. Saving and loading are not overridden,
 * so the flag starts out false in a newly default-constructed device.
 */
#include "graphengine/codecs/CCaptureDevice2.h"

CMetaClass CCaptureDevice2::sMetaClass;
bool CCaptureDevice2::sInitialized = CCaptureDevice2::Initialize();

bool CCaptureDevice2::Initialize() {
    return InitializeMetaClass<CCaptureDevice2>(sMetaClass, kCaptureDeviceType);
}

CCaptureDevice2::CCaptureDevice2() : mTempActivated(false) {}

CCaptureDevice2::CCaptureDevice2(const CCaptureDevice2& other)
    : CDxDeviceInfo(other), mTempActivated(other.mTempActivated) {}

CCaptureDevice2& CCaptureDevice2::operator=(const CCaptureDevice2& other) {
    CDxDeviceInfo::operator=(other);
    mTempActivated = other.mTempActivated;
    return *this;
}

CCaptureDevice2::~CCaptureDevice2() {}

bool CCaptureDevice2::IsInstanceOf(LONG type) const {
    return type == kCaptureDeviceType || CDxDeviceInfo::IsInstanceOf(type);
}

CPersistObject* CCaptureDevice2::Clone() const { return ClonePersistObject(*this); }
