/*
 * Drives a property page through the calls a property frame makes: set site, set objects,
 * activate, edit, apply, deactivate, and then let go of objects and site. CTestPage records what
 * the base class passes to its overrides, and CTestSite counts references and dirty reports. An
 * edit in the dialog arrives as EN_CHANGE, marks the page dirty and is reported to the site; Apply
 * then reads the number back. Calls made out of order are expected to fail with E_UNEXPECTED.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/DShowBase.h"

namespace {

const int kDialog = 200;
const int kTitle = 201;
const int kEdit = 1000;

// Shows a number of the object it edits; a typed change makes it dirty.
class CTestPage : public CBasePropertyPage {
public:
    CTestPage() : CBasePropertyPage(NAME("Test page"), NULL, kDialog, kTitle) {}

    HRESULT OnConnect(IUnknown* pUnknown) override {
        ++connects;
        object = pUnknown;
        // This reference is held until OnDisconnect, which gives it back and clears the pointer,
        // so a second disconnect releases nothing.
        object->AddRef();
        return S_OK;
    }
    HRESULT OnDisconnect() override {
        if (object != NULL)
            object->Release();
        object = NULL;
        return S_OK;
    }
    HRESULT OnActivate() override {
        // Setting the text sends EN_CHANGE before the call returns; the flag makes
        // OnReceiveMessage ignore it, or merely showing the value would mark the page dirty.
        showing = true;
        SetDlgItemTextA(m_Dlg, kEdit, "25");
        showing = false;
        return S_OK;
    }
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == WM_COMMAND && LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE && !showing) {
            SetDirty();
            return TRUE;
        }
        return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
    }
    HRESULT OnApplyChanges() override {
        applied = GetDlgItemInt(m_Dlg, kEdit, NULL, FALSE);
        return S_OK;
    }

    bool showing = false;
    int connects = 0;
    UINT applied = 0;
    IUnknown* object = NULL;
};

class CTestSite : public IPropertyPageSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPageSite)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, since the site lives on the test's stack; its count starts at
    // 1 for the test itself.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP OnStatusChange(DWORD dwFlags) override {
        if (dwFlags & PROPPAGESTATUS_DIRTY)
            ++dirtyReports;
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* pLocaleID) override {
        *pLocaleID = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown** ppUnk) override {
        *ppUnk = NULL;
        return E_NOTIMPL;
    }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    ULONG refs = 1;
    int dirtyReports = 0;
};

} // namespace

TEST(CBasePropertyPage, ShowsItsDialogAndAppliesOnlyWhatChanged) {
    CTestPage* page = new CTestPage;
    page->NonDelegatingAddRef();
    IPropertyPage* pp = NULL;
    ASSERT_EQ(S_OK, page->NonDelegatingQueryInterface(IID_IPropertyPage, (void**)&pp));

    PROPPAGEINFO info = {};
    ASSERT_EQ(S_OK, pp->GetPageInfo(&info));
    // The comparison is case-sensitive: "Test Page" is the title, whereas "Test page" is the
    // object name given to the constructor.
    EXPECT_EQ(0, lstrcmpW(L"Test Page", info.pszTitle));
    EXPECT_GT(info.size.cx, 0);
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);

    CTestSite site;
    EXPECT_EQ(E_UNEXPECTED, pp->Apply()) << "no object yet";
    ASSERT_EQ(S_OK, pp->SetPageSite(&site));
    EXPECT_EQ(E_UNEXPECTED, pp->SetPageSite(&site));
    // The site doubles as the edited object, so the final count of 1 shows that both the site
    // reference and the object reference were given back.
    IUnknown* objects[1] = {&site};
    ASSERT_EQ(S_OK, pp->SetObjects(1, objects));
    EXPECT_EQ(1, page->connects);

    HWND parent = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    RECT rect = {0, 0, 200, 80};
    ASSERT_EQ(S_OK, pp->Activate(parent, &rect, FALSE));
    EXPECT_EQ(E_UNEXPECTED, pp->Activate(parent, &rect, FALSE));
    EXPECT_EQ(S_FALSE, pp->IsPageDirty()) << "showing the values changes nothing";
    EXPECT_EQ(S_OK, pp->Apply());
    // A clean page succeeds without calling OnApplyChanges; otherwise the 25 in the edit box would
    // have been stored here.
    EXPECT_EQ(0u, page->applied);

    // With no class or title given, this finds the first child of the parent, which is the page's
    // dialog.
    HWND dialog = FindWindowExA(parent, NULL, NULL, NULL);
    ASSERT_NE(nullptr, dialog);
    // The flag is clear now, so the same kind of text change counts as an edit by the user.
    SetDlgItemTextA(dialog, kEdit, "30");
    EXPECT_EQ(S_OK, pp->IsPageDirty());
    EXPECT_GE(site.dirtyReports, 1);
    EXPECT_EQ(S_OK, pp->Apply());
    EXPECT_EQ(30u, page->applied);
    EXPECT_EQ(S_FALSE, pp->IsPageDirty());

    EXPECT_EQ(S_OK, pp->Deactivate());
    EXPECT_EQ(E_UNEXPECTED, pp->Deactivate());
    EXPECT_EQ(S_OK, pp->SetObjects(0, NULL));
    EXPECT_EQ(nullptr, page->object);
    EXPECT_EQ(S_OK, pp->SetPageSite(NULL));
    EXPECT_EQ(1u, site.refs);
    DestroyWindow(parent);
    pp->Release();
    EXPECT_EQ(0u, page->NonDelegatingRelease());
}
