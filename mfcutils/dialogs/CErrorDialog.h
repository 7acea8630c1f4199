#pragma once

#include <afxwin.h>

// An error text in a red frame, with Cancel and an optional action button.
class CErrorDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 10010, kFrameStatic = 10029, kTextStatic = 10030 };

    explicit CErrorDialog(CWnd* pParent = nullptr);
    ~CErrorDialog() override;

    // True when the user pressed the action button; without a button text
    // Cancel is the only button.
    static bool Prompt(const char* errorText, const char* buttonText = nullptr);

    void SetErrorText(const char* text) { mErrorText = text ? text : ""; }
    void SetButtonText(const char* text) { mButtonText = text ? text : ""; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CString mErrorText;
    CString mButtonText;
    CStatic mFrame;
    CButton mActionButton;
    CStatic mText;
};
