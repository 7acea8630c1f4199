/*
 * Declares a picture file as two persisted parts, path and size, each reached by reference.
 */
#pragma once

#include "datacommon/CPersistFile2.h"
#include "mediadata/CImageInfo2.h"

// A picture file with its size.
class CImageFile2 : public CPersistObject {
public:
    enum : LONG { kImageFileType = 'ifi2' };
    static constexpr const char* kImageFilePathTag = "path";
    // The size is stored as an object under this key, with width and height keys of its own.
    static constexpr const char* kImageFileInfoTag = "info";

    CImageFile2();
    CImageFile2(const CImageFile2& other);
    CImageFile2& operator=(const CImageFile2& other);
    ~CImageFile2() override;

    LONG GetObjectType() const override { return kImageFileType; }
    bool IsInstanceOf(LONG type) const override;
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A new path set through this reference leaves mImageInfo as it was; the caller has to update
    // the size too.
    CPersistFile2& GetImageFile() { return mImageFile; }
    CImageInfo2& GetImageInfo() { return mImageInfo; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistFile2 mImageFile;
    CImageInfo2 mImageInfo;
};
