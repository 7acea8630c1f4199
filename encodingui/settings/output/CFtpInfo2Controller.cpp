/*
 * Shows the fields of an FTP target in entry fields and a check box, and writes the user's entries
 * back to it. An entry field announces a finished entry through ListenToMessage, which calls the
 * matching Enter method. That method offers the text to the target and restores the stored value
 * in the field if the target returns false. Changes announced by the target arrive through
 * Respond, which updates the one control concerned. The entry fields are followed through
 * UControlUtils, and a field that dies has to be forgotten before the next use.
 */
#include "encodingui/settings/output/CFtpInfo2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/CFtpInfo2.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>

namespace {

// The cast checks nothing at run time and passes null through, so each caller tests the result
// before using it.
CFtpInfo2* AsFtp(CPersistObject* object) { return static_cast<CFtpInfo2*>(object); }

} // namespace

// The pointers have to start as null, because SetControls passes their present values to
// FollowEntry before any field has been set.
CFtpInfo2Controller::CFtpInfo2Controller()
    : mServer(nullptr), mUserName(nullptr), mPassword(nullptr), mPort(nullptr), mPassive(nullptr),
      mPath1(nullptr), mPath2(nullptr), mPath3(nullptr), mPath4(nullptr) {
    SetExpectedType(CFtpInfo2::kFtpInfoType);
}

CFtpInfo2Controller::~CFtpInfo2Controller() {
    // Passing null takes the entry fields through FollowEntry once more, so the controller does
    // not stay tied to them after it is gone.
    SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CFtpInfo2Controller::SetControls(CEntryField* server, CEntryField* userName, CEntryField* password,
                                      CEntryField* port, CButton* passive, CEntryField* path1,
                                      CEntryField* path2, CEntryField* path3, CEntryField* path4) {
    // The member goes in together with its replacement, so FollowEntry sees the old field as well
    // as the new one. Assigning the member directly would skip that step.
    UControlUtils::FollowEntry(this, mServer, server);
    UControlUtils::FollowEntry(this, mUserName, userName);
    UControlUtils::FollowEntry(this, mPassword, password);
    UControlUtils::FollowEntry(this, mPort, port);
    // The check box is a plain button and sends no entry message. Its owner has to call
    // EnterPassive when it is clicked.
    mPassive = passive;
    UControlUtils::FollowEntry(this, mPath1, path1);
    UControlUtils::FollowEntry(this, mPath2, path2);
    UControlUtils::FollowEntry(this, mPath3, path3);
    UControlUtils::FollowEntry(this, mPath4, path4);
}

bool CFtpInfo2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        // Pairs each field with the method that stores it. The table is built on each commit, so
        // it holds the current pointers even after SetControls has exchanged the fields. A new
        // entry field needs a row here and a place in the list of dying fields below.
        struct {
            CEntryField* field;
            void (CFtpInfo2Controller::*enter)();
        } const entries[] = {{mServer, &CFtpInfo2Controller::EnterServer},
                             {mUserName, &CFtpInfo2Controller::EnterUserName},
                             {mPassword, &CFtpInfo2Controller::EnterPassword},
                             {mPort, &CFtpInfo2Controller::EnterPort},
                             {mPath1, &CFtpInfo2Controller::EnterPath1},
                             {mPath2, &CFtpInfo2Controller::EnterPath2},
                             {mPath3, &CFtpInfo2Controller::EnterPath3},
                             {mPath4, &CFtpInfo2Controller::EnterPath4}};
        for (const auto& entry : entries)
            if (UControlUtils::IsSender(p, entry.field)) {
                (this->*entry.enter)();
                // The first matching field ends the search and the message. A commit from an
                // unknown sender falls through to the base class.
                return true;
            }
    }
    if (message == kMessageBroadcasterDied) {
        // The list holds the addresses of the members, so ForgetEntry works on the members
        // themselves and not on copies. The message is not consumed: the base class gets it as
        // well.
        for (CEntryField** slot :
             {&mServer, &mUserName, &mPassword, &mPort, &mPath1, &mPath2, &mPath3, &mPath4})
            UControlUtils::ForgetEntry(p, *slot);
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

// Generates the Reflect and Enter methods of one text value by pasting its name into the getter
// and setter names. With Path1 and mPath1 it yields ReflectPath1, which shows GetPath1, and
// EnterPath1, which passes the field's text to SetPath1. Enter does nothing when the field has no
// window, so values that a panel does not show are left alone and not overwritten with an empty
// text.
#define QV_FTP_TEXT(Name, Field)                                                                             \
    void CFtpInfo2Controller::Reflect##Name() {                                                              \
        CFtpInfo2* ftp = AsFtp(GetObjectA());                                                                \
        if (ftp)                                                                                             \
            UControlUtils::SetText(Field, ftp->Get##Name());                                                 \
    }                                                                                                        \
    void CFtpInfo2Controller::Enter##Name() {                                                                \
        CFtpInfo2* ftp = AsFtp(GetObjectA());                                                                \
        if (!ftp || !UControlUtils::HasWindow(Field))                                                        \
            return;                                                                                          \
        if (!ftp->Set##Name(UControlUtils::GetText(Field)))                                                  \
            Reflect##Name();                                                                                 \
    }

// The first argument must match the names used by CFtpInfo2 and the methods declared in the
// header, or the generated code won't compile.
QV_FTP_TEXT(Server, mServer)
QV_FTP_TEXT(Password, mPassword)
QV_FTP_TEXT(Path1, mPath1)
QV_FTP_TEXT(Path2, mPath2)
QV_FTP_TEXT(Path3, mPath3)
QV_FTP_TEXT(Path4, mPath4)
#undef QV_FTP_TEXT

void CFtpInfo2Controller::ReflectUserName() {
    // The user name is written out by hand because GetUserName is also a macro in the Windows
    // headers, which turns the name into GetUserNameA in an ANSI build. The getter is therefore
    // called by that expanded name.
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (ftp)
        UControlUtils::SetText(mUserName, ftp->GetUserNameA());
}

void CFtpInfo2Controller::EnterUserName() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    // Reading a field that has no window would offer the target a user name that nobody typed.
    if (!ftp || !UControlUtils::HasWindow(mUserName))
        return;
    if (!ftp->SetUserName(UControlUtils::GetText(mUserName)))
        ReflectUserName();
}

