/*
 * Stacks sections one below another in a host window and rearranges them on the messages they
 * broadcast. SetParent must come first, because AddPanel does nothing without a host; AddPanel
 * creates a section and subscribes to it, but leaves its placing to Arrange. Expand, collapse and
 * enable messages arrive in ListenToMessage, which updates the sections and calls the virtual
 * Arrange. Both derived managers place sections through StackSections and differ in what follows:
 * one resizes a top-level dialog, the other sends a size request through its container panel.
 */
#include "mfcutils/panels/CPanelManager.h"

#include "mfcutils/app/StWindowUpdate.h"
#include "mfcutils/app/UDrawingUtils.h"
#include "mfcutils/panels/CContainerPanel.h"
#include "mfcutils/panels/CExpandPanel.h"

CPanelManager::CPanelManager() : mHost(nullptr), mTopLine(0), mLiveArrange(true) {}

CPanelManager::CPanelManager(const CPanelManager& other)
    : CListener(other), mHost(other.mHost), mTopLine(other.mTopLine), mSections(other.mSections),
      mLiveArrange(other.mLiveArrange) {}

CPanelManager& CPanelManager::operator=(const CPanelManager& other) {
    CListener::operator=(other);
    mHost = other.mHost;
    mTopLine = other.mTopLine;
    mSections = other.mSections;
    mLiveArrange = other.mLiveArrange;
    return *this;
}

CPanelManager::~CPanelManager() { Reset(); }

void CPanelManager::AddPanel(CExpandPanel* section, CPanel* child, const char* title) {
    if (!mHost || !section || !child)
        return;
    // The section's window has to exist before the child is attached, since CreateInWindow fails
    // for a host without a window handle.
    section->CreateInWindow(mHost);
    AttachChildPanel(section, child);
    section->CollapsSelf();
    section->AddListener(this);
    section->ShowWindow(SW_SHOW);
    mSections.Add(section);
    if (title)
        section->SetText(title);
}

void CPanelManager::AttachChildPanel(CExpandPanel* section, CPanel* child) {
    if (!mHost || !section || !child)
        return;
    child->CreateInWindow(section);
    section->AddChildPanel(child);
}

void CPanelManager::UpdateText() {
    for (int i = 0; i < mSections.GetItemCount(); ++i)
        if (CExpandPanel* section = GetSection(i))
            section->ShowText();
}

void CPanelManager::Paint(CDC* dc) {
    if (!dc || !mHost || !mHost->GetSafeHwnd())
        return;
    CRect client;
    mHost->GetClientRect(&client);
    for (int i = 0; i < mSections.GetItemCount(); ++i) {
        CExpandPanel* section = GetSection(i);
        if (!section || !section->GetSafeHwnd() || !section->PanelsEnabled())
            continue;
        CRect rect;
        section->GetWindowRect(&rect);
        mHost->ScreenToClient(&rect);
        // The line fills the gap StackSections leaves: a section at y 122 gets it at 120 and 121,
        // the coloured row above the white one.
        dc->Draw3dRect(client.left, rect.top - kSeparatorHeight, client.Width(), kSeparatorHeight,
                       kSeparatorColor, RGB(255, 255, 255));
    }
}

// While this is off, enable messages leave the layout alone, so many panels can be switched with
// one re-stack at the end; expand and collapse messages still arrange.
void CPanelManager::SetLiveArrange(bool live) {
    if (live == mLiveArrange)
        return;
    mLiveArrange = live;
    if (live)
        Arrange();
}

void CPanelManager::Reset() {
    for (int i = mSections.GetItemCount() - 1; i >= 0; --i)
        if (CExpandPanel* section = GetSection(i))
            section->RemoveListener(this);
    mSections.RemoveAll();
}

