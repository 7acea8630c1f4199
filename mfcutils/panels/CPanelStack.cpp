/*
 * Shows one named page at a time and mirrors the pages that have an enabled panel in a drop-down
 * list. SetWindows comes first, then AddPanel for each page; the list itself is filled by Arrange.
 * A panel's enable message goes to its page, which broadcasts it again to the stack, and the stack
 * merges the change into the list and selects a page. List items and pages are linked by name
 * alone, so names should be unique: Find returns the first match.
 */
#include "mfcutils/panels/CPanelStack.h"

#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

CStackPanelInfo::CStackPanelInfo() {}

CStackPanelInfo::CStackPanelInfo(const CStackPanelInfo& other) : CPanelInfo(other), CBroadcaster(other) {}

CStackPanelInfo& CStackPanelInfo::operator=(const CStackPanelInfo& other) {
    CPanelInfo::operator=(other);
    CBroadcaster::operator=(other);
    return *this;
}

CStackPanelInfo::~CStackPanelInfo() {}

bool CStackPanelInfo::ListenToMessage(LONG message, void* p, void* q) {
    // Passed on without a payload, so the stack goes through all its pages again.
    if (message == CPanel::kPanelEnabled)
        Broadcast(CPanel::kPanelEnabled, nullptr, nullptr);
    return CPanelInfo::ListenToMessage(message, p, q);
}

CPanelStack::CPanelStack() : mHost(nullptr), mList(nullptr), mPlaceholder(nullptr) {}

CPanelStack::CPanelStack(const CPanelStack& other)
    : CListener(other), mHost(other.mHost), mList(other.mList), mPlaceholder(other.mPlaceholder),
      mPages(other.mPages) {}

CPanelStack& CPanelStack::operator=(const CPanelStack& other) {
    CListener::operator=(other);
    mHost = other.mHost;
    mList = other.mList;
    mPlaceholder = other.mPlaceholder;
    mPages = other.mPages;
    return *this;
}

CPanelStack::~CPanelStack() { Reset(); }

void CPanelStack::SetWindows(CWnd* host, CComboBox* list, CStatic* placeholder) {
    mHost = host;
    mList = list;
    mPlaceholder = placeholder;
}

void CPanelStack::AddPanel(CStackPanelInfo* page, CPanel* panel, const char* name) {
    if (!page)
        return;
    // A null panel still adds the page, only without a child.
    if (panel && panel->CreateInWindow(mHost))
        UWindowsUtils::ReplaceWindow(panel, mPlaceholder);
    page->AddChildPanel(panel);
    page->SetText(name);
    page->AddListener(this);
    mPages.Add(page);
}

CStackPanelInfo* CPanelStack::Find(const char* name) const {
    if (!name)
        return nullptr;
    for (int i = 0; i < mPages.GetItemCount(); ++i) {
        CStackPanelInfo* page = GetPage(i);
        if (page && page->GetText() == name)
            return page;
    }
    return nullptr;
}

CString CPanelStack::GetSelectedText(int index) const {
    CString text;
    if (!mList || !mList->GetSafeHwnd() || index < 0 || index >= mList->GetCount())
        return text;
    mList->GetLBText(index, text);
    return text;
}

void CPanelStack::Arrange() {
    if (!mList || !mList->GetSafeHwnd())
        return;
    // Walks pages and list side by side: cursor is the list position and current the name there,
    // empty past the end. With pages A, B, C and a list of A, C, enabling B matches A at 0, meets
    // C at 1, inserts B at 1 and then matches C at 2.
    int cursor = 0;
    CString current = GetSelectedText(0);
    for (int i = 0; i < mPages.GetItemCount(); ++i) {
        CStackPanelInfo* page = GetPage(i);
        // An unnamed page would equal the empty current that marks the end of the list.
        if (!page || page->GetText().IsEmpty())
            continue;
        const CString& name = page->GetText();
        if (page->PanelsEnabled()) {
            // Past the end, further enabled pages are appended; cursor can stay where it is
            // because current remains empty.
            if (current.IsEmpty()) {
                mList->AddString(name);
                continue;
            }
            if (name != current)
                mList->InsertString(cursor, name);
            else
                current = GetSelectedText(cursor + 1);
            ++cursor;
        } else if (name == current) {
            mList->DeleteString(cursor);
            // The next item has moved up into the deleted place, so cursor does not advance.
            current = GetSelectedText(cursor);
        }
    }
    // Deleting the selected item leaves no selection; First then takes item 0.
    First();
    Select();
}

void CPanelStack::First() {
    if (mList && mList->GetSafeHwnd() && mList->GetCurSel() == CB_ERR)
        mList->SetCurSel(0);
}

void CPanelStack::Select() {
    if (!mList || !mList->GetSafeHwnd())
        return;
    int selected = mList->GetCurSel();
    if (selected == CB_ERR)
        return;
    CStackPanelInfo* chosen = Find(GetSelectedText(selected));
    if (!chosen)
        return;
    // The chosen page is shown last, so a panel that it shares with another page stays visible.
    for (int i = 0; i < mPages.GetItemCount(); ++i)
        if (CStackPanelInfo* page = GetPage(i))
            if (page != chosen)
                page->Show(false);
    chosen->Show(true);
}

bool CPanelStack::CanPrevious() const {
    return mList && mList->GetSafeHwnd() && mList->GetCurSel() != 0 && mList->GetCurSel() != CB_ERR;
}

bool CPanelStack::CanNext() const {
    if (!mList || !mList->GetSafeHwnd())
        return false;
    int selected = mList->GetCurSel();
    return selected != CB_ERR && selected < mList->GetCount() - 1;
}

void CPanelStack::Previous() {
    if (CanPrevious())
        mList->SetCurSel(mList->GetCurSel() - 1);
    // SetCurSel sends no CBN_SELCHANGE, so the page has to be switched explicitly.
    Select();
}

void CPanelStack::Next() {
    if (CanNext())
        mList->SetCurSel(mList->GetCurSel() + 1);
    Select();
}

void CPanelStack::Reset() {
    for (int i = mPages.GetItemCount() - 1; i >= 0; --i)
        if (CStackPanelInfo* page = GetPage(i))
            page->RemoveListener(this);
    mPages.RemoveAll();
}

bool CPanelStack::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CPanel::kPanelEnabled)
        Arrange();
    if (message == kMessageBroadcasterDied)
        for (int i = mPages.GetItemCount() - 1; i >= 0; --i)
            if (static_cast<CBroadcaster*>(GetPage(i)) == p)
                mPages.RemoveAt(i);
    return CListener::ListenToMessage(message, p, q);
}
