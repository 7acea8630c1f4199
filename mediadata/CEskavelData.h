/*
 * Declares a media writer document extended with one slide show, which callers change in place
 * through the reference they get.
 */
#pragma once

#include "mediadata/CMediaWriter2.h"
#include "mediadata/CSlideShow2.h"

// The document of the Eskavel edition: a slide show made into a video.
class CEskavelData : public CMediaWriter2 {
public:
    enum : LONG { kEskavelDataType = 'eskv' };
    // SaveSelf and LoadSelf share this key; with a changed text, slide shows stored earlier would
    // no longer be looked up under their key.
    static constexpr const char* kEskavelSlideShowTag = "slide show";

    CEskavelData();
    CEskavelData(const CEskavelData& other);
    CEskavelData& operator=(const CEskavelData& other);
    ~CEskavelData() override;

    LONG GetObjectType() const override { return kEskavelDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CSlideShow2& GetSlideShow() { return mSlideShow; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CSlideShow2 mSlideShow;
};
