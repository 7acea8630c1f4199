#pragma once

#include "mfcutils/panels/CPanelInfo.h"

#include <afxwin.h>

class CPanel;

// One named page of a panel stack; it passes its panels' enable changes on.
class CStackPanelInfo : public CPanelInfo, public CBroadcaster {
public:
    CStackPanelInfo();
    CStackPanelInfo(const CStackPanelInfo& other);
    CStackPanelInfo& operator=(const CStackPanelInfo& other);
    ~CStackPanelInfo() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
};

// Shows one page of several at a time, chosen in a drop-down list that holds,
// in page order, exactly the named pages with an enabled panel.
class CPanelStack : public CListener {
public:
    CPanelStack();
    CPanelStack(const CPanelStack& other);
    CPanelStack& operator=(const CPanelStack& other);
    ~CPanelStack() override;

    // Before the first page is added.
    void SetWindows(CWnd* host, CComboBox* list, CStatic* placeholder);
    // Creates the panel in the host over the placeholder and adds the page.
    virtual void AddPanel(CStackPanelInfo* page, CPanel* panel, const char* name);
    CStackPanelInfo* Find(const char* name) const;
    CString GetSelectedText(int index) const;
    void Arrange();
    void First();
    void Select();
    bool CanPrevious() const;
    bool CanNext() const;
    void Previous();
    void Next();
    void Reset();

    int GetPageCount() const { return mPages.GetItemCount(); }
    CStackPanelInfo* GetPage(int index) const { return static_cast<CStackPanelInfo*>(mPages.GetAt(index)); }

    bool ListenToMessage(LONG message, void* p, void* q) override;

private:
    CWnd* mHost;
    CComboBox* mList;
    CStatic* mPlaceholder;
    CPointerList mPages;
};
