#pragma once

#include "mediadata/CSaveFile2.h"

// An output folder, or the rule that each output goes next to its input.
// A folder path always ends in a backslash.
class CSaveDir2 : public CSaveFile2 {
public:
    enum : LONG { kSaveDirType = 'svd2', kSaveDirSameDirectoryChanged = 'svd4' };
    static constexpr const char* kSaveDirSameDirectoryTag = "same dir";
    static constexpr const char* kSaveDirNoFolderText = "Please specify the output directory path.";

    CSaveDir2();
    CSaveDir2(const CSaveDir2& other);
    CSaveDir2& operator=(const CSaveDir2& other);
    ~CSaveDir2() override;

    LONG GetObjectType() const override { return kSaveDirType; }
    bool IsInstanceOf(LONG type) const override;
    // A folder is needed unless outputs go next to their inputs.
    const char* ValidateSelf() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A non-empty path gets its closing backslash.
    CString ValidateFilePath(const char* path) override;

    virtual bool ValidateSameDirectory(bool same) { return same; }
    virtual void SideEffectSameDirectoryChanged() {}

    bool SetSameDirectory(bool same);
    bool GetSameDirectory() const { return mSameDirectory; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mSameDirectory;
};
