/*
 * Implements a time span as a CPersistTime with a type of its own. It has no fields to add, so
 * copying is left to the base class, and saving and loading are inherited unchanged.
 */
#include "datacommon/CPersistDuration.h"

CMetaClass CPersistDuration::sMetaClass;
bool CPersistDuration::sInitialized = CPersistDuration::Initialize();

bool CPersistDuration::Initialize() {
    return InitializeMetaClass<CPersistDuration>(sMetaClass, kPersistDurationType);
}

CPersistDuration::CPersistDuration() {}

CPersistDuration::CPersistDuration(const CPersistDuration& other) : CPersistTime(other) {}

CPersistDuration& CPersistDuration::operator=(const CPersistDuration& other) {
    CPersistTime::operator=(other);
    return *this;
}

CPersistDuration::~CPersistDuration() {}

bool CPersistDuration::IsInstanceOf(LONG type) const {
    return type == kPersistDurationType || CPersistTime::IsInstanceOf(type);
}

CPersistObject* CPersistDuration::Clone() const { return ClonePersistObject(*this); }
