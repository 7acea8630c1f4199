/*
 * Gives list controls stateless helpers over a CListCtrl: check-box state images, an image list,
 * column removal, cell hit tests and bounded text copies. For tooltips, ToolHitTest finds the cell
 * with GetCellRect and packs it with ToolId; when the text is asked for, FillTooltip copies it
 * into the caller's buffer. That buffer must hold kTooltipBufferSize bytes and outlive the
 * request, because the tooltip gets only a pointer to it.
 */
#include "objectcontrols/UObjectListUtils.h"

#include "basicutils/framework/UStringBuffer.h"
#include "platform/mfc/AfxResource.h"

#include <cstring>

namespace UObjectListUtils {

bool IsItemChecked(const CListCtrl& list, int row) {
    return IsCheckedState(list.GetItemState(row, LVIS_STATEIMAGEMASK));
}

void CheckItem(CListCtrl& list, int row, bool checked) {
    // A box already in the wanted state is left alone, so it raises no further change
    // notification.
    if (IsItemChecked(list, row) == checked)
        return;
    // Carries over the two state bits outside kCheckedBits, which the full mask below would
    // otherwise clear.
    UINT state = list.GetItemState(row, LVIS_STATEIMAGEMASK) & 0xC000;
    state |= checked ? kChecked : kUnchecked;
    list.SetItemState(row, state, LVIS_STATEIMAGEMASK);
}

bool BuildImageList(CImageList& images, UINT resource, int width, int height) {
    if (!resource)
        return false;
    images.Create(width, height, ILC_COLORDDB, 0, 1);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(resource)) {
        images.Add(&bitmap, RGB(0, 0, 0));
        bitmap.DeleteObject();
    }
    // True even when the bitmap did not load: the list then exists without images.
    return true;
}

void RemoveHeaders(CListCtrl& list) {
    CHeaderCtrl* header = list.GetHeaderCtrl();
    // The remaining columns move down after each deletion, so index 0 is the next one; a failed
    // deletion must end the loop, or it would never finish.
    while (header && header->GetItemCount() > 0)
        if (!list.DeleteColumn(0))
            break;
}

bool GetCellRect(const CListCtrl& list, const CPoint& point, CRect& rect, int& row, int& column) {
    column = 0;
    row = list.HitTest(point);
    if (row != -1) {
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        return true;
    }
    CRect label;
    if (!list.GetItemRect(0, &label, LVIR_LABEL))
        return false;
    // Within the first column's label, where every row answers the hit test.
    row = list.HitTest(CPoint((label.left + label.right) / 2, point.y));
    if (row == -1)
        return false;
    list.GetItemRect(row, &rect, LVIR_BOUNDS);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    int count = header ? header->GetItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        CRect item;
        // Both edges count, so a point on a shared border goes to the column met first.
        if (header->GetItemRect(i, &item) && point.x >= item.left && point.x <= item.right) {
            column = i;
            rect.left = item.left;
            rect.right = item.right;
            break;
        }
    }
    return true;
}

LONG_PTR ToolHitTest(const CListCtrl& list, CPoint point, TOOLINFOA* info) {
    CRect rect;
    int row = -1;
    int column = 0;
    if (!GetCellRect(list, point, rect, row, column))
        return -1;
    LONG_PTR id = ToolId(row, column);
    if (info) {
        info->hwnd = list.GetSafeHwnd();
        info->uId = static_cast<UINT_PTR>(id);
        info->rect = rect;
        info->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return id;
}

void FillTooltip(NMHDR* header, const char* text, char* buffer) {
    lstrcpynA(buffer, text ? text : "", kTooltipBufferSize);
    if (header->code == TTN_NEEDTEXTW) {
        // The wide text shares the buffer: half as many characters fit.
        NMTTDISPINFOW* wide = reinterpret_cast<NMTTDISPINFOW*>(header);
        WCHAR sWide[kTooltipBufferSize / 2];
        char cut[kTooltipBufferSize / 2];
        // The 260 bytes hold 259 characters and the terminator, which widen to the buffer's full
        // 520 bytes.
        lstrcpynA(cut, buffer, sizeof cut);
        UStringBuffer::ToWide(cut, sWide);
        std::memcpy(buffer, sWide, sizeof sWide);
        wide->lpszText = reinterpret_cast<WCHAR*>(buffer);
        wide->hinst = nullptr;
    } else {
        NMTTDISPINFOA* narrow = reinterpret_cast<NMTTDISPINFOA*>(header);
        narrow->lpszText = buffer;
        narrow->hinst = nullptr;
    }
}

void FillText(LVITEMA& item, const char* text) {
    if (item.pszText && item.cchTextMax > 0)
        lstrcpynA(item.pszText, text ? text : "", item.cchTextMax);
}

} // namespace UObjectListUtils
