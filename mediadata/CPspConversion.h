#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "mediadata/CPspMovieName.h"

// The numbering of the PSP's movie files: a process-wide counter that the
// document carries, over the numbers of CPspMovieName.
class CPspConversion : public CPersistObject {
public:
    enum : LONG { kPspConversionType = 'psp ' };
    enum : unsigned short { kFirstSequence = CPspMovieName::kFirstNumber };
    static constexpr const char* kPspConversionSequenceTag = "sequence";

    CPspConversion();
    CPspConversion(const CPspConversion& other);
    CPspConversion& operator=(const CPspConversion& other);
    ~CPspConversion() override;

    LONG GetObjectType() const override { return kPspConversionType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    // A stored number moves the counter forward only: a document saved
    // earlier (or by another run) never makes the counter hand out numbers
    // of movies already written.
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The next file number: 10000 to 65535, then 10000 again.
    static unsigned short UseSequence();
    // A search for a free number that started at n took the number taken:
    // the counter moves past it unless it is already further on the ring.
    static void MoveSequencePast(unsigned short n, unsigned short taken);

    // The number UseSequence hands out next (kept below 10000 only until
    // that call).
    static unsigned short sSequence;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
