/*
 * Keeps three yes-or-no findings about a video capture device next to a list of the sizes it
 * offers. Each flag's setter uses a virtual validator and a virtual side effect, so a subclass can
 * adjust or follow a change without replacing the setter. The flags and the list are independent
 * by default: setting one flag does not clear another or empty the sizes. Sizes can be added
 * whole, or built up one setting at a time with AddSetting.
 */
#pragma once

#include "graphengine/codecs/CCaptureDevice2.h"
#include "graphengine/codecs/CVideoCaptureSize2.h"

// A video capture device with what the capture tester learnt of it: a stream
// pin, a DV camcorder, a settings dialog of its own, or else its capture
// sizes with their frame rates and colour formats.
class CVideoCaptureDevice2 : public CCaptureDevice2 {
public:
    // The first change code equals the type code; the three change codes differ from one another,
    // which tells the flags apart.
    enum : LONG {
        kVideoCaptureDeviceType = 'vcpd',
        kVideoCaptureDeviceHasStreamChanged = 'vcpd',
        kVideoCaptureDeviceIsDvChanged = 'vcpe',
        kVideoCaptureDeviceHasMoreChanged = 'vcpf'
    };
    // Keys of the saved data, shared by SaveSelf and LoadSelf; a change here must suit data
    // already saved.
    static constexpr const char* kVideoCaptureDeviceStreamTag = "stream";
    static constexpr const char* kVideoCaptureDeviceDvTag = "dv";
    static constexpr const char* kVideoCaptureDeviceMoreTag = "more";
    static constexpr const char* kVideoCaptureDeviceSizesTag = "sizes";

    CVideoCaptureDevice2();
    CVideoCaptureDevice2(const CVideoCaptureDevice2& other);
    CVideoCaptureDevice2& operator=(const CVideoCaptureDevice2& other);
    ~CVideoCaptureDevice2() override;

    LONG GetObjectType() const override { return kVideoCaptureDeviceType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The defaults accept each flag as given and do nothing afterwards.
    virtual bool ValidateHasStream(bool has) { return has; }
    virtual void SideEffectHasStreamChanged() {}
    virtual bool ValidateIsDv(bool dv) { return dv; }
    virtual void SideEffectIsDvChanged() {}
    virtual bool ValidateHasMore(bool more) { return more; }
    virtual void SideEffectHasMoreChanged() {}

    bool SetHasStream(bool has);
    bool GetHasStream() const { return mHasStream; }
    bool SetIsDv(bool dv);
    bool GetIsDv() const { return mIsDv; }
    bool SetHasMore(bool more);
    bool GetHasMore() const { return mHasMore; }

    int GetSizeCount() const { return mSizes.GetItemCount(); }
    CVideoCaptureSize2* GetSize(int index) const;
    // Inserted by width, then height; the list owns it.
    void AddSize(CVideoCaptureSize2* size);
    void RemoveSize(CVideoCaptureSize2* size) { mSizes.Remove(size); }
    // Null when no listed size has both dimensions.
    CVideoCaptureSize2* Find(unsigned short width, unsigned short height) const;
    // Never null; the list owns the returned size, so callers must not delete it.
    CVideoCaptureSize2* Add(unsigned short width, unsigned short height);
    void AddSetting(unsigned short width, unsigned short height, double rate, LONG color);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mHasStream;
    bool mIsDv;
    bool mHasMore;
    CPersistList mSizes;
};
