#pragma once

#include "datacommon/CPersistFile2.h"

// What to do when the output file already exists.
enum EFileReplace : LONG { kFileReplaceAsk = 0, kFileReplaceOverwrite = 1, kFileReplaceRename = 2 };

// An output file path with the rule for an existing file.
class CSaveFile2 : public CPersistFile2 {
public:
    enum : LONG { kSaveFileType = 'svf2', kSaveFileFileReplaceChanged = 'svf5' };
    static constexpr const char* kSaveFileFileReplaceTag = "replace";
    static constexpr const char* kSaveFileNoNameText = "Please specify the output file name.";

    CSaveFile2();
    CSaveFile2(const CSaveFile2& other);
    CSaveFile2& operator=(const CSaveFile2& other);
    ~CSaveFile2() override;

    LONG GetObjectType() const override { return kSaveFileType; }
    bool IsInstanceOf(LONG type) const override;
    // "replace" gives "Ask", "Overwrite" and "Rename".
    bool GetEnumText(const char* property, CEnumMap& map) override;
    // A name is needed.
    const char* ValidateSelf() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual EFileReplace ValidateFileReplace(EFileReplace replace) { return replace; }
    virtual void SideEffectFileReplaceChanged() {}

    bool SetFileReplace(EFileReplace replace);
    EFileReplace GetFileReplace() const { return mFileReplace; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    EFileReplace mFileReplace;
};
