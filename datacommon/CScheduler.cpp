/*
 * Combines two on/off flags with two moments and stores the four together. The flags change
 * through UDataCommon::Change, while the moments are edited in place through the references the
 * getters return. A flag and its moment are independent: switching a flag off leaves the moment as
 * it was, and both are still copied and saved.
 */
#include "datacommon/CScheduler.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CScheduler::sMetaClass;
bool CScheduler::sInitialized = CScheduler::Initialize();

bool CScheduler::Initialize() { return InitializeMetaClass<CScheduler>(sMetaClass, kSchedulerType); }

CScheduler::CScheduler() : mStartOn(false), mStopOn(false) {}

CScheduler::CScheduler(const CScheduler& other)
    : CPersistObject(other), mStartOn(other.mStartOn), mStartTime(other.mStartTime), mStopOn(other.mStopOn),
      mStopTime(other.mStopTime) {}

CScheduler& CScheduler::operator=(const CScheduler& other) {
    CPersistObject::operator=(other);
    mStartOn = other.mStartOn;
    mStartTime = other.mStartTime;
    mStopOn = other.mStopOn;
    mStopTime = other.mStopTime;
    return *this;
}

CScheduler::~CScheduler() {}

bool CScheduler::IsInstanceOf(LONG type) const {
    return type == kSchedulerType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CScheduler::Clone() const { return ClonePersistObject(*this); }

bool CScheduler::SetStartOn(bool on) {
    return UDataCommon::Change(*this, mStartOn, ValidateStartOn(on), kSchedulerStartOnChanged,
                               &CScheduler::SideEffectStartOnChanged);
}

bool CScheduler::SetStopOn(bool on) {
    return UDataCommon::Change(*this, mStopOn, ValidateStopOn(on), kSchedulerStopOnChanged,
                               &CScheduler::SideEffectStopOnChanged);
}

void CScheduler::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // With only the stop switched on, this writes "start" as false and "start time" as true; the
    // start moment then goes under "stop" and the stop moment under "stop time".
    storage.Save(kSchedulerStartOnTag, mStartOn);
    storage.Save(kSchedulerStopOnTag, mStopOn);
    mStartTime.Save(kSchedulerStartTimeTag, storage);
    mStopTime.Save(kSchedulerStopTimeTag, storage);
}

void CScheduler::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Each member must be read with the same tag constant that SaveSelf uses for it, or flags and
    // moments would be mixed up.
    storage.Load(kSchedulerStartOnTag, mStartOn);
    storage.Load(kSchedulerStopOnTag, mStopOn);
    mStartTime.Load(kSchedulerStartTimeTag, storage);
    mStopTime.Load(kSchedulerStopTimeTag, storage);
}
