/*
 * Declares two settings objects that can be cloned, saved and loaded: one couples a media output
 * with a save folder, and the other derives from it and adds a list of media. Each holds its parts
 * by value and hands them out by reference, so callers edit the batch's own settings in place.
 */
#pragma once

#include "mediadata/CMediaList2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CSaveDir2.h"

// Output settings with the folder that many outputs go to.
class CMediaBatch2 : public CPersistObject {
public:
    enum : LONG { kMediaBatchType = 'meb2' };
    static constexpr const char* kMediaBatchOutputTag = "output";
    static constexpr const char* kMediaBatchLocationTag = "location";

    CMediaBatch2();
    CMediaBatch2(const CMediaBatch2& other);
    CMediaBatch2& operator=(const CMediaBatch2& other);
    ~CMediaBatch2() override;

    LONG GetObjectType() const override { return kMediaBatchType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CPersistObject::Validate;
    // The output folder's problem, or null.
    virtual const char* Validate();

    // The reference is not const: a change made through it lands in this batch at once, without
    // passing through any method of the batch.
    CMediaOutput2& GetMediaOutput() { return mMediaOutput; }
    CSaveDir2& GetFilePath() { return mFilePath; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CMediaOutput2 mMediaOutput;
    CSaveDir2 mFilePath;
};

// A batch over a list of media files.
class CFileBatch2 : public CMediaBatch2 {
public:
    enum : LONG { kFileBatchType = 'fil2' };
    static constexpr const char* kFileBatchFileListTag = "file list";

    CFileBatch2();
    CFileBatch2(const CFileBatch2& other);
    CFileBatch2& operator=(const CFileBatch2& other);
    ~CFileBatch2() override;

    LONG GetObjectType() const override { return kFileBatchType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CMediaList2& GetMediaList() { return mMediaList; }

    // These statics hide the base's of the same names, giving this class its own meta class beside
    // its own type code.
    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CMediaList2 mMediaList;
};
