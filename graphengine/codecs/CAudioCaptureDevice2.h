/*
 * Declares an audio input known by its name and the capture device that holds a list of such
 * inputs. The device gives out plain pointers to its inputs by index, by exact name or by partial
 * name. Each class carries its own type code and static registration data, which its source file
 * fills in at program start.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "datacommon/CNamedObject.h"
#include "graphengine/codecs/CCaptureDevice2.h"

// One input of an audio capture device (line in, microphone...), by its name.
class CAudioCaptureConnector2 : public CNamedObject {
public:
    // GetObjectType reports this code and IsInstanceOf tests it before asking the base class, so
    // it has to differ from the codes of other persistent types.
    enum : LONG { kAudioCaptureConnectorType = 'acc2' };

    CAudioCaptureConnector2();
    CAudioCaptureConnector2(const CAudioCaptureConnector2& other);
    CAudioCaptureConnector2& operator=(const CAudioCaptureConnector2& other);
    ~CAudioCaptureConnector2() override;

    LONG GetObjectType() const override { return kAudioCaptureConnectorType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// An audio capture device with its inputs, sorted by name.
class CAudioCaptureDevice2 : public CCaptureDevice2 {
public:
    enum : LONG { kAudioCaptureDeviceType = 'aca2' };
    // Key for the list in storage; data saved under another key would not be found by LoadSelf.
    static constexpr const char* kAudioCaptureDevicePortsTag = "ports";

    CAudioCaptureDevice2();
    CAudioCaptureDevice2(const CAudioCaptureDevice2& other);
    CAudioCaptureDevice2& operator=(const CAudioCaptureDevice2& other);
    ~CAudioCaptureDevice2() override;

    LONG GetObjectType() const override { return kAudioCaptureDeviceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    LONG GetConnectorCount() const { return mConnectors.GetItemCount(); }
    CAudioCaptureConnector2* GetConnector(LONG index) const;
    // Null is ignored. The name should be final by now, because it decides the place in the list.
    void AddConnector(CAudioCaptureConnector2* connector);
    void RemoveConnector(CAudioCaptureConnector2* connector) { mConnectors.Remove(connector); }
    // Exact, case-sensitive.
    CAudioCaptureConnector2* Find(const char* name) const;
    // The first input whose name contains text, both lowered.
    CAudioCaptureConnector2* FindClose(const char* text) const;
    // Returns the existing input of that name, or a new one already in the list.
    CAudioCaptureConnector2* Add(const char* name);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mConnectors;
};
