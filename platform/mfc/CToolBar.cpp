/*
 * Wraps the Win32 toolbar control as a framework control bar. LoadToolBar reads a resource of
 * command IDs, sets the sizes, adds the bitmap of the same name and creates the buttons, in that
 * order because each step relies on the one before. Later, OnUpdateCmdUI walks the buttons and
 * lets command handlers enable or check them through a small adapter. The bar owns its bitmap for
 * as long as the control may draw from it.
 */
#include "platform/mfc/CToolBar.h"

#include "platform/mfc/CCmdUI.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The layout of a tool-bar resource.
struct ToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
    // Stands for wItemCount entries that follow the header; an ID of 0 marks a separator.
    WORD items[1];
};

const LPCSTR kToolBarType = MAKEINTRESOURCEA(241);

// Turns a handler's Enable and SetCheck calls into toolbar messages. These address the button by
// command ID, not by index.
class CToolCmdUI : public CCmdUI {
public:
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        bar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override {
        bar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck ? TRUE : FALSE, 0));
        // A check value of 2 means indeterminate; 0 and 1 clear that state.
        bar->SendMessage(TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2 ? TRUE : FALSE, 0));
    }
    void SetText(LPCSTR) override {}
};

} // namespace

// The default button exceeds the image by 7 in each direction, the same margin LoadToolBar adds.
CToolBar::CToolBar() : m_hbmImageWell(nullptr), m_sizeButton(23, 22), m_sizeImage(16, 15) {}

CToolBar::~CToolBar() {
    // The window goes first, because the control refers to the bitmap by handle and does not own
    // it.
    DestroyWindow();
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
    // The CBRS bits are kept for the framework and masked out of the window style below, where
    // they would be read as other flags.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The bar's tips are the framework's (CBRS_TOOLTIPS), not the control's own.
    DWORD windowStyle = ((dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                         CCS_NODIVIDER | CCS_NORESIZE) &
                        ~TBSTYLE_TOOLTIPS;
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    EnableToolTips((m_dwStyle & CBRS_TOOLTIPS) != 0);
    // Must come before any button is added: the control uses this size to know which TBBUTTON
    // layout it receives.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

LONG_PTR CToolBar::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const {
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    // Separators answer with a negative index too.
    if (index < 0 || index >= GetCount())
        return -1;
    TBBUTTON button = {};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsStyle & TBSTYLE_SEP) || button.idCommand <= 0)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(button.idCommand);
        GetItemRect(index, &pTI->rect);
        // The tip text is not supplied here; the tooltip asks for it when it is about to show.
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return button.idCommand;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // The control expects the image size before any bitmap is added, so call SetSizes before
    // LoadBitmap.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(module, lpszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (!bitmap)
        return FALSE;
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    // With a null instance, the second field is taken as a bitmap handle and not a resource ID.
    TBADDBITMAP add = {nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    // The images lie side by side: a bitmap 160 wide with images 16 wide holds 10.
    int images = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) == -1) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    // The bar now owns the bitmap, and the destructor deletes it.
    m_hbmImageWell = bitmap;
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, kToolBarType);
    HRSRC resource = ::FindResourceA(module, lpszResourceName, kToolBarType);
    HGLOBAL global = resource ? ::LoadResource(module, resource) : nullptr;
    const ToolBarData* data = global ? static_cast<const ToolBarData*>(::LockResource(global)) : nullptr;
    DWORD size = resource ? ::SizeofResource(module, resource) : 0;
    // The header is four WORDs, 8 bytes, and each ID takes 2, so 5 items need at least 18 bytes.
    // This keeps the loop below inside the resource.
    if (!data || data->wVersion != 1 || size < 8u + 2u * data->wItemCount)
        return FALSE;
    CArray<UINT, UINT> ids;
    for (WORD i = 0; i < data->wItemCount; ++i)
        ids.Add(data->items[i]);
    // Button size: the image plus the edges the control draws around it.
    SetSizes(CSize(data->wWidth + 7, data->wHeight + 7), CSize(data->wWidth, data->wHeight));
    // Comes after SetSizes, since the image count is worked out from m_sizeImage.
    if (!LoadBitmap(lpszResourceName))
        return FALSE;
    return SetButtons(ids.GetData(), static_cast<int>(ids.GetSize()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // Deleting the first button moves the others down, so index 0 is right each time.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    // A null array with a count of 0 just clears the bar; with any other count it is a failure,
    // though the old buttons are already gone.
    if (!lpIDArray)
        return nIDCount == 0 ? TRUE : FALSE;
    // Counts real buttons only, as separators have no picture: IDs 100, 0, 101 use images 0 and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON button = {};
        button.idCommand = static_cast<int>(lpIDArray[i]);
        button.fsState = TBSTATE_ENABLED;
        if (lpIDArray[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
            // For a separator the control reads this field as its width in pixels.
            button.iBitmap = 6;
        } else {
            button.fsStyle = TBSTYLE_BUTTON;
            button.iBitmap = image++;
        }
        if (!SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const {
    TBBUTTON button = {};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return 0;
    return static_cast<UINT>(button.idCommand);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    TBBUTTON button = {};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return 0;
    // Style goes in the low word and state in the high word; SetButtonInfo unpacks the same form.
    // A plain enabled button gives 0x00040000.
    return MAKELONG(button.fsStyle, button.fsState);
}

// Replaces style and state together, keeping ID and image. Pass the full packed value, such as a
// changed GetButtonStyle result: a zero high word would clear TBSTATE_ENABLED and disable the
// button.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    UINT id;
    UINT style;
    int image;
    GetButtonInfo(nIndex, id, style, image);
    SetButtonInfo(nIndex, id, nStyle, image);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    TBBUTTON button = {};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    nID = static_cast<UINT>(button.idCommand);
    nStyle = MAKELONG(button.fsStyle, button.fsState);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    // TBIF_BYINDEX makes the control read wParam as a position; without it, it would be taken as a
    // command ID.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    info.idCommand = static_cast<int>(nID);
    info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    info.fsState = static_cast<BYTE>(HIWORD(nStyle));
    info.iImage = iImage;
    SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    // The structure serves both reading and writing, hence the cast; setting the text does not
    // modify it.
    info.pszText = const_cast<LPSTR>(lpszText);
    return SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)) != 0;
}

CString CToolBar::GetButtonText(int nIndex) const {
    char text[256] = "";
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = text;
    info.cchText = sizeof(text);
    SendMessage(TB_GETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
    return text;
}

// Measures the furthest right edge and the tallest item, starting from the button height. The
// direction the bar runs freely in gets 32767: a horizontal bar with items 22 high returns 32767
// by 24.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    int width = 0, height = m_sizeButton.cy;
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.right > width)
            width = r.right;
        if (r.Height() > height)
            height = r.Height();
    }
    return bHorz ? CSize(32767, height + 2) : CSize(width + 2, 32767);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        TBBUTTON button = {};
        SendMessage(TB_GETBUTTON, state.m_nIndex, reinterpret_cast<LPARAM>(&button));
        // Separators carry no command, so there is no handler to ask.
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