bool CPanelManager::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case CPanel::kPanelExpand: {
        {
            StWindowUpdate lock(mHost);
            for (int i = 0; i < mSections.GetItemCount(); ++i) {
                CExpandPanel* section = GetSection(i);
                if (!section)
                    continue;
                // Collapsing the others in the same pass keeps at most one section open. The
                // sender must pass the CExpandPanel address as p for this comparison to hold.
                if (section == p)
                    section->ExpandSelf();
                else
                    section->CollapsSelf();
            }
        }
        Arrange();
        return true;
    }
    case CPanel::kPanelCollaps: {
        CExpandPanel* section = static_cast<CExpandPanel*>(p);
        {
            StWindowUpdate lock(mHost);
            // p is cast without a type check, so it is used only if it is found in the list.
            if (section && Contains(section))
                section->CollapsSelf();
        }
        Arrange();
        return true;
    }
    case CPanel::kPanelEnabled:
        if (mLiveArrange)
            Arrange();
        return true;
    case CPanel::kPanelTextChanged:
        UpdateText();
        return true;
    case kMessageBroadcasterDied:
        // A section that goes away leaves the list.
        for (int i = mSections.GetItemCount() - 1; i >= 0; --i)
            if (static_cast<CBroadcaster*>(static_cast<CPanel*>(GetSection(i))) == p)
                mSections.RemoveAt(i);
        return CListener::ListenToMessage(message, p, q);
    default:
        return CListener::ListenToMessage(message, p, q);
    }
}

// Disabled sections are hidden and do not advance y. With a top line of 100 and two sections 20
// high, they land at 100 and 122 and 144 is returned; callers take off one kSeparatorHeight to get
// the real bottom, 142.
int CPanelManager::StackSections(int width) {
    int y = mTopLine;
    for (int i = 0; i < mSections.GetItemCount(); ++i) {
        CExpandPanel* section = GetSection(i);
        if (!section || !section->GetSafeHwnd())
            continue;
        if (section->PanelsEnabled()) {
            section->Arrange();
            CRect r = section->GetExpanderRect(section->IsExpanded());
            section->MoveWindow(0, y, width, r.Height(), TRUE);
            y += r.Height() + kSeparatorHeight;
            section->ShowWindow(SW_SHOW);
        } else {
            section->ShowWindow(SW_HIDE);
        }
    }
    return y;
}

CDialogPanelManager::CDialogPanelManager() {}

CDialogPanelManager::~CDialogPanelManager() {}

void CDialogPanelManager::SetParent(CWnd* host) {
    CPanelManager::SetParent(host);
    if (!host || !host->GetSafeHwnd())
        return;
    CRect client;
    host->GetClientRect(&client);
    // The client height at this moment becomes the top line, so this must run before Arrange
    // enlarges the dialog; afterwards the height would include the sections.
    SetTopLine(client.Height());
}

void CDialogPanelManager::Arrange() {
    CWnd* host = GetParent();
    if (!host || !host->GetSafeHwnd())
        return;
    UDrawingUtils::Refresh(host);
    StWindowUpdate lock(host);
    CRect client;
    host->GetClientRect(&client);
    int y = StackSections(client.Width());
    // A child host gets its sections stacked but keeps its own size.
    if (host->GetStyle() & WS_CHILD)
        return;
    // Only the client height changes: the frame around it stays as it is.
    CRect window;
    host->GetWindowRect(&window);
    // The part outside the client area: a window 240 high with a client of 200 gives 40, so
    // sections ending at 142 make the window 182 high.
    int frame = window.Height() - client.Height();
    host->SetWindowPos(nullptr, 0, 0, window.Width(), y - kSeparatorHeight + frame,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWindowPanelManager::CWindowPanelManager() {}

CWindowPanelManager::~CWindowPanelManager() {}

void CWindowPanelManager::ArrangeToWidth(int width) {
    CWnd* host = GetParent();
    if (!host || !host->GetSafeHwnd())
        return;
    UDrawingUtils::Refresh(host);
    StWindowUpdate lock(host);
    CRect client;
    if (width == 0) {
        HWND parent = ::GetParent(host->GetSafeHwnd());
        if (parent)
            ::GetClientRect(parent, &client);
        else
            host->GetClientRect(&client);
        width = client.Width();
    }
    int y = StackSections(width);
    CRect wanted(0, 0, width, y - kSeparatorHeight);
    // A host of another type has its sections stacked without any size request.
    if (CContainerPanel* container = dynamic_cast<CContainerPanel*>(host))
        container->RequestSize(wanted);
}
