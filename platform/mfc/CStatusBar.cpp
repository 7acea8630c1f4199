/*
 * Keeps a status bar's panes in m_panes and pushes their texts, styles and widths to the common
 * control, so that the array, not the control, is the record. SetIndicators builds the panes,
 * UpdateParts turns their widths into part edges, and ShowPane sends a pane's text. The frame's
 * command updates reach the panes through CStatusCmdUI. A prompt is drawn over one pane without
 * touching its stored text; while m_nPromptPane names that pane, changes to it are stored but not
 * drawn, and EndPrompt then shows the result.
 */
#include "platform/mfc/CStatusBar.h"

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// A pane's user interface: enabling shows or hides its text.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    // The old bit is cleared before the new one is set. SetPaneStyle ignores an unchanged style,
    // so repeated updates with the same state don't redraw the pane.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    // Any nonzero check state gives the same popped-out look.
    void SetCheck(int nCheck) override {
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(LPCSTR lpszText) override { bar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

// Pixels added to each pane's text width, except for the pane that stretches.
const int kPanePadding = 8;

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The CBRS_ bits describe the bar to the layout code; they are kept here and stripped from the
    // window style below.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The frame's layout places the bar, not the control itself.
    DWORD windowStyle =
        (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // A size grip makes sense only on a parent that can be resized, which WS_THICKFRAME tells.
    if (pParentWnd && (::GetWindowLongA(pParentWnd->m_hWnd, GWL_STYLE) & WS_THICKFRAME))
        windowStyle |= SBARS_SIZEGRIP;
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// Replaces all panes. A missing string makes the result FALSE, but the remaining panes are still
// set up. With a null lpIDArray every pane is a separator.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.SetSize(nIDCount);
    BOOL ok = TRUE;
    CClientDC dc(this);
    // Text is measured in the control's own font, as the widths must fit what it will draw. A null
    // result means no font was replaced, so there is none to put back.
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = m_panes[i];
        pane.nID = lpIDArray ? lpIDArray[i] : 0;
        pane.nStyle = SBPS_NORMAL;
        pane.strText.Empty();
        pane.cxText = 0;
        if (pane.nID != 0) {
            if (!pane.strText.LoadString(pane.nID))
                ok = FALSE;
            pane.cxText = dc.GetTextExtent(pane.strText).cx;
        } else {
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        }
    }
    if (oldFont)
        ::SelectObject(dc.m_hDC, oldFont);
    // The parts must exist before a text can be assigned to them, so this comes ahead of the loop.
    UpdateParts();
    // The mask passes on the border and pop-out bits the control knows and drops SBPS_DISABLED and
    // SBPS_STRETCH, which have meaning only in this class: 0x08000100 leaves 0x0100.
    for (int i = 0; i < nIDCount; ++i)
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(i) | (m_panes[i].nStyle & 0xFF00),
                    reinterpret_cast<LPARAM>((LPCSTR)m_panes[i].strText));
    return ok;
}

// Computes each part's right edge. With a client width of 400, a grip of 17, a stretching pane and
// texts of 50 and 40, the fixed panes take 58 + 48 = 106 and the first gets 400 - 17 - 106 = 277.
// The edges are 277, 335 and -1.
void CStatusBar::UpdateParts() {
    int count = GetCount();
    if (!m_hWnd || count == 0)
        return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0, stretch = -1;
    for (int i = 0; i < count; ++i) {
        // Only the first stretching pane takes the room left; a further one is laid out by its
        // text width like a fixed pane.
        if ((m_panes[i].nStyle & SBPS_STRETCH) && stretch < 0)
            stretch = i;
        else
            fixed += m_panes[i].cxText + kPanePadding;
    }
    int grip = (GetStyle() & SBARS_SIZEGRIP) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int room = client.Width() - grip - fixed;
    CArray<int, int> rights;
    rights.SetSize(count);
    int right = 0;
    for (int i = 0; i < count; ++i) {
        int width = i == stretch ? (room > 0 ? room : 0) : m_panes[i].cxText + kPanePadding;
        right += width;
        rights[i] = right;
    }
    rights[count - 1] = -1; // the last pane reaches the edge
    SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rights.GetData()));
}

