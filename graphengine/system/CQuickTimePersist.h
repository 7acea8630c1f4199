#pragma once

#include "basicutils/framework/CTaggedCollection.h"

// The last compressor settings bytes per video codec code. The first
// instance is sData until it is destroyed.
class CQuickTimePersist : public CPersistObject {
public:
    static constexpr const char* kQuickTimePersistVideoTag = "video";

    CQuickTimePersist();
    CQuickTimePersist(const CQuickTimePersist& other);
    CQuickTimePersist& operator=(const CQuickTimePersist& other);
    ~CQuickTimePersist() override;

    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CTaggedCollection& GetVideoData() { return mVideo; }

    static CQuickTimePersist* sData;

private:
    CTaggedCollection mVideo;
};
