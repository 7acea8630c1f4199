/*
 * Gives a CFileList of CMediaFile2 a type id of its own, so that it can be identified, cloned and
 * registered as a persistent object.
 */
#pragma once

#include "mediadata/CFileList.h"
#include "mediadata/CMediaFile2.h"

// A plain list of media files, owning them.
class CMediaList2 : public CFileList<CMediaFile2, CMediaFile2::kMediaFileType> {
public:
    // The id of the list itself; its items go by kMediaFileType, the second template argument.
    enum : LONG { kMediaListType = 'mlst' };

    CMediaList2();
    CMediaList2(const CMediaList2& other);
    CMediaList2& operator=(const CMediaList2& other);
    ~CMediaList2() override;

    LONG GetObjectType() const override { return kMediaListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
