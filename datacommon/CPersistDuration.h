/*
 * Declares a CPersistTime variant that differs in its type code and in the hours it accepts.
 */
#pragma once

#include "datacommon/CPersistTime.h"

// A span of hours, minutes and seconds: any number of hours.
class CPersistDuration : public CPersistTime {
public:
    enum : LONG { kPersistDurationType = 'pdur' };

    CPersistDuration();
    CPersistDuration(const CPersistDuration& other);
    CPersistDuration& operator=(const CPersistDuration& other);
    ~CPersistDuration() override;

    LONG GetObjectType() const override { return kPersistDurationType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    // Replaces the base class's check, so 30 hours stay 30. The unsigned short sets the upper
    // bound, 65535.
    unsigned short ValidateHour(unsigned short hour) override { return hour; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
