#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// A keyboard shortcut: the Ctrl, Alt and Shift modifiers and one key.
class CHotKey2Controller : public CObjectController2 {
public:
    struct SKeyCode {
        unsigned char code;
        const char* name;
    };
    enum { kKeyCodeCount = 65 };
    static const SKeyCode sKeyCodes[kKeyCodeCount];

    CHotKey2Controller();
    ~CHotKey2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CButton* ctlCheck, CButton* altCheck, CButton* shiftCheck, CComboBox* keyCombo);
    void PopulateKeyCodeCombo();
    void ReflectCtl();
    void ReflectAlt();
    void ReflectShift();
    void ReflectKeyCode();
    void EnterCtl();
    void EnterAlt();
    void EnterShift();
    void EnterKeyCode();

    // The first table name of the code; null when the table has none.
    static const char* GetKeyName(unsigned char code);

private:
    CButton* mCtlCheck;
    CButton* mAltCheck;
    CButton* mShiftCheck;
    CComboBox* mKeyCombo;
};

// Whether the application minimizes itself.
class CAppControlController : public CObjectController2 {
public:
    CAppControlController();
    ~CAppControlController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override { ReflectMinimize(); }
    const char* GetText() override;

    void SetControls(CButton* minimizeCheck) { mMinimizeCheck = minimizeCheck; }
    void ReflectMinimize();
    void EnterMinimize();

private:
    CButton* mMinimizeCheck;
};
