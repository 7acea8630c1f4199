/*
 * Stacks child panels under a header and works out the section's full size from them. A click on
 * the expander changes nothing by itself: it broadcasts a request, and the state changes when
 * ExpandSelf or CollapsSelf is called in answer. Children's messages arrive in ListenToMessage,
 * which rearranges the stack or passes the news on. Arrange and ShowText both read mExpanded, so
 * it is set before they run.
 */
#include "mfcutils/panels/CExpandPanel.h"

#include "mfcutils/app/UWindowsUtils.h"
#include "platform/mfc/AfxMessageMacros.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CExpandPanel, CPanel)
ON_BN_CLICKED(CExpandPanel::kExpanderId, OnButtonExpand)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CExpandPanel::CExpandPanel(CWnd* parent)
    : CPanel(kTemplateId, parent), mIndentX(4), mIndentY(4), mHeaderBottom(0), mExpanded(false) {
    // The header widens with the section; 255 keeps it just inside the right edge.
    mHeaderLocator.SetLeft(0);
    mHeaderLocator.SetRight(255);
    mHeaderLocator.SetTop(0);
    mHeaderLocator.SetBottom(0);
}

CExpandPanel::~CExpandPanel() {}

void CExpandPanel::DoDataExchange(CDataExchange* pDX) {
    CPanel::DoDataExchange(pDX);
    DDX_Control(pDX, kExpanderId, mExpander);
    DDX_Control(pDX, kPlaceholderId, mPlaceholder);
    DDX_Control(pDX, kHeaderId, mHeader);
}

BOOL CExpandPanel::OnInitDialog() {
    CPanel::OnInitDialog();
    mExpander.LoadBitmaps(kExpanderNormal, kExpanderSelected, kExpanderFocused, kExpanderDisabled);
    mExpander.LoadCheckedBitmap(kExpanderChecked);
    mPlaceholder.ShowWindow(SW_HIDE);
    CRect rect;
    UWindowsUtils::GetInParentRect(&mPlaceholder, &rect);
    // The placeholder only marks where the children begin; its top becomes the height of the
    // closed section.
    mHeaderBottom = rect.top;
    mHeader.SetTextColor(kInvalidColor);
    CRect button;
    UWindowsUtils::GetInParentRect(&mExpander, &button);
    mExpander.MoveWindow(mIndentX, button.top, button.Width(), button.Height(), TRUE);
    mHeaderLocator.SetWindow(&mHeader);
    return TRUE;
}

// A child without a window is skipped by Arrange, so create it first or call Arrange again later.
void CExpandPanel::AddChildPanel(CPanel* panel) {
    CPanelInfo::AddChildPanel(panel);
    if (panel)
        Arrange();
}

// Rebuilds the native height from the header down. With the header ending at 24, indents of 4 and
// children 50 and 30 high, the first goes to 24 and the second to 24 + 50 + 3 = 77, and the bottom
// becomes 77 + 30 + 4 = 111. Disabled children take no room.
void CExpandPanel::Arrange() {
    CRect& native = GetNativeRect();
    int y = mHeaderBottom;
    native.bottom = y;
    for (int i = 0; i < GetChildCount(); ++i) {
        CPanel* child = GetChild(i);
        if (!child || !child->GetSafeHwnd())
            continue;
        if (!child->IsEnabled()) {
            child->ShowWindow(SW_HIDE);
            continue;
        }
        CRect& size = child->GetNativeRect();
        child->MoveWindow(mIndentX, y, size.Width(), size.Height(), TRUE);
        // A closed section clips its children away; hidden, they also stay
        // out of the keyboard's reach.
        child->ShowWindow(mExpanded ? SW_SHOW : SW_HIDE);
        // Starts from the present right edge, so the section widens for a wide child but does not
        // shrink when that child is disabled.
        native.right = std::max<LONG>(native.right, size.Width() + 2 * mIndentX);
        native.bottom = std::max<LONG>(native.bottom, y + size.Height() + mIndentY);
        y += size.Height() + kChildSpacing;
    }
    ShowText();
}

