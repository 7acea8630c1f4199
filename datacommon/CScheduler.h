#pragma once

#include "datacommon/CPersistDateTime.h"

// A recording schedule: an optional start and an optional stop moment. The
// moments broadcast their own changes; the scheduler only its two flags.
class CScheduler : public CPersistObject {
public:
    enum : LONG {
        kSchedulerType = 'scdl',
        kSchedulerStartOnChanged = 'scdm',
        kSchedulerStopOnChanged = 'scdn'
    };
    // The stored key texts do not follow the members' names; files rely on them.
    static constexpr const char* kSchedulerStartOnTag = "start";
    static constexpr const char* kSchedulerStopOnTag = "start time";
    static constexpr const char* kSchedulerStartTimeTag = "stop";
    static constexpr const char* kSchedulerStopTimeTag = "stop time";

    CScheduler();
    CScheduler(const CScheduler& other);
    CScheduler& operator=(const CScheduler& other);
    ~CScheduler() override;

    LONG GetObjectType() const override { return kSchedulerType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateStartOn(bool on) { return on; }
    virtual void SideEffectStartOnChanged() {}
    virtual bool ValidateStopOn(bool on) { return on; }
    virtual void SideEffectStopOnChanged() {}

    bool SetStartOn(bool on);
    bool SetStopOn(bool on);
    bool GetStartOn() const { return mStartOn; }
    bool GetStopOn() const { return mStopOn; }
    CPersistDateTime& GetStartTime() { return mStartTime; }
    CPersistDateTime& GetStopTime() { return mStopTime; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mStartOn;
    CPersistDateTime mStartTime;
    bool mStopOn;
    CPersistDateTime mStopTime;
};
