/*
 * Declares the controller that joins an FTP target to up to eight entry fields and one check box.
 * Reflect methods carry a value from the target to its control, and Enter methods carry it back.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// Only pointers to the field class are used here, so its header is left to the implementation.
class CEntryField;

// The FTP upload target of an output. The password only ever reaches the
// masked password field: the summary leaves it out.
class CFtpInfo2Controller : public CObjectController2 {
public:
    CFtpInfo2Controller();
    ~CFtpInfo2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    // A control that a panel lacks is passed as null, as CFtpInfo2Panel does for the last three
    // paths.
    void SetControls(CEntryField* server, CEntryField* userName, CEntryField* password, CEntryField* port,
                     CButton* passive, CEntryField* path1, CEntryField* path2, CEntryField* path3,
                     CEntryField* path4);

    void ReflectServer();
    void ReflectUserName();
    void ReflectPassword();
    void ReflectPort();
    void ReflectPassive();
    void ReflectPath1();
    void ReflectPath2();
    void ReflectPath3();
    void ReflectPath4();
    void EnterServer();
    void EnterUserName();
    void EnterPassword();
    void EnterPort();
    // The entry messages don't cover the check box, so the panel calls this from its click
    // handler.
    void EnterPassive();
    void EnterPath1();
    void EnterPath2();
    void EnterPath3();
    void EnterPath4();

private:
    // The controls belong to the panel. The controller only refers to them.
    CEntryField* mServer;
    CEntryField* mUserName;
    CEntryField* mPassword;
    CEntryField* mPort;
    CButton* mPassive;
    CEntryField* mPath1;
    CEntryField* mPath2;
    CEntryField* mPath3;
    CEntryField* mPath4;
};
