#pragma once

#include "mfcutils/app/CWindowLocator.h"
#include "mfcutils/dialogs/CBitmapCheckBox.h"
#include "mfcutils/dialogs/CColorStatic.h"
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/CPanelInfo.h"
#include "mfcutils/panels/PanelsResource.h"

// One collapsible section of an accordion: an expander button, a header that
// shows the title (and, while closed, a summary of the children), and the
// child panels stacked below it. Opening and closing are asked of the
// section's manager, which decides.
class CExpandPanel : public CPanel, public CPanelInfo {
public:
    enum : UINT {
        kTemplateId = IDD_EXPAND_PANEL,
        kExpanderId = IDC_EXPAND_BUTTON,
        kPlaceholderId = IDC_EXPAND_PLACEHOLDER,
        kHeaderId = IDC_EXPAND_HEADER,
        kExpanderNormal = IDB_EXPAND_NORMAL,
        kExpanderSelected = IDB_EXPAND_SELECTED,
        kExpanderFocused = IDB_EXPAND_FOCUSED,
        kExpanderDisabled = IDB_EXPAND_DISABLED,
        kExpanderChecked = IDB_EXPAND_CHECKED
    };
    enum : int { kChildSpacing = 3 };
    static constexpr COLORREF kInvalidColor = RGB(255, 0, 0);
    static constexpr COLORREF kValidColor = RGB(0, 0, 0);

    explicit CExpandPanel(CWnd* parent);
    ~CExpandPanel() override;

    void SetIndentX(int x) { mIndentX = x; }
    void SetIndentY(int y) { mIndentY = y; }
    void AddChildPanel(CPanel* panel) override;
    // Stacks the enabled children below the header.
    void Arrange();
    void ShowText();
    // The title, a blank and the children's summaries.
    CString GetText(bool& valid);
    // Only ask the manager.
    void Expand();
    void Collaps();
    // Called by the manager.
    void ExpandSelf();
    void CollapsSelf();
    bool IsExpanded() const { return mExpanded; }
    CRect GetExpanderRect(bool expanded);
    int GetHeaderBottom() const { return mHeaderBottom; }
    CColorStatic& GetHeader() { return mHeader; }
    CBitmapCheckBox& GetExpander() { return mExpander; }

    using CPanelInfo::GetText;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnButtonExpand();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CWindowLocator mHeaderLocator;
    CBitmapCheckBox mExpander;
    CStatic mPlaceholder;
    CColorStatic mHeader;
    int mIndentX;
    int mIndentY;
    int mHeaderBottom;
    bool mExpanded;
};