void CFtpInfo2Controller::ReflectPort() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (!ftp)
        return;
    CString text;
    // The cast makes the argument match %d, since a variable argument list does no conversion of
    // its own.
    text.Format("%d", static_cast<int>(ftp->GetPort()));
    UControlUtils::SetText(mPort, text);
}

void CFtpInfo2Controller::EnterPort() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (!ftp || !UControlUtils::HasWindow(mPort))
        return;
    // Since atoi reads leading digits only, "2121x" gives 2121, and an empty or wordy entry gives
    // 0. SetPort decides about the number, and on false the stored port returns to the field.
    if (!ftp->SetPort(static_cast<ULONG>(atoi(UControlUtils::GetText(mPort)))))
        ReflectPort();
}

void CFtpInfo2Controller::ReflectPassive() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (ftp)
        UWindowsUtils::SetCheck(mPassive, ftp->GetPassive());
}

void CFtpInfo2Controller::EnterPassive() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (!ftp || !UControlUtils::HasWindow(mPassive))
        return;
    // The button already shows the new state when this runs, so a false result has to be undone on
    // screen by ReflectPassive.
    if (!ftp->SetPassive(UWindowsUtils::GetCheck(mPassive)))
        ReflectPassive();
}

// Nothing has to be filled first, as there are no lists here. Each step handles one control and
// their order does not matter.
void CFtpInfo2Controller::Refresh() {
    ReflectServer();
    ReflectUserName();
    ReflectPassword();
    ReflectPort();
    ReflectPassive();
    ReflectPath1();
    ReflectPath2();
    ReflectPath3();
    ReflectPath4();
}

bool CFtpInfo2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test keeps a null sender from matching a controller without a target. Notices from
    // other senders go to the base class.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CFtpInfo2::kFtpInfoServerChanged:
            ReflectServer();
            return true;
        case CFtpInfo2::kFtpInfoUserNameChanged:
            ReflectUserName();
            return true;
        case CFtpInfo2::kFtpInfoPasswordChanged:
            ReflectPassword();
            return true;
        case CFtpInfo2::kFtpInfoPortChanged:
            ReflectPort();
            return true;
        case CFtpInfo2::kFtpInfoPassiveChanged:
            ReflectPassive();
            return true;
        case CFtpInfo2::kFtpInfoPath1Changed:
            ReflectPath1();
            return true;
        case CFtpInfo2::kFtpInfoPath2Changed:
            ReflectPath2();
            return true;
        case CFtpInfo2::kFtpInfoPath3Changed:
            ReflectPath3();
            return true;
        case CFtpInfo2::kFtpInfoPath4Changed:
            ReflectPath4();
            return true;
        // Other codes from the target leave the switch and are offered to the base class.
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

const char* CFtpInfo2Controller::GetText() {
    CFtpInfo2* ftp = AsFtp(GetObjectA());
    if (!ftp)
        return CObjectController2::GetText();
    CString text = "ftp://";
    // Server, slash and first path are added only when there is a server, otherwise the summary is
    // the bare scheme. The port, the user name and the other three paths are not part of it.
    if (!ftp->GetServer().IsEmpty())
        text += ftp->GetServer() + "/" + ftp->GetPath1();
    // The string is local, so its own buffer can't be returned.
    return UStringBuffer::Text(text);
}
