/*
 * Keeps a tagged collection of video data that is saved and loaded along with the base object's
 * state, and publishes one instance through sData.
 */
#include "graphengine/system/CQuickTimePersist.h"

CQuickTimePersist* CQuickTimePersist::sData = nullptr;

CQuickTimePersist::CQuickTimePersist() {
    CTaggedCollection::Initialize();
    // The copy constructor has no such step, so a copy never takes over an empty sData.
    if (!sData)
        sData = this;
}

CQuickTimePersist::CQuickTimePersist(const CQuickTimePersist& other)
    : CPersistObject(other), mVideo(other.mVideo) {}

CQuickTimePersist& CQuickTimePersist::operator=(const CQuickTimePersist& other) {
    CPersistObject::operator=(other);
    mVideo = other.mVideo;
    return *this;
}

CQuickTimePersist::~CQuickTimePersist() {
    if (sData == this)
        sData = nullptr;
}

CPersistObject* CQuickTimePersist::Clone() const { return ClonePersistObject(*this); }

void CQuickTimePersist::SaveSelf(const char* key, CPersistStorage& storage) {
    // The base part goes first, and LoadSelf reads in the same order.
    CPersistObject::SaveSelf(key, storage);
    mVideo.Save(kQuickTimePersistVideoTag, storage);
}

void CQuickTimePersist::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mVideo.Load(kQuickTimePersistVideoTag, storage);
}
