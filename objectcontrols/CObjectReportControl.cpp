/*
 * Shows an object's children as rows of a report control, using row numbers as display handles. A
 * change to one child is written into its row by DisplayChanged, while Refresh rebuilds the
 * columns as well. In the other direction, a row the user selects or unselects updates its
 * display, and listeners are then told through a broadcast. Steps shared with other list controls
 * are left to TObjectListHandlers.
 */
#include "objectcontrols/CObjectReportControl.h"

#include "objectcontrols/TObjectListHandlers.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CObjectReportControl, CReportCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGING, OnItemchanging)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndlabeledit)
END_MESSAGE_MAP()

CObjectReportControl::CObjectReportControl() { std::memset(mTooltip, 0, sizeof mTooltip); }

// The object is dropped while the overrides of this class can still be called; in the base
// destructors they cannot.
CObjectReportControl::~CObjectReportControl() { SetObject(nullptr); }

BOOL CObjectReportControl::PreCreateWindow(CREATESTRUCTA& cs) {
    TObjectListHandlers::PrepareCreate(cs, 0);
    return CReportCtrl::PreCreateWindow(cs);
}

int CObjectReportControl::OnCreate(LPCREATESTRUCTA create) {
    return TObjectListHandlers::Created(*this, CReportCtrl::OnCreate(create));
}

void CObjectReportControl::SetupImageList() {
    if (!TObjectListHandlers::BuildImages(*this, mImages))
        return;
    CReportCtrl::SetImageList(&mImages);
}

void CObjectReportControl::OnDestroy() {
    // The release comes before the base handler, while the window handle is still there.
    TObjectListHandlers::Release(*this);
    CReportCtrl::OnDestroy();
}

void CObjectReportControl::OnClose() {
    TObjectListHandlers::Release(*this);
    CListCtrl::OnClose();
}

void CObjectReportControl::RemoveListHeaders() {
    CHeaderCtrl* header = GetHeaderCtrl();
    // Column 0 is deleted each time because the remaining columns move left: three columns take
    // three deletions at 0. A failed deletion leaves the count unchanged, so the loop has to break
    // there or it would never end. Without a header nothing is done.
    while (header && header->GetItemCount() > 0)
        if (!CReportCtrl::DeleteColumn(0))
            break;
}

void CObjectReportControl::Refresh() {
    // The columns have to be complete before the base class refreshes.
    RemoveListHeaders();
    CreateListHeaders();
    CTopObjectDisplay::Refresh();
}

CObjectDisplay* CObjectReportControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectListDisplay(this) : nullptr;
}

TDisplayHandle CObjectReportControl::CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                                              int index) {
    // The result is used as a row number elsewhere, with -1 standing for no row.
    return TObjectListHandlers::InsertRow(*this, display, object, index);
}

void CObjectReportControl::DisposeChildDisplayHandle(CObjectDisplay* display) {
    // Row numbers shift as rows are deleted, so the row is looked up again for each deletion.
    int row = GetListIndex(display);
    if (row != -1)
        CReportCtrl::DeleteItem(row);
}

TDisplayHandle CObjectReportControl::GetChildDisplayHandle(CObjectDisplay* display) {
    return display ? GetListIndex(display) : -1;
}

int CObjectReportControl::GetListIndex(CObjectDisplay* display) const {
    return TObjectListHandlers::ListIndex(*this, display);
}

// A change of the top display leaves the rows as they are.
void CObjectReportControl::DisplayChanged(CObjectDisplay* display) {
    // Without a window there are no rows to update.
    if (!display || display == this || !GetSafeHwnd())
        return;
    int row = static_cast<int>(display->GetDisplayHandle());
    if (row == -1)
        return;
    TObjectListHandlers::SetRowTexts(*this, row, display->GetObjectA(), 0);
    // The check mark follows the display found at that row, not the one passed in, and is left
    // alone if none is found.
    if (CObjectDisplay* found = FindDisplayFromHandle(row))
        CheckItem(row, GetObjectChecked(found->GetObjectA()));
}

void CObjectReportControl::SelectChild(CObjectDisplay* display, bool selected) {
    // The base class comes first, because changing the row sends LVN_ITEMCHANGED and so leads into
    // OnItemchanged.
    CTopObjectDisplay::SelectChild(display, selected);
    TObjectListHandlers::SelectRow(*this, GetListIndex(display), selected);
}

void CObjectReportControl::OnItemchanging(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::ItemChanging(*this, header, result);
}

void CObjectReportControl::OnItemchanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (change->uChanged & LVIF_STATE) {
        bool was = (change->uOldState & LVIS_SELECTED) != 0;
        bool selected = (change->uNewState & LVIS_SELECTED) != 0;
        // Only a real change of selection looks up a display. Going from LVIS_FOCUSED to
        // LVIS_FOCUSED with LVIS_SELECTED gives was false and selected true, so the display is
        // set; losing only the focus gives two equal values and is ignored.
        CObjectDisplay* display = was != selected ? FindDisplayFromHandle(change->iItem) : nullptr;
        if (display) {
            display->SetSelected(selected);
            // The display is updated before the broadcast, so listeners find the new state in it.
            // The pointer refers to a local variable, so a listener has to copy the value and not
            // keep the address.
            Broadcast(kObjectDisplaySelected, display, &selected);
        }
    }
    // Runs for each change, since a check box can alter without the selection doing so.
    TObjectListHandlers::CheckAfterChange(*this, change);
}

void CObjectReportControl::OnDblclk(NMHDR*, LRESULT* result) { *result = 0; }

void CObjectReportControl::OnEndlabeledit(NMHDR* header, LRESULT* result) {
    TObjectListHandlers::EndLabelEdit(*this, header, result, [this](int row) { return GetListDisplay(row); });
}

LONG_PTR CObjectReportControl::OnToolHitTest(CPoint point, TOOLINFOA* info) const {
    return UObjectListUtils::ToolHitTest(*this, point, info);
}

// Tool ids carry the row in their high word, beyond the range a message map
// entry can name, so tooltip requests are picked out here.
BOOL CObjectReportControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Other notifications, and tooltip requests that are not answered, take the base class's
    // route.
    if (TObjectListHandlers::IsTooltipRequest(lParam) &&
        OnToolTipText(reinterpret_cast<NMHDR*>(lParam), result))
        return TRUE;
    return CReportCtrl::OnNotify(wParam, lParam, result);
}

BOOL CObjectReportControl::OnToolTipText(NMHDR* header, LRESULT* result) {
    // mTooltip belongs to the control and not to this call, so its contents remain after the
    // handler returns.
    return TObjectListHandlers::ToolTipText(*this, header, result, mTooltip);
}
