#pragma once

#include "graphengine/codecs/CCodecInfo.h"
#include "graphengine/codecs/CVideoCodecSize.h"

// A video encoder: the granularity of the frame sizes it takes, its dialogs
// and the sizes it is limited to.
class CVideoCodecInfo : public CCodecInfo {
public:
    enum : LONG {
        kVideoCodecInfoType = 'vcci',
        kVideoCodecInfoBlockSizeChanged = 'vcci',
        kVideoCodecInfoHasAboutChanged = 'vccj',
        kVideoCodecInfoHasSettingsChanged = 'vcck'
    };
    static constexpr const char* kVideoCodecInfoBlockTag = "block";
    static constexpr const char* kVideoCodecInfoAboutTag = "about";
    static constexpr const char* kVideoCodecInfoSettingsTag = "settings";
    static constexpr const char* kVideoCodecInfoSizesTag = "sizes";

    CVideoCodecInfo();
    CVideoCodecInfo(const CVideoCodecInfo& other);
    CVideoCodecInfo& operator=(const CVideoCodecInfo& other);
    ~CVideoCodecInfo() override;

    LONG GetObjectType() const override { return kVideoCodecInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual unsigned short ValidateBlockSize(unsigned short size) { return size; }
    virtual void SideEffectBlockSizeChanged() {}
    virtual bool ValidateHasAbout(bool has) { return has; }
    virtual void SideEffectHasAboutChanged() {}
    virtual bool ValidateHasSettings(bool has) { return has; }
    virtual void SideEffectHasSettingsChanged() {}

    bool SetBlockSize(unsigned short size);
    unsigned short GetBlockSize() const { return mBlockSize; }
    bool SetHasAbout(bool has);
    bool GetHasAbout() const { return mHasAbout; }
    bool SetHasSettings(bool has);
    bool GetHasSettings() const { return mHasSettings; }

    int GetSizeCount() const { return mSizes.GetItemCount(); }
    CVideoCodecSize* GetSize(int index) const;
    // Inserted by width, then height; the list owns it.
    void AddSize(CVideoCodecSize* size);
    void RemoveSize(CVideoCodecSize* size) { mSizes.Remove(size); }
    CVideoCodecSize* FindResolution(unsigned short width, unsigned short height) const;
    CVideoCodecSize* AddResolution(unsigned short width, unsigned short height);
    // The size nearest to width × height (sum of both distances, the earliest
    // on a tie), written back; null and nothing written for no sizes.
    CVideoCodecSize* FindBestFit(unsigned short& width, unsigned short& height) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mBlockSize;
    bool mHasAbout;
    bool mHasSettings;
    CPersistList mSizes;
};
