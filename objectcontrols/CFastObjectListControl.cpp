/*
 * Shows an object's children as a virtual list: the control holds only a row count, and row i
 * stands for child display i. SyncDisplays hands over the count, and OnGetdispinfo supplies texts
 * and images when the control asks for them. Changes arrive in DisplayChanged, which sets check
 * marks and invalidates the window. Selection runs both ways, from SelectChild into the control
 * and from OnItemchanged back to the displays.
 */
#include "objectcontrols/CFastObjectListControl.h"

#include "objectcontrols/TObjectListHandlers.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CFastObjectListControl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemchanging)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndlabeledit)
ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, OnGetdispinfo)
END_MESSAGE_MAP()

CFastObjectListControl::CFastObjectListControl() { std::memset(mTooltip, 0, sizeof mTooltip); }

// Lets go of the object while this class's overrides are still in force; virtual calls made from
// the base destructors would no longer reach them.
CFastObjectListControl::~CFastObjectListControl() { SetObject(nullptr); }

BOOL CFastObjectListControl::PreCreateWindow(CREATESTRUCTA& cs) {
    // The owner-data style makes the control ask for row contents through LVN_GETDISPINFO. A list
    // view accepts this style only at creation, so it has to be set here.
    TObjectListHandlers::PrepareCreate(cs, LVS_OWNERDATA);
    return CListCtrl::PreCreateWindow(cs);
}

int CFastObjectListControl::OnCreate(LPCREATESTRUCTA create) {
    return TObjectListHandlers::Created(*this, CListCtrl::OnCreate(create));
}

void CFastObjectListControl::SetupImageList() {
    if (!TObjectListHandlers::BuildImages(*this, mImages))
        return;
    // Both views share one image list, so the index OnGetdispinfo returns fits large and small
    // icons alike.
    SetImageList(&mImages, LVSIL_NORMAL);
    SetImageList(&mImages, LVSIL_SMALL);
}

void CFastObjectListControl::OnDestroy() {
    TObjectListHandlers::Release(*this);
    CListCtrl::OnDestroy();
}

void CFastObjectListControl::OnClose() {
    TObjectListHandlers::Release(*this);
    CListCtrl::OnClose();
}

void CFastObjectListControl::Refresh() {
    // The columns are built anew before the base class refreshes, so that step already works with
    // the current set.
    RemoveListHeaders();
    CreateListHeaders();
    CTopObjectDisplay::Refresh();
}

CObjectDisplay* CFastObjectListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectListDisplay(this) : nullptr;
}

// The handle is simply the position the child is created at. Nothing is inserted into the control,
// because a virtual list stores no items.
TDisplayHandle CFastObjectListControl::CreateChildDisplayHandle(CObjectDisplay*, CPersistObject*, int index) {
    return index;
}

void CFastObjectListControl::DisposeChildDisplayHandle(CObjectDisplay*) {}

// Searches for the child's present position, which stays right when earlier siblings have gone:
// once child 0 is removed, the former child 3 is found at 2. The cost grows with the number of
// children, and a display that is not a child gives -1.
TDisplayHandle CFastObjectListControl::GetChildDisplayHandle(CObjectDisplay* display) {
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i) == display)
            return i;
    return -1;
}

void CFastObjectListControl::SyncDisplays() {
    if (!GetSafeHwnd())
        return;
    // The flag limits the repainting caused by the count itself. The full invalidate after it is
    // still needed, since rows can hold other children although the count is the same.
    SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(GetChildDisplayCount()), LVSICF_NOINVALIDATEALL);
    InvalidateRect(nullptr, TRUE);
}

void CFastObjectListControl::OnGetdispinfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
    // The control goes by the count it was last given, so it may ask for a row whose child no
    // longer exists.
    if (item.iItem < 0 || item.iItem >= GetChildDisplayCount())
        return;
    CObjectDisplay* display = GetChildDisplay(item.iItem);
    if (!display)
        return;
    if (item.mask & LVIF_TEXT)
        UObjectListUtils::FillText(item, GetObjectText(display->GetObjectA(), item.iSubItem, false));
    if (item.mask & LVIF_IMAGE)
        item.iImage = static_cast<int>(GetObjectImage(display->GetObjectA()));
}