// Returns the first match, so with several separators CommandToIndex(0) finds the leftmost.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[i].nID == nIDFind)
            return i;
    return -1;
}

// A result of 0 can mean either a separator or an index out of range.
UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[nIndex];
    CString text = lpszNewText ? lpszNewText : "";
    // Unchanged text is not sent again, which avoids needless repainting when handlers set it
    // repeatedly.
    if (pane.strText == text)
        return TRUE;
    pane.strText = text;
    // The text of a disabled or prompt-covered pane is only stored; SetPaneStyle or EndPrompt
    // shows it later.
    if (!(pane.nStyle & SBPS_DISABLED) && nIndex != m_nPromptPane)
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | (pane.nStyle & 0xFF00),
                    reinterpret_cast<LPARAM>((LPCSTR)pane.strText));
    if (bUpdate)
        UpdateWindow();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    // This is the text width without kPanePadding, the same measure SetPaneInfo takes.
    cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_panes[nIndex].nID = nID;
    m_panes[nIndex].cxText = cxWidth;
    SetPaneStyle(nIndex, nStyle);
    // SetPaneStyle recomputes the parts only when the stretch bit changes, so a new width needs
    // this call.
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[nIndex].nStyle == nStyle)
        return;
    // The exclusive or leaves just the bits that differ, so the test is true when stretching is
    // turned on or off.
    bool stretchChanged = ((m_panes[nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[nIndex].nStyle = nStyle;
    if (nIndex != m_nPromptPane)
        ShowPane(nIndex);
    if (stretchChanged)
        UpdateParts();
}

void CStatusBar::ShowPane(int nIndex) {
    const Pane& pane = m_panes[nIndex];
    // A disabled pane shows no text.
    LPCSTR shown = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCSTR)pane.strText;
    SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | (pane.nStyle & 0xFF00),
                reinterpret_cast<LPARAM>(shown));
}

void CStatusBar::ShowPrompt(LPCSTR lpszText) {
    if (GetCount() == 0)
        return;
    int index = CommandToIndex(0);
    m_nPromptPane = index >= 0 ? index : 0;
    SendMessage(SB_SETTEXTA, static_cast<WPARAM>(m_nPromptPane) | (m_panes[m_nPromptPane].nStyle & 0xFF00),
                reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
}

void CStatusBar::EndPrompt() {
    int index = m_nPromptPane;
    // Cleared so that later changes to the pane are drawn again and a second EndPrompt does
    // nothing.
    m_nPromptPane = -1;
    if (index >= 0 && index < GetCount())
        ShowPane(index);
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    if (oldFont)
        ::SelectObject(dc.m_hDC, oldFont);
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // The font height plus the control's vertical border above and below and 4 pixels: a height of
    // 16 with borders of 2 gives 24.
    int height = tm.tmHeight + 2 * borders[1] + 4;
    return bHorz ? CSize(32767, height) : CSize(height, 32767);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // One object serves every pane in turn; m_nIndex tells its overrides which pane a handler is
    // changing.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[static_cast<int>(state.m_nIndex)].nID;
        state.DoUpdate(pTarget, FALSE); // a pane without handlers keeps its text
    }
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    // The control handles its new size first; the parts are then recomputed, as the stretching
    // pane depends on the client width.
    Default();
    (void)nType, (void)cx, (void)cy;
    UpdateParts();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // Messages go to the separator pane; a bar without one shows none.
    int index = CommandToIndex(0);
    if (index < 0)
        return FALSE;
    return SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    // Without a separator the index is -1 and the text is empty. A prompt on display is not
    // returned, since it is never stored.
    CString text = GetPaneText(CommandToIndex(0));
    if (!wParam || !lParam)
        return 0;
    // Copies at most wParam - 1 characters and a terminator, so the returned length may be less
    // than OnGetTextLength reports.
    lstrcpynA(reinterpret_cast<LPSTR>(lParam), text, static_cast<int>(wParam));
    return lstrlenA(reinterpret_cast<LPSTR>(lParam));
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(CommandToIndex(0)).GetLength(); }
