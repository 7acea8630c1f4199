/*
 * Declares an encoder descriptor on top of CDxDeviceInfo, together with the rate-control bits it
 * uses. Every public setter of a field has its own Validate and SideEffect hooks and its own
 * change code, so a subclass can adjust or react to a value without replacing the setter.
 * SetEncoderControlDefault goes round that path and writes the field directly. The output formats
 * form a list searched by splitter type.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/codecs/CDxDeviceInfo.h"
#include "graphengine/codecs/CMuxInfo.h"

// The rate-control modes a codec offers, as a set of bits.
enum EEncoderControl : LONG {
    kEncoderNone = 0,
    kEncoderQuality = 1,
    kEncoderConstantBitrate = 2,
    kEncoderTargetBitrate = 4,
    kEncoderPeakBitrate = 8,
    // The combined modes have bits of their own and are not unions of the ones above: 16 is not 2
    // | 1, so testing kEncoderConstantBitrate alone misses a codec that offers just this mode.
    kEncoderConstantBitrateQuality = 16,
    kEncoderTargetBitrateQuality = 32,
    kEncoderPeakBitrateQuality = 64
};

// An encoder: its compressed format, the user's and the testers' marks, its
// rate control and the output formats it can be written into.
class CCodecInfo : public CDxDeviceInfo {
public:
    enum : LONG {
        kCodecInfoType = 'codc',
        kCodecInfoFormatChanged = 'codg',
        // Equal to kCodecInfoType, so the bare value does not tell whether a type or a change is
        // meant. The five change codes do differ from one another.
        kCodecInfoSkippedChanged = 'codc',
        kCodecInfoLoadChanged = 'code',
        kCodecInfoTestedChanged = 'codd',
        kCodecInfoEncoderControlChanged = 'codf'
    };
    // SaveSelf and LoadSelf share these names; renaming one cuts the link to values already stored
    // under the old name.
    static constexpr const char* kCodecInfoFormatTag = "format";
    static constexpr const char* kCodecInfoSkippedTag = "skipped";
    static constexpr const char* kCodecInfoLoadTag = "load";
    static constexpr const char* kCodecInfoTestedTag = "tested";
    static constexpr const char* kCodecInfoEncoderTag = "encoder";
    static constexpr const char* kCodecInfoFormatsTag = "formats";

    CCodecInfo();
    CCodecInfo(const CCodecInfo& other);
    CCodecInfo& operator=(const CCodecInfo& other);
    ~CCodecInfo() override;

    LONG GetObjectType() const override { return kCodecInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual ULONG ValidateFormat(ULONG format) { return format; }
    virtual void SideEffectFormatChanged() {}
    virtual bool ValidateSkipped(bool skipped) { return skipped; }
    virtual void SideEffectSkippedChanged() {}
    virtual bool ValidateLoad(bool load) { return load; }
    virtual void SideEffectLoadChanged() {}
    virtual bool ValidateTested(bool tested) { return tested; }
    virtual void SideEffectTestedChanged() {}
    virtual LONG ValidateEncoderControl(LONG control) { return control; }
    virtual void SideEffectEncoderControlChanged() {}

    bool SetFormat(ULONG format);
    ULONG GetFormat() const { return mFormat; }
    bool SetSkipped(bool skipped);
    bool GetSkipped() const { return mSkipped; }
    bool SetLoad(bool load);
    bool GetLoad() const { return mLoad; }
    bool SetTested(bool tested);
    bool GetTested() const { return mTested; }
    bool SetEncoderControl(LONG control);
    LONG GetEncoderControl() const { return mEncoderControl; }
    bool HasQualityEncoderControl() const;
    bool HasBitrateEncoderControl() const;

    int GetMuxInfoCount() const { return mFormats.GetItemCount(); }
    // May give null; the loops of this class test each result before using it.
    CMuxInfo* GetMuxInfo(int index) const;
    // The list owns an added entry; a removed one is the caller's.
    void AddMuxInfo(CMuxInfo* info) { mFormats.Add(info); }
    void RemoveMuxInfo(CMuxInfo* info) { mFormats.Remove(info); }
    CMuxInfo* Find(ESplitterType type) const;
    void SetSupported(ESplitterType type, bool supported);
    bool IsSupported(ESplitterType type) const;
    bool HasSupported() const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

protected:
    // For the subclasses' own default; stored like any other value.
    void SetEncoderControlDefault(LONG control) { mEncoderControl = control; }

private:
    ULONG mFormat;
    bool mSkipped;
    // Starts out true, unlike the skipped and tested marks.
    bool mLoad;
    bool mTested;
    LONG mEncoderControl;
    CPersistList mFormats;
};