// While the rows are built or taken down as a whole (the display is busy
// setting its object) every row's insertion or removal would refresh every
// row: the whole list is refreshed once when the object is set instead.
void CFastObjectListControl::DisplayChanged(CObjectDisplay* display) {
    // A null display takes this path too and is dropped by RefreshOneDisplay.
    if (display != this) {
        RefreshOneDisplay(display);
        return;
    }
    if (IsBusy() || !GetSafeHwnd())
        return;
    for (int row = 0; row < GetChildDisplayCount(); ++row)
        if (CObjectDisplay* child = GetChildDisplay(row))
            CheckItem(row, GetObjectChecked(child->GetObjectA()));
    // The texts are asked for again while painting.
    InvalidateRect(nullptr, TRUE);
}

bool CFastObjectListControl::SetObject(CPersistObject* object) {
    if (!CTopObjectDisplay::SetObject(object))
        return false;
    // This is the single refresh of the whole list that DisplayChanged leaves out while the object
    // is being set.
    DisplayChanged(this);
    return true;
}

void CFastObjectListControl::RefreshOneDisplay(CObjectDisplay* display) {
    if (!display || !GetSafeHwnd())
        return;
    int row = static_cast<int>(display->GetDisplayHandle());
    // With row -1 there is no check mark to set, but the list is still repainted.
    if (row != -1)
        CheckItem(row, GetObjectChecked(display->GetObjectA()));
    InvalidateRect(nullptr, TRUE);
}

// A row that already shows the state is left alone and nobody is told:
// unselecting every row of a long list would otherwise tell of each one.
void CFastObjectListControl::SelectChild(CObjectDisplay* display, bool selected) {
    int row = static_cast<int>(GetChildDisplayHandle(display));
    if (row != -1 && GetSafeHwnd()) {
        // Without a window or a row this block is skipped and only the base class is told.
        if (((GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) == selected)
            return;
        // The mask names both bits, so selecting a row also gives it the focus and unselecting
        // clears both.
        SetItemState(row, selected ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    CTopObjectDisplay::SelectChild(display, selected);
}

void CFastObjectListControl::OnItemchanging(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::ItemChanging(*this, header, result);
}

void CFastObjectListControl::OnItemchanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    // A virtual list can report a change to all its items at once with item -1, so the selection
    // is synchronised as a whole and not from the item named here.
    NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Row i shows child display i.
    if (change->uChanged & LVIF_STATE)
        TObjectListHandlers::SyncSelection(*this, [this](int row) { return GetChildDisplay(row); });
    TObjectListHandlers::CheckAfterChange(*this, change);
}

// The reflected entry ends the notification here, so the parent window's own handler does not get
// the double click.
void CFastObjectListControl::OnDblclk(NMHDR*, LRESULT* result) { *result = 0; }

void CFastObjectListControl::OnEndlabeledit(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::EndLabelEdit(*this, header, result, [this](int row) {
        return row < GetChildDisplayCount() ? GetChildDisplay(row) : nullptr;
    });
}

LONG_PTR CFastObjectListControl::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
    return UObjectListUtils::ToolHitTest(*this, point, info);
}

// Tool ids carry the row in their high word, beyond the range a message map
// entry can name, so tooltip requests are picked out here.
BOOL CFastObjectListControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A request that OnToolTipText turns down goes on to the normal routing.
    if (TObjectListHandlers::IsTooltipRequest(lParam) &&
        OnToolTipText(reinterpret_cast<NMHDR*>(lParam), result))
        return TRUE;
    return CListCtrl::OnNotify(wParam, lParam, result);
}

BOOL CFastObjectListControl::OnToolTipText(NMHDR* header, LRESULT* result) {
    return TObjectListHandlers::ToolTipText(*this, header, result, mTooltip);
}
