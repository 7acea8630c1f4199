/*
 * Declares a persistent key combination whose parts can be changed separately. The setters are
 * fixed, while the validators and side-effect hooks they use are virtual, so a derived class can
 * restrict a value or react to a change without replacing a setter.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

// A key combination; new ones are Ctrl+Alt+Escape.
class CHotKey2 : public CPersistObject {
public:
    // The type and the four change messages have different values, so a receiver can tell from the
    // code alone which part changed.
    enum : LONG {
        kHotKeyType = 'htk2',
        kHotKeyCtlChanged = 'htk3',
        kHotKeyAltChanged = 'htk4',
        kHotKeyShiftChanged = 'htk5',
        kHotKeyKeyCodeChanged = 'htk6'
    };
    enum : unsigned char { kDefaultKeyCode = VK_ESCAPE };
    // These tags name the values in storage. Changing one means that values saved under the old
    // tag are no longer found by LoadSelf.
    static constexpr const char* kHotKeyCtlTag = "ctl";
    static constexpr const char* kHotKeyAltTag = "alt";
    static constexpr const char* kHotKeyShiftTag = "shift";
    static constexpr const char* kHotKeyKeyCodeTag = "key";

    CHotKey2();
    CHotKey2(const CHotKey2& other);
    CHotKey2& operator=(const CHotKey2& other);
    ~CHotKey2() override;

    LONG GetObjectType() const override { return kHotKeyType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // By default the validators return their argument unchanged and the hooks do nothing.
    virtual bool ValidateCtl(bool on) { return on; }
    virtual void SideEffectCtlChanged() {}
    virtual bool ValidateAlt(bool on) { return on; }
    virtual void SideEffectAltChanged() {}
    virtual bool ValidateShift(bool on) { return on; }
    virtual void SideEffectShiftChanged() {}
    virtual unsigned char ValidateKeyCode(unsigned char code) { return code; }
    virtual void SideEffectKeyCodeChanged() {}

    bool SetCtl(bool on);
    bool SetAlt(bool on);
    bool SetShift(bool on);
    // A Windows virtual-key code.
    bool SetKeyCode(unsigned char code);
    bool GetCtl() const { return mCtl; }
    bool GetAlt() const { return mAlt; }
    bool GetShift() const { return mShift; }
    unsigned char GetKeyCode() const { return mKeyCode; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mCtl;
    bool mAlt;
    bool mShift;
    unsigned char mKeyCode;
};
