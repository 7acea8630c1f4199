#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afx.h>

class CPanel;

// A header text and the panels shown under it, which it listens to but does
// not own.
class CPanelInfo : public CListener {
public:
    CPanelInfo();
    CPanelInfo(const CPanelInfo& other);
    CPanelInfo& operator=(const CPanelInfo& other);
    ~CPanelInfo() override;

    void SetText(const char* text) { mText = text ? text : ""; }
    CString& GetText() { return mText; }
    // Null is ignored.
    virtual void AddChildPanel(CPanel* panel);
    bool Contains(CPanel* panel) const;
    // Whether at least one child is enabled.
    virtual bool PanelsEnabled();
    void Show(bool show);

    // A child that goes away leaves the list.
    bool ListenToMessage(LONG message, void* p, void* q) override;

    int GetChildCount() const { return mPanels.GetItemCount(); }
    CPanel* GetChild(int index) const { return static_cast<CPanel*>(mPanels.GetAt(index)); }

private:
    CString mText;
    CPointerList mPanels;
};
