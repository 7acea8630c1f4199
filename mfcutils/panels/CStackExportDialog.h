#pragma once

#include "mfcutils/panels/CPanelStack.h"
#include "mfcutils/panels/PanelsResource.h"

// A modal dialog that pages through a panel stack with its page list and
// Previous and Next buttons; subclasses add the pages in SetupPanels and read
// what they edited after the dialog returns.
class CStackExportDialog : public CDialog {
public:
    enum : UINT {
        kTemplateId = IDD_STACK_EXPORT,
        kListId = IDC_STACK_LIST,
        kPreviousId = IDC_STACK_PREVIOUS,
        kNextId = IDC_STACK_NEXT,
        kPlaceholderId = IDC_STACK_PLACEHOLDER
    };

    explicit CStackExportDialog(CWnd* parent);
    ~CStackExportDialog() override;

    virtual void SetupPanels() {}
    CPanelStack& GetStack() { return mStack; }
    CComboBox& GetPageList() { return mPageList; }
    CButton& GetPreviousButton() { return mPrevious; }
    CButton& GetNextButton() { return mNext; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnSelchangePageList();
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    DECLARE_MESSAGE_MAP()

    void UpdateButtons();

    CPanelStack mStack;
    CButton mPrevious;
    CButton mNext;
    CComboBox mPageList;
    CStatic mPlaceholder;
};
