/*
 * Declares capture devices as a tree: audio and DV sources derive from the general source, and the
 * video source derives from the DV source. Each class reports its own type code and has its own
 * metaclass. Only the audio source has settings beyond the inherited ones, with setters that go
 * through virtual hooks before a value is stored.
 */
#pragma once

#include "datacommon/CNamedObject.h"

// A capture device, known by its display name.
class CCaptureSource2 : public CNamedObject {
public:
    enum : LONG { kCaptureSourceType = 'cpsr' };

    CCaptureSource2();
    CCaptureSource2(const CCaptureSource2& other);
    CCaptureSource2& operator=(const CCaptureSource2& other);
    ~CCaptureSource2() override;

    LONG GetObjectType() const override { return kCaptureSourceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    // Redeclared in every class below, which hides the base's static; otherwise a derived
    // Initialize would work on the metaclass of its base.
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// An audio capture device with the input it records from and its volume.
class CAudioSource2 : public CCaptureSource2 {
public:
    // The first code names the type, the others tell which setting changed.
    enum : LONG {
        kAudioSourceType = 'asr2',
        kAudioSourceConnectorChanged = 'asr4',
        kAudioSourceAutoVolumeChanged = 'asr5',
        kAudioSourceVolumeChanged = 'asr6'
    };
    // The volume runs from 0 to 100, and a new source starts in the middle.
    enum : unsigned char { kDefaultVolume = 50, kMaxVolume = 100 };
    // The stored key is "port" although the code speaks of a connector; changing it would lose the
    // connector in data saved earlier.
    static constexpr const char* kAudioSourceConnectorTag = "port";
    static constexpr const char* kAudioSourceAutoVolumeTag = "auto";
    static constexpr const char* kAudioSourceVolumeTag = "volume";

    CAudioSource2();
    CAudioSource2(const CAudioSource2& other);
    CAudioSource2& operator=(const CAudioSource2& other);
    ~CAudioSource2() override;

    LONG GetObjectType() const override { return kAudioSourceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Returns a CString by value, so an override can build a new text without having to keep it
    // alive.
    virtual CString ValidateConnector(const char* connector) { return connector; }
    virtual void SideEffectConnectorChanged() {}
    virtual bool ValidateAutoVolume(bool on) { return on; }
    virtual void SideEffectAutoVolumeChanged() {}
    // Above 100 becomes 100.
    virtual unsigned char ValidateVolume(unsigned char volume);
    virtual void SideEffectVolumeChanged() {}

    // The device's input, such as a line or a microphone input.
    bool SetConnector(const char* connector);
    // Independent of the volume: switching it leaves mVolume as it is, and SetVolume does not
    // switch it off.
    bool SetAutoVolume(bool on);
    bool SetVolume(unsigned char volume);
    const CString& GetConnector() const { return mConnector; }
    bool GetAutoVolume() const { return mAutoVolume; }
    unsigned char GetVolume() const { return mVolume; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mConnector;
    bool mAutoVolume;
    unsigned char mVolume;
};

// A DV device.
class CDvSource2 : public CCaptureSource2 {
public:
    enum : LONG { kDvSourceType = 'dvs2' };

    CDvSource2();
    CDvSource2(const CDvSource2& other);
    CDvSource2& operator=(const CDvSource2& other);
    ~CDvSource2() override;

    LONG GetObjectType() const override { return kDvSourceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// A video capture device.
class CVideoSource2 : public CDvSource2 {
public:
    // Objects with this code also pass as kDvSourceType in IsInstanceOf.
    enum : LONG { kVideoSourceType = 'vsr2' };

    CVideoSource2();
    CVideoSource2(const CVideoSource2& other);
    CVideoSource2& operator=(const CVideoSource2& other);
    ~CVideoSource2() override;

    LONG GetObjectType() const override { return kVideoSourceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
