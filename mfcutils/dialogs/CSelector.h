#pragma once

#include "basicutils/framework/CPointerList.h"

#include <afxwin.h>

// A choice from a list of texts.
class CSelector : public CDialog {
public:
    enum : UINT { kTemplateId = 10003, kPromptStatic = 10020, kChoiceList = 10038 };

    explicit CSelector(CWnd* pParent = nullptr);
    ~CSelector() override;

    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    void SetPromptText(const char* text) { mPromptText = text ? text : ""; }
    // The choices are kept until the dialog opens; a selected one is the entry selected then.
    void AddSelection(const char* choice, bool selected = false);
    bool Prompt();
    bool RetrieveResponseText();
    CString& GetResponseText() { return mResponseText; }
    int GetPendingCount() const { return mPending.GetItemCount(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDblclkListSelect();
    DECLARE_MESSAGE_MAP()

    void ClearPending();

    CString mTitle;
    CPointerList mPending;
    CString mResponseText;
    CListBox mList;
    CString mPromptText;

private:
    CSelector(const CSelector&) = delete;
    CSelector& operator=(const CSelector&) = delete;
};
