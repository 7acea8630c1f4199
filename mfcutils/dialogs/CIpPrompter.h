/*
 * Declares the modal IP address prompt; the static Prompt runs it in one call, while the setters
 * serve callers that run the dialog themselves.
 */
#pragma once

#include <afxcmn.h>

// A prompt for an IP address, given and returned in dotted form.
class CIpPrompter : public CDialog {
public:
    enum : UINT { kTemplateId = 10004, kPromptStatic = 10020, kAddressControl = 10079 };

    explicit CIpPrompter(CWnd* pParent = nullptr);
    ~CIpPrompter() override;

    static bool Prompt(const char* prompt, CString& address);

    void SetPromptText(const char* text) { mPromptText = text ? text : ""; }
    // A null address is stored as an empty string, so mResponseAddress can be parsed without a
    // null check.
    void SetResponseAddress(const char* address) { mResponseAddress = address ? address : ""; }
    CString& GetResponseAddress() { return mResponseAddress; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString mResponseAddress;
    CIPAddressCtrl mAddress;
    CString mPromptText;
};
