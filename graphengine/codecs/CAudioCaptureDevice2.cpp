/*
 * Keeps the named audio inputs of a capture device. Inputs enter through AddConnector, which hands
 * them to a sorted insert by name, or through Add, which first looks for one with that name and
 * creates it if there is none. Lookups walk the list by index through GetConnector and pass over
 * null results. Copying, saving and loading deal with the base class first and then with the list.
 */
#include "graphengine/codecs/CAudioCaptureDevice2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "graphengine/codecs/UCodecListUtils.h"

#include <cstring>

CMetaClass CAudioCaptureConnector2::sMetaClass;
// Statics in one source file are initialised in order of definition, so each sMetaClass has to
// stay above the sInitialized whose initialiser passes it to InitializeMetaClass.
bool CAudioCaptureConnector2::sInitialized = CAudioCaptureConnector2::Initialize();
CMetaClass CAudioCaptureDevice2::sMetaClass;
bool CAudioCaptureDevice2::sInitialized = CAudioCaptureDevice2::Initialize();

bool CAudioCaptureConnector2::Initialize() {
    return InitializeMetaClass<CAudioCaptureConnector2>(sMetaClass, kAudioCaptureConnectorType);
}

CAudioCaptureConnector2::CAudioCaptureConnector2() {}

CAudioCaptureConnector2::CAudioCaptureConnector2(const CAudioCaptureConnector2& other)
    : CNamedObject(other) {}

CAudioCaptureConnector2& CAudioCaptureConnector2::operator=(const CAudioCaptureConnector2& other) {
    CNamedObject::operator=(other);
    return *this;
}

CAudioCaptureConnector2::~CAudioCaptureConnector2() {}

bool CAudioCaptureConnector2::IsInstanceOf(LONG type) const {
    return type == kAudioCaptureConnectorType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CAudioCaptureConnector2::Clone() const { return ClonePersistObject(*this); }

bool CAudioCaptureDevice2::Initialize() {
    return InitializeMetaClass<CAudioCaptureDevice2>(sMetaClass, kAudioCaptureDeviceType);
}

CAudioCaptureDevice2::CAudioCaptureDevice2() : mConnectors(true) {}

CAudioCaptureDevice2::CAudioCaptureDevice2(const CAudioCaptureDevice2& other)
    : CCaptureDevice2(other), mConnectors(other.mConnectors) {}

CAudioCaptureDevice2& CAudioCaptureDevice2::operator=(const CAudioCaptureDevice2& other) {
    CCaptureDevice2::operator=(other);
    // The list is not assigned to itself; the base assignment above runs in either case.
    if (this != &other)
        mConnectors = other.mConnectors;
    return *this;
}

CAudioCaptureDevice2::~CAudioCaptureDevice2() {}

bool CAudioCaptureDevice2::IsInstanceOf(LONG type) const {
    return type == kAudioCaptureDeviceType || CCaptureDevice2::IsInstanceOf(type);
}

CPersistObject* CAudioCaptureDevice2::Clone() const { return ClonePersistObject(*this); }

CAudioCaptureConnector2* CAudioCaptureDevice2::GetConnector(LONG index) const {
    return UCodecListUtils::ItemAt<CAudioCaptureConnector2>(
        mConnectors, index, CAudioCaptureConnector2::kAudioCaptureConnectorType);
}

void CAudioCaptureDevice2::AddConnector(CAudioCaptureConnector2* connector) {
    if (connector)
        UCodecListUtils::AddSorted(mConnectors, connector,
                                   [](const CAudioCaptureConnector2& a, const CAudioCaptureConnector2& b) {
                                       // strcmp orders by character code, so case counts: "Mic"
                                       // comes before "line", because capitals have lower codes in
                                       // ASCII.
                                       return std::strcmp(a.GetName(), b.GetName()) < 0;
                                   });
}

CAudioCaptureConnector2* CAudioCaptureDevice2::Find(const char* name) const {
    for (LONG i = 0; i < GetConnectorCount(); ++i) {
        CAudioCaptureConnector2* connector = GetConnector(i);
        // A null name matches no input, so the walk ends and null is returned.
        if (connector && name && connector->GetName() == name)
            return connector;
    }
    return nullptr;
}

CAudioCaptureConnector2* CAudioCaptureDevice2::FindClose(const char* text) const {
    // Null text is searched for as an empty string.
    CString needle = text ? text : "";
    needle.MakeLower();
    for (LONG i = 0; i < GetConnectorCount(); ++i) {
        CAudioCaptureConnector2* connector = GetConnector(i);
        if (!connector)
            continue;
        CString name = connector->GetName();
        name.MakeLower();
        // Find gives a position, so 0 is a hit at the start: "mic" is found at 0 in "Microphone"
        // once both are lowered.
        if (name.Find(needle) >= 0)
            return connector;
    }
    return nullptr;
}

CAudioCaptureConnector2* CAudioCaptureDevice2::Add(const char* name) {
    CAudioCaptureConnector2* connector = Find(name);
    // An input already listed under this name is returned as it is, and nothing is added.
    if (connector)
        return connector;
    connector = new CAudioCaptureConnector2;
    // The name must be set before AddConnector, since the insert compares names to choose the
    // place.
    connector->SetName(name);
    AddConnector(connector);
    return connector;
}

void CAudioCaptureDevice2::SaveSelf(const char* key, CPersistStorage& storage) {
    CCaptureDevice2::SaveSelf(key, storage);
    // LoadSelf reads the list under this same tag, after the same base call, so the two must
    // change together.
    mConnectors.Save(kAudioCaptureDevicePortsTag, storage);
}

void CAudioCaptureDevice2::LoadSelf(const char* key, CPersistStorage& storage) {
    CCaptureDevice2::LoadSelf(key, storage);
    mConnectors.Load(kAudioCaptureDevicePortsTag, storage);
}
