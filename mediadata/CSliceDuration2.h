/*
 * Declares a duration that can be linked to its successor, with the link as a stored property. The
 * object has no pointer to the next slice, so the link is only a statement about its place in a
 * list.
 */
#pragma once

#include "datacommon/CDuration.h"

// One time range of a media file to convert. LinkNext ties its end to the
// start of the next slice.
class CSliceDuration2 : public CDuration {
public:
    // The first code identifies the class, the second a change of the link.
    enum : LONG { kSliceDurationType = 'sldu', kSliceDurationLinkNextChanged = 'sldv' };
    static constexpr const char* kSliceDurationLinkNextTag = "link next";

    CSliceDuration2();
    CSliceDuration2(const CSliceDuration2& other);
    CSliceDuration2& operator=(const CSliceDuration2& other);
    ~CSliceDuration2() override;

    LONG GetObjectType() const override { return kSliceDurationType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateLinkNext(bool link) { return link; }
    // Empty here; a derived class can react to a changed link.
    virtual void SideEffectLinkNextChanged() {}

    bool SetLinkNext(bool link);
    bool GetLinkNext() const { return mLinkNext; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mLinkNext;
};
