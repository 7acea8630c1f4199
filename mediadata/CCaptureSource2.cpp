/*
 * Implements a small family of capture devices in which only the audio source adds stored values
 * of its own. The audio source saves and loads its base part first and then its connector and
 * volume settings. The other classes add a type code, a metaclass and their own Clone.
 * IsInstanceOf climbs from class to class, so a device also answers to the types of its bases.
 */
#include "mediadata/CCaptureSource2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Each class in this file defines its metaclass just before its flag, because the flag's
// initializer calls Initialize, which uses the metaclass.
CMetaClass CCaptureSource2::sMetaClass;
bool CCaptureSource2::sInitialized = CCaptureSource2::Initialize();

bool CCaptureSource2::Initialize() {
    return InitializeMetaClass<CCaptureSource2>(sMetaClass, kCaptureSourceType);
}

CCaptureSource2::CCaptureSource2() {}

CCaptureSource2::CCaptureSource2(const CCaptureSource2& other) : CNamedObject(other) {}

CCaptureSource2& CCaptureSource2::operator=(const CCaptureSource2& other) {
    CNamedObject::operator=(other);
    return *this;
}

CCaptureSource2::~CCaptureSource2() {}

bool CCaptureSource2::IsInstanceOf(LONG type) const {
    return type == kCaptureSourceType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CCaptureSource2::Clone() const { return ClonePersistObject(*this); }

CMetaClass CAudioSource2::sMetaClass;
bool CAudioSource2::sInitialized = CAudioSource2::Initialize();

bool CAudioSource2::Initialize() { return InitializeMetaClass<CAudioSource2>(sMetaClass, kAudioSourceType); }

// A new source has automatic volume on and a volume of 50; the connector starts as an empty text.
CAudioSource2::CAudioSource2() : mAutoVolume(true), mVolume(kDefaultVolume) {}

CAudioSource2::CAudioSource2(const CAudioSource2& other)
    : CCaptureSource2(other), mConnector(other.mConnector), mAutoVolume(other.mAutoVolume),
      mVolume(other.mVolume) {}

CAudioSource2& CAudioSource2::operator=(const CAudioSource2& other) {
    CCaptureSource2::operator=(other);
    mConnector = other.mConnector;
    mAutoVolume = other.mAutoVolume;
    mVolume = other.mVolume;
    return *this;
}

CAudioSource2::~CAudioSource2() {}

bool CAudioSource2::IsInstanceOf(LONG type) const {
    return type == kAudioSourceType || CCaptureSource2::IsInstanceOf(type);
}

CPersistObject* CAudioSource2::Clone() const { return ClonePersistObject(*this); }

// 130 becomes 100, while 100 and 0 stay. The parameter is an unsigned char, so a larger number is
// cut down before it gets here: 300 arrives as 44 and is kept.
unsigned char CAudioSource2::ValidateVolume(unsigned char volume) {
    return volume > kMaxVolume ? static_cast<unsigned char>(kMaxVolume) : volume;
}

bool CAudioSource2::SetConnector(const char* connector) {
    // The hook receives what UDataCommon::Text makes of the pointer, not the caller's raw pointer.
    return UDataCommon::Change(*this, mConnector, ValidateConnector(UDataCommon::Text(connector)),
                               kAudioSourceConnectorChanged, &CAudioSource2::SideEffectConnectorChanged);
}

bool CAudioSource2::SetAutoVolume(bool on) {
    return UDataCommon::Change(*this, mAutoVolume, ValidateAutoVolume(on), kAudioSourceAutoVolumeChanged,
                               &CAudioSource2::SideEffectAutoVolumeChanged);
}

bool CAudioSource2::SetVolume(unsigned char volume) {
    return UDataCommon::Change(*this, mVolume, ValidateVolume(volume), kAudioSourceVolumeChanged,
                               &CAudioSource2::SideEffectVolumeChanged);
}

void CAudioSource2::SaveSelf(const char* key, CPersistStorage& storage) {
    CCaptureSource2::SaveSelf(key, storage);
    // The cast hands Save a char pointer instead of the CString object; it needs the char version
    // of CString to build.
    storage.Save(kAudioSourceConnectorTag, static_cast<LPCSTR>(mConnector));
    storage.Save(kAudioSourceAutoVolumeTag, mAutoVolume);
    storage.Save(kAudioSourceVolumeTag, mVolume);
}

void CAudioSource2::LoadSelf(const char* key, CPersistStorage& storage) {
    CCaptureSource2::LoadSelf(key, storage);
    // The connector is a CString and is read by a helper, unlike the plain values below.
    UDataCommon::LoadText(storage, kAudioSourceConnectorTag, mConnector);
    storage.Load(kAudioSourceAutoVolumeTag, mAutoVolume);
    storage.Load(kAudioSourceVolumeTag, mVolume);
}

CMetaClass CDvSource2::sMetaClass;
bool CDvSource2::sInitialized = CDvSource2::Initialize();

bool CDvSource2::Initialize() { return InitializeMetaClass<CDvSource2>(sMetaClass, kDvSourceType); }

CDvSource2::CDvSource2() {}

CDvSource2::CDvSource2(const CDvSource2& other) : CCaptureSource2(other) {}

CDvSource2& CDvSource2::operator=(const CDvSource2& other) {
    CCaptureSource2::operator=(other);
    return *this;
}

CDvSource2::~CDvSource2() {}

bool CDvSource2::IsInstanceOf(LONG type) const {
    return type == kDvSourceType || CCaptureSource2::IsInstanceOf(type);
}

CPersistObject* CDvSource2::Clone() const { return ClonePersistObject(*this); }

CMetaClass CVideoSource2::sMetaClass;
bool CVideoSource2::sInitialized = CVideoSource2::Initialize();

bool CVideoSource2::Initialize() { return InitializeMetaClass<CVideoSource2>(sMetaClass, kVideoSourceType); }

CVideoSource2::CVideoSource2() {}

CVideoSource2::CVideoSource2(const CVideoSource2& other) : CDvSource2(other) {}

// No members of its own to copy, but the base call is still needed: without it the inherited state
// would not be assigned.
CVideoSource2& CVideoSource2::operator=(const CVideoSource2& other) {
    CDvSource2::operator=(other);
    return *this;
}

CVideoSource2::~CVideoSource2() {}

// A video source also answers true for kDvSourceType, because the base class compares that code.
// Code that must tell the two apart has to test for the video type first or use GetObjectType.
bool CVideoSource2::IsInstanceOf(LONG type) const {
    return type == kVideoSourceType || CDvSource2::IsInstanceOf(type);
}

// Needed in each class: inside a method *this has the type of the class that defines it, so the
// inherited Clone would hand over a video source as a CDvSource2.
CPersistObject* CVideoSource2::Clone() const { return ClonePersistObject(*this); }
