#pragma once

#include "datacommon/CAppControl.h"
#include "datacommon/CHotKey2.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CMediaWriter2.h"

// The document of the Ferrolt edition: screen recordings, started, paused
// and stopped by hot keys.
class CFerroltData : public CMediaWriter2 {
public:
    enum : LONG { kFerroltDataType = 'frlt' };
    enum EHotKey { kRecordHotKey = 0, kPauseHotKey = 1, kStopHotKey = 2, kHotKeyCount = 3 };
    static constexpr const char* kFerroltScreenSourceTag = "Ferrolt";
    static constexpr const char* kFerroltRecordHotKeyTag = "record hot key";
    static constexpr const char* kFerroltPauseHotKeyTag = "pause hot key";
    static constexpr const char* kFerroltStopHotKeyTag = "stop hot key";
    static constexpr const char* kFerroltAppControlTag = "application";
    // Ctrl with Enter, End and Space.
    static constexpr unsigned char kRecordKeyCode = 13;
    static constexpr unsigned char kPauseKeyCode = 35;
    static constexpr unsigned char kStopKeyCode = 32;

    CFerroltData();
    CFerroltData(const CFerroltData& other);
    CFerroltData& operator=(const CFerroltData& other);
    ~CFerroltData() override;

    LONG GetObjectType() const override { return kFerroltDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CMediaWriter2::Validate;
    // The writer's problem, else the recorder's (a window recording without
    // a window).
    const char* Validate() override;

    CScreenRecorder2& GetScreenSource() { return mScreenSource; }
    // 0 record, 1 pause, 2 stop; an index outside them gives the nearest.
    CHotKey2& GetHotKey(int index);
    CAppControl& GetAppControl() { return mAppControl; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();
    static const char* HotKeyTag(int index);

    CScreenRecorder2 mScreenSource;
    CHotKey2 mHotKeys[kHotKeyCount];
    CAppControl mAppControl;
};
