#pragma once

#include <afxwin.h>

// A prompt with a free-text answer.
class CPrompter : public CDialog {
public:
    enum : UINT { kTemplateId = 10006, kPromptStatic = 10020, kResponseEdit = 10037 };

    explicit CPrompter(CWnd* pParent = nullptr);
    ~CPrompter() override;

    // On OK the edited text replaces the response; on Cancel it stays as it was.
    static bool Prompt(const char* prompt, CString& response);

    void SetPromptText(const char* text) { mPromptText = text ? text : ""; }
    void SetResponseText(const char* text) { mResponseText = text ? text : ""; }
    CString& GetResponseText() { return mResponseText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CEdit mEdit;
    CString mPromptText;
    CString mResponseText;
};
