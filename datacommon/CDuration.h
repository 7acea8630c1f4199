#pragma once

#include "basicutils/framework/CPersistObject.h"

// A span of a media file in seconds, kept as start <= end <= max (a max of 0
// means no maximum). Set the end before the start: a start beyond the end is
// refused.
class CDuration : public CPersistObject {
public:
    enum : LONG {
        kDurationType = 'dura',
        kDurationMaxChanged = 'durb',
        kDurationStartChanged = 'durc',
        kDurationEndChanged = 'durd'
    };
    static constexpr const char* kDurationMaxTag = "max";
    static constexpr const char* kDurationStartTag = "start";
    static constexpr const char* kDurationEndTag = "end";

    CDuration();
    CDuration(const CDuration& other);
    // Copies the three values without validation or broadcasts.
    CDuration& operator=(const CDuration& other);
    ~CDuration() override;

    LONG GetObjectType() const override { return kDurationType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A positive maximum cannot be set back to 0.
    virtual double ValidateMax(double max);
    // Moves start and end into the new maximum; with no end yet the span
    // becomes the whole maximum.
    virtual void SideEffectMaxChanged();
    virtual double ValidateStart(double start);
    virtual void SideEffectStartChanged() {}
    virtual double ValidateEnd(double end);
    virtual void SideEffectEndChanged() {}

    bool SetMax(double max);
    bool SetStart(double start);
    bool SetEnd(double end);
    // The end becomes start + length.
    bool SetDuration(double length) { return SetEnd(mStart + length); }
    double GetMax() const { return mMax; }
    double GetStart() const { return mStart; }
    double GetEnd() const { return mEnd; }
    double GetDuration() const { return mEnd - mStart; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    double mMax;
    double mStart;
    double mEnd;
};
