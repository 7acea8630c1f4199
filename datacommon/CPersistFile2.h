#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// A persisted file path.
class CPersistFile2 : public CPersistObject {
public:
    enum : LONG { kPersistFileType = 'psf2', kPersistFilePathChanged = 'psf3' };
    // A Windows path buffer of 260 bytes with its terminator.
    enum : int { kMaxPathLength = 259 };
    static constexpr const char* kPersistFilePathTag = "path";

    CPersistFile2();
    CPersistFile2(const CPersistFile2& other);
    CPersistFile2& operator=(const CPersistFile2& other);
    ~CPersistFile2() override;

    LONG GetObjectType() const override { return kPersistFileType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Every "/" becomes "\".
    virtual CString ValidateFilePath(const char* path);
    virtual void SideEffectFilePathChanged() {}

    // False, and the path unchanged, for a path longer than kMaxPathLength:
    // a cut path would name another file.
    bool SetFilePath(const char* path);
    const CString& GetFilePath() const { return mPath; }

    CString GetFileNameOnly() const;
    CString GetFileNameWithoutExtension() const;
    CString GetPathOnly() const;
    // "avi" and ".avi" both give "...\name.avi"; an empty extension drops it.
    void ReplaceExtension(const char* extension);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mPath;
};
