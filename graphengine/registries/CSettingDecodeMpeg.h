/*
 * Declares a pair of channel switches whose setters depend on each other: the check for one reads
 * the current state of the other and overrides a request that would leave both off. The checks and
 * the side effect hooks are virtual, so a subclass can change the rule or react to a change.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// Which channels of MPEG audio are decoded; at least one always is.
class CSettingDecodeMpeg : public CPersistObject {
public:
    enum : LONG {
        kDecodeMpegType = 'dmpa',
        kDecodeMpegLeftChanged = 'dmpb',
        kDecodeMpegRightChanged = 'dmpc'
    };
    static constexpr const char* kDecodeMpegLeftTag = "left";
    static constexpr const char* kDecodeMpegRightTag = "right";

    CSettingDecodeMpeg();
    CSettingDecodeMpeg(const CSettingDecodeMpeg& other);
    CSettingDecodeMpeg& operator=(const CSettingDecodeMpeg& other);
    ~CSettingDecodeMpeg() override;

    LONG GetObjectType() const override { return kDecodeMpegType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A channel may be switched off only while the other one is decoded.
    virtual bool ValidateLeft(bool left) { return mRight ? left : true; }
    virtual void SideEffectLeftChanged() {}
    // From both on, SetLeft(false) passes. SetRight(false) then finds mLeft false, so the check
    // returns true and the right channel stays on.
    virtual bool ValidateRight(bool right) { return mLeft ? right : true; }
    virtual void SideEffectRightChanged() {}

    bool SetLeft(bool left);
    bool GetLeft() const { return mLeft; }
    bool SetRight(bool right);
    bool GetRight() const { return mRight; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mLeft;
    bool mRight;
};
