#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/codecs/CAudioCodecInfo.h"
#include "graphengine/codecs/CVideoCodecInfo.h"

#include <afx.h>

// A list of codec descriptors sorted by display name (byte-wise; equal names
// keep their arrival order), with the lookups of the output chains.
class CCodecsInfo : public CPersistObject {
public:
    enum : LONG { kCodecsInfoType = 'cdcs' };
    static constexpr const char* kCodecsInfoCodecsTag = "codecs";

    CCodecsInfo();
    CCodecsInfo(const CCodecsInfo& other);
    CCodecsInfo& operator=(const CCodecsInfo& other);
    ~CCodecsInfo() override;

    LONG GetObjectType() const override { return kCodecsInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    int GetCodecInfoCount() const { return mCodecs.GetItemCount(); }
    CCodecInfo* GetCodecInfo(int index) const;
    // The list owns an added codec; a removed one is the caller's.
    void AddCodecInfo(CCodecInfo* codec);
    void RemoveCodecInfo(CCodecInfo* codec) { mCodecs.Remove(codec); }

    // The first activated codec that supports the format.
    CCodecInfo* FindCodec(ESplitterType type) const;
    // The first codec that supports the format and carries exactly that name,
    // activated or not.
    CCodecInfo* FindCodec(ESplitterType type, const char* name) const;
    // Likewise, the name lowered containing text lowered.
    CCodecInfo* FindCodecPartialName(ESplitterType type, const char* text) const;
    // Whether an activated codec that supports the format has the pattern
    // (taken as it is: callers pass lower case) in its lowered name.
    bool ContainFilteredCodec(ESplitterType type, const char* pattern) const;
    // The device name of FindCodec (type, name), else an empty text of the
    // string ring.
    char* GetDeviceName(ESplitterType type, const char* name) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

protected:
    // The codec of that display name and device name, exactly.
    CCodecInfo* FindNamed(const char* name, const char* deviceName) const;

private:
    CPersistList mCodecs;
};

// The video codecs. The one constructed with true while none holds it is the
// process's list, CVideoCodecsInfo::sInfo, until it is destroyed.
class CVideoCodecsInfo : public CCodecsInfo {
public:
    enum : LONG { kVideoCodecsInfoType = 'vxsi' };

    explicit CVideoCodecsInfo(bool registerInfo = false);
    CVideoCodecsInfo(const CVideoCodecsInfo& other);
    CVideoCodecsInfo& operator=(const CVideoCodecsInfo& other);
    ~CVideoCodecsInfo() override;

    LONG GetObjectType() const override { return kVideoCodecsInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    CVideoCodecInfo* Find(const char* name, const char* deviceName) const;
    // The listed codec of both names, else a new one added with them.
    CVideoCodecInfo* Add(const char* name, const char* deviceName);

    static CVideoCodecsInfo* sInfo;
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};

// The audio codecs; CAudioCodecsInfo::sInfo as for the video codecs.
class CAudioCodecsInfo : public CCodecsInfo {
public:
    enum : LONG { kAudioCodecsInfoType = 'axsi' };

    explicit CAudioCodecsInfo(bool registerInfo = false);
    CAudioCodecsInfo(const CAudioCodecsInfo& other);
    CAudioCodecsInfo& operator=(const CAudioCodecsInfo& other);
    ~CAudioCodecsInfo() override;

    LONG GetObjectType() const override { return kAudioCodecsInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    CAudioCodecInfo* Find(const char* name, const char* deviceName) const;
    CAudioCodecInfo* Add(const char* name, const char* deviceName);

    static CAudioCodecsInfo* sInfo;
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
