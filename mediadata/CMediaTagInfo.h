/*
 * Keeps a file's title, artist and similar texts in one array instead of separate members, so that
 * copy, save and load can each be a single loop. The constants name the storage keys and the array
 * holds the values.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The descriptive tags of a media file, as twelve texts.
class CMediaTagInfo : public CPersistObject {
public:
    enum : LONG { kMediaTagInfoType = 'id3i' };
    // Sizes both mTags and the key table in the source file and bounds the loops over them, so the
    // three stay in step.
    enum : int { kTagCount = 12 };
    static constexpr const char* kMediaTagInfoTitleTag = "title";
    static constexpr const char* kMediaTagInfoArtistTag = "artist";
    static constexpr const char* kMediaTagInfoAlbumTag = "album";
    static constexpr const char* kMediaTagInfoCopyrightTag = "copyright";
    static constexpr const char* kMediaTagInfoCommentTag = "comment";
    static constexpr const char* kMediaTagInfoDescriptionTag = "description";
    static constexpr const char* kMediaTagInfoComposerTag = "composer";
    // The genre, under the key files have always had.
    static constexpr const char* kMediaTagInfoGenreTag = "genue";
    static constexpr const char* kMediaTagInfoRatingTag = "rating";
    static constexpr const char* kMediaTagInfoAuthorTag = "author";
    static constexpr const char* kMediaTagInfoDirectorTag = "director";
    static constexpr const char* kMediaTagInfoProducerTag = "producer";

    CMediaTagInfo();
    CMediaTagInfo(const CMediaTagInfo& other);
    CMediaTagInfo& operator=(const CMediaTagInfo& other);
    ~CMediaTagInfo() override;

    LONG GetObjectType() const override { return kMediaTagInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // In the order of their keys.
    CString mTags[kTagCount];
};
