/*
 * Keeps codec descriptors in a list ordered by name and answers lookups by output format and name.
 * The base class holds the list and the searches; the video and audio classes each add a
 * process-wide pointer, a typed Find, and an Add that reuses a listed codec before creating one.
 * The searches walk from the front, so the first match in list order wins. Loading hands the list
 * to storage directly, without passing through the sorted insertion of AddCodecInfo.
 */
#include "graphengine/codecs/CCodecsInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UStringBuffer.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstring>

CMetaClass CCodecsInfo::sMetaClass;
// In this group each sInitialized is defined after its own sMetaClass, because Initialize uses
// that object and definitions in one source file are initialised in order.
bool CCodecsInfo::sInitialized = CCodecsInfo::Initialize();
// A constant initialiser, so the pointer is null before any constructor of a static object runs. A
// list built during start-up can therefore register itself without being overwritten later.
CVideoCodecsInfo* CVideoCodecsInfo::sInfo = nullptr;
CMetaClass CVideoCodecsInfo::sMetaClass;
bool CVideoCodecsInfo::sInitialized = CVideoCodecsInfo::Initialize();
CAudioCodecsInfo* CAudioCodecsInfo::sInfo = nullptr;
CMetaClass CAudioCodecsInfo::sMetaClass;
bool CAudioCodecsInfo::sInitialized = CAudioCodecsInfo::Initialize();

namespace {

// Works on a copy, so the caller's text keeps its case; null is accepted.
CString Lowered(const char* text) {
    CString lowered = text ? text : "";
    lowered.MakeLower();
    return lowered;
}

} // namespace

bool CCodecsInfo::Initialize() { return InitializeMetaClass<CCodecsInfo>(sMetaClass, kCodecsInfoType); }

CCodecsInfo::CCodecsInfo() : mCodecs(true) {}

CCodecsInfo::CCodecsInfo(const CCodecsInfo& other) : CPersistObject(other), mCodecs(other.mCodecs) {}

CCodecsInfo& CCodecsInfo::operator=(const CCodecsInfo& other) {
    CPersistObject::operator=(other);
    if (this != &other)
        mCodecs = other.mCodecs;
    return *this;
}

CCodecsInfo::~CCodecsInfo() {}

bool CCodecsInfo::IsInstanceOf(LONG type) const {
    return type == kCodecsInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CCodecsInfo::Clone() const { return ClonePersistObject(*this); }

CCodecInfo* CCodecsInfo::GetCodecInfo(int index) const {
    return UCodecListUtils::ItemAt<CCodecInfo>(mCodecs, index, CCodecInfo::kCodecInfoType);
}

// Null is ignored. The place is chosen at insertion from the display name, so the name must be set
// beforehand. As strcmp compares bytes, capitals come before lower case: "Zeta" sorts ahead of
// "alpha".
void CCodecsInfo::AddCodecInfo(CCodecInfo* codec) {
    if (codec)
        UCodecListUtils::AddSorted(mCodecs, codec, [](const CCodecInfo& a, const CCodecInfo& b) {
            return std::strcmp(a.GetDisplayName(), b.GetDisplayName()) < 0;
        });
}

CCodecInfo* CCodecsInfo::FindCodec(ESplitterType type) const {
    for (int i = 0; i < GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = GetCodecInfo(i);
        if (codec && codec->IsSupported(type) && codec->IsActivated())
            return codec;
    }
    return nullptr;
}

CCodecInfo* CCodecsInfo::FindCodec(ESplitterType type, const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = GetCodecInfo(i);
        if (codec && codec->IsSupported(type) && std::strcmp(codec->GetDisplayName(), name) == 0)
            return codec;
    }
    return nullptr;
}

CCodecInfo* CCodecsInfo::FindCodecPartialName(ESplitterType type, const char* text) const {
    CString needle = Lowered(text);
    for (int i = 0; i < GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = GetCodecInfo(i);
        // Find returns a position, or -1 for no match, so a hit at the very start counts as 0.
        // With both sides lowered, the text "MPEG" is found in "My Mpeg Encoder" at 3.
        if (codec && codec->IsSupported(type) && Lowered(codec->GetDisplayName()).Find(needle) >= 0)
            return codec;
    }
    return nullptr;
}

// Unlike FindCodecPartialName, this requires an activated codec and answers false for a null
// pattern.
bool CCodecsInfo::ContainFilteredCodec(ESplitterType type, const char* pattern) const {
    if (!pattern)
        return false;
    for (int i = 0; i < GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = GetCodecInfo(i);
        if (codec && codec->IsSupported(type) && codec->IsActivated() &&
            Lowered(codec->GetDisplayName()).Find(pattern) >= 0)
            return true;
    }
    return false;
}

// The lookup by name does not ask for activation, so a deactivated codec still yields its device
// name.
char* CCodecsInfo::GetDeviceName(ESplitterType type, const char* name) const {
    CCodecInfo* codec = FindCodec(type, name);
    return codec ? codec->GetDeviceName() : UStringBuffer::Text("");
}

