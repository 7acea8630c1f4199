/*
 * Declares a persisted time of day whose three parts can each be checked and watched by a derived
 * class. For each part there is a virtual validator that may replace the incoming value and a
 * virtual side effect that follows a real change; the public setters tie the two together and
 * return whether anything changed.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// A time of day.
class CPersistTime : public CPersistObject {
public:
    enum : LONG {
        kPersistTimeType = 'ptim',
        kPersistTimeHourChanged = 'ptin',
        // A listener that gets this code must read both the minute and the second, since either
        // may have changed.
        kPersistTimeMinuteChanged = 'ptio',
        kPersistTimeSecondChanged = kPersistTimeMinuteChanged // the second has no code of its own
    };
    static constexpr const char* kPersistTimeHourTag = "hour";
    static constexpr const char* kPersistTimeMinuteTag = "minute";
    static constexpr const char* kPersistTimeSecondTag = "second";

    CPersistTime();
    CPersistTime(const CPersistTime& other);
    CPersistTime& operator=(const CPersistTime& other);
    ~CPersistTime() override;

    LONG GetObjectType() const override { return kPersistTimeType; }
    bool IsInstanceOf(LONG type) const override;
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Out of range keeps the stored value.
    virtual unsigned short ValidateHour(unsigned short hour);
    // Runs after the value is stored and the listeners are told. Change calls it through a pointer
    // to a virtual member, so an override in a derived class is reached.
    virtual void SideEffectHourChanged() {}
    virtual unsigned char ValidateMinute(unsigned char minute);
    virtual void SideEffectMinuteChanged() {}
    virtual unsigned char ValidateSecond(unsigned char second);
    virtual void SideEffectSecondChanged() {}

    bool SetHour(unsigned short hour);
    bool SetMinute(unsigned char minute);
    bool SetSecond(unsigned char second);
    unsigned short GetHour() const { return mHour; }
    unsigned char GetMinute() const { return mMinute; }
    unsigned char GetSecond() const { return mSecond; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mHour;
    unsigned char mMinute;
    unsigned char mSecond;
};
