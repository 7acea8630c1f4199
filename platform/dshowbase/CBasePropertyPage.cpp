/*
 * Runs a property page as a modeless dialog created from the module's resources. Activate creates
 * the dialog and passes the page's own pointer to DialogProc, which stores it in the window and
 * routes later messages to OnReceiveMessage. SetObjects attaches or detaches the edited object,
 * SetDirty records a change and informs the page site, and Apply writes changes back through
 * OnApplyChanges. Show, Move and Deactivate need a prior Activate and return E_UNEXPECTED without
 * one.
 */
#include "platform/dshowbase/CBasePropertyPage.h"

#include "platform/dshowbase/CFactoryTemplate.h"

CBasePropertyPage::CBasePropertyPage(LPCTSTR pName, LPUNKNOWN pUnk, int DialogId, int TitleId)
    : CUnknown(pName, pUnk), m_hwnd(NULL), m_Dlg(NULL), m_pPageSite(NULL), m_bDirty(FALSE),
      m_bObjectSet(FALSE), m_DialogId(DialogId), m_TitleId(TitleId) {}

CBasePropertyPage::~CBasePropertyPage() {
    // Messages sent while the window is destroyed here reach the base OnReceiveMessage, because
    // the subclass part of the object is already gone.
    if (m_hwnd != NULL)
        DestroyWindow(m_hwnd);
    if (m_pPageSite != NULL)
        m_pPageSite->Release();
}

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IPropertyPage))
        return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) {
        // The page pointer is kept in the dialog's user slot, so later messages find their page
        // without a global table. GetPageInfo passes 0 instead, which leaves the slot NULL.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        CBasePropertyPage* pPage = (CBasePropertyPage*)lParam;
        if (pPage == NULL)
            return TRUE; // measuring only
        // CreateDialogParamW has not returned yet, so m_hwnd is still NULL during this message;
        // handlers that need the dialog during initialization have m_Dlg.
        pPage->m_Dlg = hwnd;
    }
    CBasePropertyPage* pPage = (CBasePropertyPage*)GetWindowLongPtrA(hwnd, DWLP_USER);
    // Some messages arrive before WM_INITDIALOG has stored the pointer, and a measuring dialog has
    // no page at all; both get default handling.
    if (pPage == NULL)
        return FALSE;
    return pPage->OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}

void CBasePropertyPage::SetDirty() {
    m_bDirty = TRUE;
    if (m_pPageSite != NULL)
        m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

STDMETHODIMP CBasePropertyPage::SetPageSite(LPPROPERTYPAGESITE pPageSite) {
    // Setting and clearing must alternate: a second site without a NULL in between is refused, and
    // so is clearing when there is no site. This keeps the reference count balanced.
    if (pPageSite != NULL) {
        if (m_pPageSite != NULL)
            return E_UNEXPECTED;
        m_pPageSite = pPageSite;
        m_pPageSite->AddRef();
    } else {
        if (m_pPageSite == NULL)
            return E_UNEXPECTED;
        m_pPageSite->Release();
        m_pPageSite = NULL;
    }
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND hwndParent, LPCRECT prect, BOOL) {
    CheckPointer(prect, E_POINTER);
    if (m_hwnd != NULL)
        return E_UNEXPECTED;
    m_hwnd = CreateDialogParamW(GetModuleInstance(), MAKEINTRESOURCEW(m_DialogId), hwndParent, DialogProc,
                                (LPARAM)this);
    if (m_hwnd == NULL)
        return E_OUTOFMEMORY;
    // The hook runs once the dialog exists but before it is moved and shown, so controls can be
    // filled in first.
    OnActivate();
    Move(prect);
    return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
    if (m_hwnd == NULL)
        return E_UNEXPECTED;
    // The hook comes before the window is destroyed, so a page can still read its controls.
    // Clearing both handles afterwards allows a new Activate.
    OnDeactivate();
    DestroyWindow(m_hwnd);
    m_hwnd = NULL;
    m_Dlg = NULL;
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(LPPROPPAGEINFO pPageInfo) {
    CheckPointer(pPageInfo, E_POINTER);
    HINSTANCE hInstance = GetModuleInstance();
    WCHAR title[256] = {0};
    // If the string can't be loaded, the zeroed buffer yields an empty title. The copy made below
    // is the caller's to free with CoTaskMemFree.
    LoadStringW(hInstance, m_TitleId, title, 256);
    pPageInfo->pszTitle = (LPOLESTR)CoTaskMemAlloc((lstrlenW(title) + 1) * sizeof(WCHAR));
    if (pPageInfo->pszTitle == NULL)
        return E_OUTOFMEMORY;
    lstrcpyW(pPageInfo->pszTitle, title);

    // The size is the dialog's, made once out of sight to measure it.
    pPageInfo->size.cx = 0;
    pPageInfo->size.cy = 0;
    HWND hwnd =
        CreateDialogParamW(hInstance, MAKEINTRESOURCEW(m_DialogId), GetDesktopWindow(), DialogProc, 0);
    if (hwnd != NULL) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        // A window spanning 100 to 400 across and 50 to 250 down gives 300 by 200. If the dialog
        // could not be created, the size stays 0 by 0 and the call still succeeds.
        pPageInfo->size.cx = rc.right - rc.left;
        pPageInfo->size.cy = rc.bottom - rc.top;
        DestroyWindow(hwnd);
    }
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszDocString = NULL;
    pPageInfo->pszHelpFile = NULL;
    pPageInfo->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk) {
    if (cObjects == 1) {
        if (ppUnk == NULL || *ppUnk == NULL)
            return E_POINTER;
        m_bObjectSet = TRUE;
        return OnConnect(*ppUnk);
    }
    if (cObjects == 0) {
        m_bObjectSet = FALSE;
        return OnDisconnect();
    }
    return E_UNEXPECTED;
}

STDMETHODIMP CBasePropertyPage::Show(UINT nCmdShow) {
    if (m_hwnd == NULL)
        return E_UNEXPECTED;
    if (nCmdShow != SW_SHOW && nCmdShow != SW_SHOWNORMAL && nCmdShow != SW_HIDE)
        return E_INVALIDARG;
    ShowWindow(m_hwnd, nCmdShow);
    InvalidateRect(m_hwnd, NULL, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT prect) {
    CheckPointer(prect, E_POINTER);
    if (m_hwnd == NULL)
        return E_UNEXPECTED;
    MoveWindow(m_hwnd, prect->left, prect->top, prect->right - prect->left, prect->bottom - prect->top, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Apply() {
    // Nothing to apply to, or nobody to tell.
    if (!m_bObjectSet || m_pPageSite == NULL)
        return E_UNEXPECTED;
    if (!m_bDirty)
        return S_OK;
    HRESULT hr = OnApplyChanges();
    // After a failure the page stays dirty, so a later Apply tries again.
    if (SUCCEEDED(hr))
        m_bDirty = FALSE;
    return hr;
}
