#pragma once

#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/CPanelManager.h"
#include "mfcutils/panels/PanelsResource.h"

// An empty panel that hosts an accordion of sections and asks its holder,
// with kPanelRequestSize, for the height they need.
class CContainerPanel : public CPanel {
public:
    enum : UINT { kTemplateId = IDD_CONTAINER_PANEL };

    explicit CContainerPanel(CWnd* parent);
    ~CContainerPanel() override;

    void AddPanel(CExpandPanel* section, CPanel* child, const char* title) {
        mManager.AddPanel(section, child, title);
    }
    void AttachChildPanel(CExpandPanel* section, CPanel* child) { mManager.AttachChildPanel(section, child); }
    void SetLiveArrange(bool live) { mManager.SetLiveArrange(live); }
    // At the width of the container's parent.
    void Arrange() { mManager.Arrange(); }
    void ArrangeToWidth(int width) { mManager.ArrangeToWidth(width); }
    void RequestSize(CRect& wanted) { Broadcast(kPanelRequestSize, this, &wanted); }
    CWindowPanelManager& GetManager() { return mManager; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CWindowPanelManager mManager;
};
