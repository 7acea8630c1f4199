/*
 * Shows an object's children as rows that the list control stores itself. Creating a child's
 * handle inserts its row, and the handle then serves as the row number. Since the texts live in
 * the control, a change to an object has to be written into its row again, which DisplayChanged
 * passes to RefreshOneDisplay. Selection runs from SelectChild into the control and from
 * OnItemchanged back to the displays.
 */
#include "objectcontrols/CObjectListControl.h"

#include "objectcontrols/TObjectListHandlers.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CObjectListControl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemchanging)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndlabeledit)
END_MESSAGE_MAP()

CObjectListControl::CObjectListControl() { std::memset(mTooltip, 0, sizeof mTooltip); }

// Detaching the object here lets the rows be disposed of through this class's overrides, which the
// base destructors can no longer reach.
CObjectListControl::~CObjectListControl() { SetObject(nullptr); }

BOOL CObjectListControl::PreCreateWindow(CREATESTRUCTA& cs) {
    TObjectListHandlers::PrepareCreate(cs, 0);
    return CListCtrl::PreCreateWindow(cs);
}

int CObjectListControl::OnCreate(LPCREATESTRUCTA create) {
    return TObjectListHandlers::Created(*this, CListCtrl::OnCreate(create));
}

void CObjectListControl::SetupImageList() {
    // When no images are built, the control's image lists stay as they are.
    if (!TObjectListHandlers::BuildImages(*this, mImages))
        return;
    SetImageList(&mImages, LVSIL_NORMAL);
    SetImageList(&mImages, LVSIL_SMALL);
}

void CObjectListControl::OnDestroy() {
    // Runs before the base handler, while the window handle still exists.
    TObjectListHandlers::Release(*this);
    CListCtrl::OnDestroy();
}

void CObjectListControl::OnClose() {
    TObjectListHandlers::Release(*this);
    CListCtrl::OnClose();
}

void CObjectListControl::Refresh() {
    // Old columns go first so that the new ones do not add to them, and the base class refreshes
    // only when the columns are in place.
    RemoveListHeaders();
    CreateListHeaders();
    CTopObjectDisplay::Refresh();
}

CObjectDisplay* CObjectListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectListDisplay(this) : nullptr;
}

TDisplayHandle CObjectListControl::CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                                            int index) {
    return TObjectListHandlers::InsertRow(*this, display, object, index);
}

void CObjectListControl::DisposeChildDisplayHandle(CObjectDisplay* display) {
    // The row is looked up at the moment of deletion, because each deletion moves the later rows:
    // after row 2 goes, the former row 5 is row 4.
    int row = GetListIndex(display);
    if (row != -1)
        DeleteItem(row);
}

TDisplayHandle CObjectListControl::GetChildDisplayHandle(CObjectDisplay* display) {
    return display ? GetListIndex(display) : -1;
}

int CObjectListControl::GetListIndex(CObjectDisplay* display) const {
    return TObjectListHandlers::ListIndex(*this, display);
}

void CObjectListControl::DisplayChanged(CObjectDisplay* display) {
    // A change of the control itself rewrites the row of each child; otherwise just the given
    // display's row is touched.
    if (display == this) {
        for (int i = 0; i < GetChildDisplayCount(); ++i)
            RefreshOneDisplay(GetChildDisplay(i));
    } else {
        RefreshOneDisplay(display);
    }
}

void CObjectListControl::RefreshOneDisplay(CObjectDisplay* display) {
    if (!display)
        return;
    int row = static_cast<int>(display->GetDisplayHandle());
    // A handle of -1 means that the display has no row to write to.
    if (row == -1)
        return;
    CPersistObject* object = display->GetObjectA();
    TObjectListHandlers::SetRowTexts(*this, row, object, 0);
    CheckItem(row, GetObjectChecked(object));
}

void CObjectListControl::SelectChild(CObjectDisplay* display, bool selected) {
    // Changing the row makes the control send LVN_ITEMCHANGED, so the base class handles the
    // selection first and OnItemchanged comes after it.
    CTopObjectDisplay::SelectChild(display, selected);
    TObjectListHandlers::SelectRow(*this, GetListIndex(display), selected);
}

void CObjectListControl::OnItemchanging(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::ItemChanging(*this, header, result);
}

void CObjectListControl::OnItemchanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The exclusive-or leaves the bits that differ. A row going from no state to LVIS_FOCUSED
    // alone is ignored, while one going to LVIS_FOCUSED and LVIS_SELECTED synchronises the
    // selection.
    if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        TObjectListHandlers::SyncSelection(*this, [this](int row) { return FindDisplayFromHandle(row); });
    // Called whatever the test above gave: a check box is a state image, and ticking it need not
    // alter LVIS_SELECTED.
    TObjectListHandlers::CheckAfterChange(*this, change);
}

void CObjectListControl::OnDblclk(NMHDR*, LRESULT* result) { *result = 0; }

void CObjectListControl::OnEndlabeledit(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::EndLabelEdit(*this, header, result, [this](int row) { return GetListDisplay(row); });
}

LONG_PTR CObjectListControl::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
    return UObjectListUtils::ToolHitTest(*this, point, info);
}

// Tool ids carry the row in their high word, beyond the range a message map
// entry can name, so tooltip requests are picked out here.
BOOL CObjectListControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (TObjectListHandlers::IsTooltipRequest(lParam) &&
        OnToolTipText(reinterpret_cast<NMHDR*>(lParam), result))
        return TRUE;
    return CListCtrl::OnNotify(wParam, lParam, result);
}

// The text buffer is a member, so it outlives this call.
BOOL CObjectListControl::OnToolTipText(NMHDR* header, LRESULT* result) {
    return TObjectListHandlers::ToolTipText(*this, header, result, mTooltip);
}
