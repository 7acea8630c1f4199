/*
 * Hands out PSP movie numbers from one static counter shared by all instances, which is why
 * copying an object copies no number. Saving writes the counter's current value, and loading can
 * only raise it.
 */
#include "mediadata/CPspConversion.h"

#include "basicutils/framework/CPersistStorage.h"

unsigned short CPspConversion::sSequence = CPspConversion::kFirstSequence;

CMetaClass CPspConversion::sMetaClass;
bool CPspConversion::sInitialized = CPspConversion::Initialize();

bool CPspConversion::Initialize() {
    return InitializeMetaClass<CPspConversion>(sMetaClass, kPspConversionType);
}

CPspConversion::CPspConversion() {}

CPspConversion::CPspConversion(const CPspConversion& other) : CPersistObject(other) {}

CPspConversion& CPspConversion::operator=(const CPspConversion& other) {
    CPersistObject::operator=(other);
    return *this;
}

CPspConversion::~CPspConversion() {}

bool CPspConversion::IsInstanceOf(LONG type) const {
    return type == kPspConversionType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CPspConversion::Clone() const { return ClonePersistObject(*this); }

unsigned short CPspConversion::UseSequence() {
    // Only the lower bound needs a test, as an unsigned short cannot exceed 65535. A counter of 0
    // yields 10000 and leaves 10001.
    if (sSequence < kFirstSequence)
        sSequence = kFirstSequence;
    unsigned short number = sSequence;
    sSequence = CPspMovieName::Next(sSequence);
    return number;
}

void CPspConversion::MoveSequencePast(unsigned short n, unsigned short taken) {
    int sequence = sSequence < kFirstSequence ? int(kFirstSequence) : int(sSequence);
    // Both distances are measured from n, so wrapping is handled: with n 65534, taken 10001 and
    // the counter at 65535, they are 3 and 1, and the counter becomes 10002. With the counter at
    // 10005 they are 3 and 7, and it stays.
    if (CPspMovieName::Distance(n, taken) >= CPspMovieName::Distance(n, sequence))
        sSequence = CPspMovieName::Next(taken);
}

void CPspConversion::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kPspConversionSequenceTag, sSequence);
}

void CPspConversion::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Zero lies below the first number, so the counter stays put if Load leaves this unchanged.
    unsigned short sequence = 0;
    storage.Load(kPspConversionSequenceTag, sequence);
    if (sequence >= kFirstSequence && sequence > sSequence)
        sSequence = sequence;
}
