#pragma once

#include "basicutils/framework/CPersistList.h"
#include "datacommon/CNamedObject.h"
#include "graphengine/registries/CFileExtensionData.h"

// One input file type the system knows: its display name, whether it
// carries video and audio, and its extensions.
class CFileTypeData : public CNamedObject {
public:
    enum : LONG {
        kFileTypeDataType = 'ftyd',
        kFileTypeDataAllowVideoChanged = 'ftye',
        kFileTypeDataAllowAudioChanged = 'ftyf'
    };
    static constexpr const char* kFileTypeDataAllowVideoTag = "video";
    static constexpr const char* kFileTypeDataAllowAudioTag = "audio";
    static constexpr const char* kFileTypeDataExtensionsTag = "extensions";

    CFileTypeData();
    CFileTypeData(const CFileTypeData& other);
    CFileTypeData& operator=(const CFileTypeData& other);
    ~CFileTypeData() override;

    LONG GetObjectType() const override { return kFileTypeDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual bool ValidateAllowVideo(bool allow) { return allow; }
    virtual void SideEffectAllowVideoChanged() {}
    virtual bool ValidateAllowAudio(bool allow) { return allow; }
    virtual void SideEffectAllowAudioChanged() {}

    bool SetAllowVideo(bool allow);
    bool GetAllowVideo() const { return mAllowVideo; }
    bool SetAllowAudio(bool allow);
    bool GetAllowAudio() const { return mAllowAudio; }

    int GetExtensionCount() const { return mExtensions.GetItemCount(); }
    // Null outside the list.
    CFileExtensionData* GetExtension(int index) const;
    // The list owns an added extension; a removed one is the caller's.
    void AddExtension(CFileExtensionData* extension) { mExtensions.Add(extension); }
    void RemoveExtension(CFileExtensionData* extension) { mExtensions.Remove(extension); }
    CFileExtensionData* FindExtension(const char* extension) const;
    // The extension as it stands, else a new one appended.
    CFileExtensionData* AddExtension(const char* extension);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mAllowVideo;
    bool mAllowAudio;
    CPersistList mExtensions;
};
