/*
 * Base for inputs that go through a conversion: a persistent object that keeps a status and an
 * estimated size. Each of the two values has a setter, a virtual hook that can adjust the value
 * and a virtual hook for reacting to it. The hooks here let values through unchanged and do
 * nothing.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The fixed LONG base lets a status pass through a LONG and back without loss.
enum EProcessStatus : LONG {
    kStatusReady = 0,
    kStatusConverting = 1,
    kStatusConverted = 2,
    kStatusCanceled = 3,
    kStatusError = 4
};

// The processing status of an input and its estimated output size.
class CMediaInfo2 : public CPersistObject {
public:
    enum : LONG {
        kMediaInfoType = 'mif2',
        kMediaInfoEstimatedSizeChanged = 'mif:',
        kMediaInfoStatusChanged = 'mif<'
    };
    static constexpr const char* kMediaInfoEstimatedSizeTag = "estimate";
    static constexpr const char* kMediaInfoStatusTag = "status";

    CMediaInfo2();
    CMediaInfo2(const CMediaInfo2& other);
    CMediaInfo2& operator=(const CMediaInfo2& other);
    ~CMediaInfo2() override;

    LONG GetObjectType() const override { return kMediaInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Seconds to convert.
    virtual double GetConversionDuration() { return 0.0; }
    virtual ULONG ValidateEstimatedSize(ULONG size) { return size; }
    virtual void SideEffectEstimatedSizeChanged() {}
    // No order of states is enforced here: a jump from kStatusError to kStatusReady passes as
    // well. A subclass that wants limits overrides this.
    virtual EProcessStatus ValidateStatus(EProcessStatus status) { return status; }
    virtual void SideEffectStatusChanged() {}
    // Back to an empty, ready input.
    virtual void Close();

    bool SetEstimatedSize(ULONG size);
    bool SetStatus(EProcessStatus status);
    ULONG GetEstimatedSize() const { return mEstimatedSize; }
    EProcessStatus GetStatus() const { return mStatus; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    ULONG mEstimatedSize;
    EProcessStatus mStatus;
};
