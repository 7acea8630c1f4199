#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxwin.h>

class CExpandPanel;
class CPanel;

// Stacks collapsible sections in a host window as an accordion: at most one
// section is open, sections whose panels are all disabled take no space.
class CPanelManager : public CListener {
public:
    enum : int { kSeparatorHeight = 2 };
    static constexpr COLORREF kSeparatorColor = RGB(127, 157, 185);

    CPanelManager();
    CPanelManager(const CPanelManager& other);
    CPanelManager& operator=(const CPanelManager& other);
    ~CPanelManager() override;

    virtual void SetParent(CWnd* host) { mHost = host; }
    CWnd* GetParent() const { return mHost; }
    void SetTopLine(int y) { mTopLine = y; }
    int GetTopLine() const { return mTopLine; }
    // Creates the section collapsed in the host with its first child panel.
    void AddPanel(CExpandPanel* section, CPanel* child, const char* title);
    // Puts another panel into a section.
    void AttachChildPanel(CExpandPanel* section, CPanel* child);
    void UpdateText();
    // The separators above the sections, from the host's WM_PAINT.
    void Paint(CDC* dc);
    // Switching it back on re-stacks at once.
    void SetLiveArrange(bool live);
    bool IsLiveArrange() const { return mLiveArrange; }
    void Reset();
    int GetSectionCount() const { return mSections.GetItemCount(); }
    CExpandPanel* GetSection(int index) const { return static_cast<CExpandPanel*>(mSections.GetAt(index)); }

    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual void Arrange() {}
    virtual void ArrangeToWidth(int) {}

protected:
    // Places the visible sections from the top line at width W; returns the
    // y below the last one's separator allowance.
    int StackSections(int width);

private:
    bool Contains(CExpandPanel* section) const { return mSections.GetIndex(section) >= 0; }

    CWnd* mHost;
    int mTopLine;
    CPointerList mSections;
    bool mLiveArrange;
};

// For a dialog whose own controls stay at the top: the sections follow below
// them, and a top-level dialog grows or shrinks to the last one.
class CDialogPanelManager : public CPanelManager {
public:
    CDialogPanelManager();
    CDialogPanelManager(const CDialogPanelManager& other) = default;
    CDialogPanelManager& operator=(const CDialogPanelManager& other) = default;
    ~CDialogPanelManager() override;

    void SetParent(CWnd* host) override;
    void Arrange() override;
};

// The manager of a container panel, which asks its own holder for the size
// the sections need.
class CWindowPanelManager : public CPanelManager {
public:
    CWindowPanelManager();
    CWindowPanelManager(const CWindowPanelManager& other) = default;
    CWindowPanelManager& operator=(const CWindowPanelManager& other) = default;
    ~CWindowPanelManager() override;

    void Arrange() override { ArrangeToWidth(0); }
    // 0: the width of the host's parent (of the host without one).
    void ArrangeToWidth(int width) override;
};
