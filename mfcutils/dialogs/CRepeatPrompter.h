#pragma once

#include <afxwin.h>

// A Yes/No question whose answer can be made to stick with "Apply to All".
class CRepeatPrompter : public CDialog {
public:
    enum : UINT { kTemplateId = 10005, kApplyToAllCheck = 10082, kQuestionStatic = 10020 };

    explicit CRepeatPrompter(CWnd* pParent = nullptr);
    ~CRepeatPrompter() override;

    // Asks unless "Apply to All" is in force; returns the recorded answer.
    bool Prompt(const char* question, bool showCheck);
    // Check box shown, "Apply to All" off, answer No.
    void Reset();
    bool GetAnswer() const { return mAnswer; }
    bool IsApplyToAll() const { return mApplyToAll; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    afx_msg void OnCheckApplytoall();
    DECLARE_MESSAGE_MAP()

    bool mAnswer;
    bool mShowCheck;
    bool mApplyToAll;
    CButton mApplyToAllCheck;
    CString mQuestion;
};