// Clears valid but does not set it, so the caller must start it at true. A title "Style" with
// details "bold", "" and "red" gives "Style bold, red".
CString CExpandPanel::GetText(bool& valid) {
    CString text = CPanelInfo::GetText() + " ";
    bool first = true;
    for (int i = 0; i < GetChildCount(); ++i) {
        CPanel* child = GetChild(i);
        if (!child || !child->IsEnabled())
            continue;
        bool childValid = true;
        CString detail = child->GetDetailedText(childValid);
        // Checked before the empty text is skipped, so a child with nothing to show can still mark
        // the section invalid.
        if (!childValid)
            valid = false;
        if (detail.IsEmpty())
            continue;
        if (!first)
            text += ", ";
        text += detail;
        first = false;
    }
    return text;
}

void CExpandPanel::ShowText() {
    if (!mHeader.GetSafeHwnd())
        return;
    // An open section shows the bare title in the valid colour, even if a child is invalid.
    if (mExpanded) {
        UWindowsUtils::SetWindowText(&mHeader, CPanelInfo::GetText());
        if (mHeader.GetTextColor() != kValidColor)
            mHeader.SetTextColor(kValidColor);
        return;
    }
    bool valid = true;
    CString text = GetText(valid);
    UWindowsUtils::SetWindowText(&mHeader, text);
    COLORREF color = valid ? kValidColor : kInvalidColor;
    if (mHeader.GetTextColor() != color)
        mHeader.SetTextColor(color);
}

void CExpandPanel::Expand() { Broadcast(kPanelExpand, this, nullptr); }

void CExpandPanel::Collaps() { Broadcast(kPanelCollaps, this, nullptr); }

void CExpandPanel::ExpandSelf() {
    // Set before Arrange, which shows or hides the children by it.
    mExpanded = true;
    mExpander.SetCheck(1);
    Arrange();
    ShowText();
}

void CExpandPanel::CollapsSelf() {
    mExpanded = false;
    mExpander.SetCheck(0);
    Show(false);
    ShowText();
}

// Works on a copy, so the native rectangle keeps its full height. With a bottom of 111 and a
// header ending at 24, open gives 111 and closed gives 24.
CRect CExpandPanel::GetExpanderRect(bool expanded) {
    CRect rect = GetNativeRect();
    if (!expanded)
        rect.bottom = mHeaderBottom;
    return rect;
}

bool CExpandPanel::ListenToMessage(LONG message, void* p, void* q) {
    switch (message) {
    case kPanelExpand:
        // Sent on with this section as the sender in place of the child, as it is the section that
        // has to open.
        Expand();
        return true;
    case kPanelEnabled:
        Arrange();
        Broadcast(kPanelEnabled, nullptr, nullptr);
        return true;
    case kPanelTextChanged:
        // An open header holds no summary, so a child's new text matters to listeners only while
        // the section is closed.
        if (!mExpanded)
            Broadcast(kPanelTextChanged, nullptr, nullptr);
        return true;
    default:
        return CPanelInfo::ListenToMessage(message, p, q);
    }
}

void CExpandPanel::OnButtonExpand() {
    if (mExpanded)
        Collaps();
    else
        Expand();
}

void CExpandPanel::OnSize(UINT nType, int cx, int cy) {
    CPanel::OnSize(nType, cx, cy);
    mHeaderLocator.Move();
}

// A dotted line above every enabled child but the first.
void CExpandPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    bool first = true;
    for (int i = 0; i < GetChildCount(); ++i) {
        CPanel* child = GetChild(i);
        if (!child || !child->GetSafeHwnd() || !child->IsEnabled())
            continue;
        if (first) {
            first = false;
            continue;
        }
        CRect rect;
        UWindowsUtils::GetInParentRect(child, &rect);
        // Only the top edge is meant to show: the sides lie one pixel outside the client area and
        // the bottom is far below. Two pixels above the child falls inside the 3-pixel gap, so a
        // child at 77 gets its line at 75, clear of the one ending at 74.
        CRect line(-1, rect.top - 2, client.right + 1, 999);
        dc.DrawFocusRect(&line);
    }
}
