/*
 * Keeps a start, an end and an optional maximum consistent while they are changed one at a time.
 * The start and end validators judge a new value against the other stored fields, and the setters
 * hand the result to UDataCommon::Change together with a message code and a side-effect hook. A
 * change of maximum re-applies start and end through their own setters.
 */
#include "datacommon/CDuration.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CDuration::sMetaClass;
// Initialize runs during static initialisation. sMetaClass must stay above this line, because
// objects in one source file are initialised in order of definition.
bool CDuration::sInitialized = CDuration::Initialize();

bool CDuration::Initialize() { return InitializeMetaClass<CDuration>(sMetaClass, kDurationType); }

CDuration::CDuration() : mMax(0), mStart(0), mEnd(0) {}

CDuration::CDuration(const CDuration& other)
    : CPersistObject(other), mMax(other.mMax), mStart(other.mStart), mEnd(other.mEnd) {}

CDuration& CDuration::operator=(const CDuration& other) {
    CPersistObject::operator=(other);
    mMax = other.mMax;
    mStart = other.mStart;
    mEnd = other.mEnd;
    return *this;
}

CDuration::~CDuration() {}

bool CDuration::IsInstanceOf(LONG type) const {
    return type == kDurationType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CDuration::Clone() const { return ClonePersistObject(*this); }

double CDuration::ValidateMax(double max) { return max > 0 ? max : mMax; }

double CDuration::ValidateStart(double start) {
    if (start < 0)
        start = 0;
    // With max 60, start 5 and end 30, a start of 70 becomes 0 here and is accepted, while 40
    // passes this test, exceeds the end and leaves 5 in place.
    if (mMax > 0 && start > mMax)
        start = 0;
    if (start > mEnd)
        return mStart <= mEnd ? mStart : 0;
    return start;
}

double CDuration::ValidateEnd(double end) {
    if (mMax > 0 && end > mMax)
        end = mMax;
    if (end < mStart)
        return mEnd > mStart ? mEnd : mStart;
    return end;
}

void CDuration::SideEffectMaxChanged() {
    // Start goes first. For start 20, end 50 and a new maximum of 10, start drops to 0 and end
    // then to 10; the other way round, ValidateEnd would find 10 below 20 and keep 50.
    SetStart(mStart);
    SetEnd(mEnd != 0 ? mEnd : mMax);
}

bool CDuration::SetMax(double max) {
    return UDataCommon::Change(*this, mMax, ValidateMax(max), kDurationMaxChanged,
                               &CDuration::SideEffectMaxChanged);
}

bool CDuration::SetStart(double start) {
    return UDataCommon::Change(*this, mStart, ValidateStart(start), kDurationStartChanged,
                               &CDuration::SideEffectStartChanged);
}

bool CDuration::SetEnd(double end) {
    return UDataCommon::Change(*this, mEnd, ValidateEnd(end), kDurationEndChanged,
                               &CDuration::SideEffectEndChanged);
}

void CDuration::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kDurationMaxTag, mMax);
    storage.Save(kDurationStartTag, mStart);
    storage.Save(kDurationEndTag, mEnd);
}

void CDuration::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kDurationMaxTag, mMax);
    storage.Load(kDurationStartTag, mStart);
    storage.Load(kDurationEndTag, mEnd);
}
