/*
 * Keeps a header text and a list of borrowed panel pointers, and answers for the panels as a
 * group: show them all, or ask whether one is enabled. AddChildPanel also registers this object as
 * a listener, so that a panel's death message can take its pointer out of the list.
 */
#include "mfcutils/panels/CPanelInfo.h"

#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

CPanelInfo::CPanelInfo() {}

CPanelInfo::CPanelInfo(const CPanelInfo& other)
    : CListener(other), mText(other.mText), mPanels(other.mPanels) {}

CPanelInfo& CPanelInfo::operator=(const CPanelInfo& other) {
    CListener::operator=(other);
    mText = other.mText;
    mPanels = other.mPanels;
    return *this;
}

CPanelInfo::~CPanelInfo() {}

void CPanelInfo::AddChildPanel(CPanel* panel) {
    if (!panel)
        return;
    mPanels.Add(panel);
    panel->AddListener(this);
}

bool CPanelInfo::Contains(CPanel* panel) const { return panel && mPanels.GetIndex(panel) >= 0; }

bool CPanelInfo::PanelsEnabled() {
    for (int i = 0; i < mPanels.GetItemCount(); ++i) {
        CPanel* panel = GetChild(i);
        if (panel && panel->IsEnabled())
            return true;
    }
    return false;
}

void CPanelInfo::Show(bool show) {
    for (int i = 0; i < mPanels.GetItemCount(); ++i)
        if (CPanel* panel = GetChild(i))
            UWindowsUtils::ShowWindow(panel, show);
}

bool CPanelInfo::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied) {
        // p is the address of the CBroadcaster part, not of the CPanel, so each child is cast
        // before comparing. Going backwards keeps RemoveAt from skipping an entry.
        for (int i = mPanels.GetItemCount() - 1; i >= 0; --i)
            if (static_cast<CBroadcaster*>(GetChild(i)) == p)
                mPanels.RemoveAt(i);
    }
    return CListener::ListenToMessage(message, p, q);
}