// Both names must match, so devices that share a display name stay distinct. Null arguments are
// replaced first because strcmp must not be given one.
CCodecInfo* CCodecsInfo::FindNamed(const char* name, const char* deviceName) const {
    const char* n = name ? name : "";
    const char* d = deviceName ? deviceName : "";
    for (int i = 0; i < GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = GetCodecInfo(i);
        if (codec && std::strcmp(codec->GetDisplayName(), n) == 0 &&
            std::strcmp(codec->GetDeviceName(), d) == 0)
            return codec;
    }
    return nullptr;
}

void CCodecsInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mCodecs.Save(kCodecsInfoCodecsTag, storage);
}

void CCodecsInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mCodecs.Load(kCodecsInfoCodecsTag, storage);
}

bool CVideoCodecsInfo::Initialize() {
    return InitializeMetaClass<CVideoCodecsInfo>(sMetaClass, kVideoCodecsInfoType);
}

CVideoCodecsInfo::CVideoCodecsInfo(bool registerInfo) {
    if (registerInfo && !sInfo)
        sInfo = this;
}

// Leaves sInfo alone, so a copy of the registered list does not become the process's list.
CVideoCodecsInfo::CVideoCodecsInfo(const CVideoCodecsInfo& other) : CCodecsInfo(other) {}

CVideoCodecsInfo& CVideoCodecsInfo::operator=(const CVideoCodecsInfo& other) {
    CCodecsInfo::operator=(other);
    return *this;
}

CVideoCodecsInfo::~CVideoCodecsInfo() {
    // Without this test, destroying a copy or an unregistered list would clear the pointer to the
    // one still in use. No other living list takes over once the pointer is cleared.
    if (sInfo == this)
        sInfo = nullptr;
}

bool CVideoCodecsInfo::IsInstanceOf(LONG type) const {
    return type == kVideoCodecsInfoType || CCodecsInfo::IsInstanceOf(type);
}

CPersistObject* CVideoCodecsInfo::Clone() const { return ClonePersistObject(*this); }

CVideoCodecInfo* CVideoCodecsInfo::Find(const char* name, const char* deviceName) const {
    CCodecInfo* codec = FindNamed(name, deviceName);
    // AddCodecInfo accepts any CCodecInfo, so the type is checked before the cast; a match of
    // another kind gives null.
    return codec && codec->IsInstanceOf(CVideoCodecInfo::kVideoCodecInfoType)
               ? static_cast<CVideoCodecInfo*>(codec)
               : nullptr;
}

CVideoCodecInfo* CVideoCodecsInfo::Add(const char* name, const char* deviceName) {
    CVideoCodecInfo* codec = Find(name, deviceName);
    if (codec)
        return codec;
    codec = new CVideoCodecInfo;
    codec->SetDisplayName(name);
    codec->SetDeviceName(deviceName);
    // Comes after both names are set, because the display name decides the sorted position. The
    // list owns the codec from here on, and the returned pointer must not be deleted by the caller
    // while it is listed.
    AddCodecInfo(codec);
    return codec;
}

bool CAudioCodecsInfo::Initialize() {
    return InitializeMetaClass<CAudioCodecsInfo>(sMetaClass, kAudioCodecsInfoType);
}

CAudioCodecsInfo::CAudioCodecsInfo(bool registerInfo) {
    // This sInfo belongs to the audio class, so a video list and an audio list can be registered
    // at the same time.
    if (registerInfo && !sInfo)
        sInfo = this;
}

CAudioCodecsInfo::CAudioCodecsInfo(const CAudioCodecsInfo& other) : CCodecsInfo(other) {}

CAudioCodecsInfo& CAudioCodecsInfo::operator=(const CAudioCodecsInfo& other) {
    CCodecsInfo::operator=(other);
    return *this;
}

CAudioCodecsInfo::~CAudioCodecsInfo() {
    if (sInfo == this)
        sInfo = nullptr;
}

bool CAudioCodecsInfo::IsInstanceOf(LONG type) const {
    return type == kAudioCodecsInfoType || CCodecsInfo::IsInstanceOf(type);
}

CPersistObject* CAudioCodecsInfo::Clone() const { return ClonePersistObject(*this); }

CAudioCodecInfo* CAudioCodecsInfo::Find(const char* name, const char* deviceName) const {
    CCodecInfo* codec = FindNamed(name, deviceName);
    return codec && codec->IsInstanceOf(CAudioCodecInfo::kAudioCodecInfoType)
               ? static_cast<CAudioCodecInfo*>(codec)
               : nullptr;
}

// A second call with the same names returns the codec of the first, with whatever was set on it
// since, as long as it is still listed under those names.
CAudioCodecInfo* CAudioCodecsInfo::Add(const char* name, const char* deviceName) {
    CAudioCodecInfo* codec = Find(name, deviceName);
    if (codec)
        return codec;
    codec = new CAudioCodecInfo;
    codec->SetDisplayName(name);
    codec->SetDeviceName(deviceName);
    AddCodecInfo(codec);
    return codec;
}
