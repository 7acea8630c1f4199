#pragma once

#include <afxcmn.h>

class CImageList;
class CObjectDisplay;

// What the list controls of this library share: check-box state images,
// the image list, cell hit tests and tooltip texts.
namespace UObjectListUtils {

enum : UINT { kCheckedBits = 0x3000, kChecked = 0x2000, kUnchecked = 0x1000, kTooltipBufferSize = 520 };

// A requested border becomes the sunken client edge.
inline void UseClientEdge(CREATESTRUCTA& cs) {
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
}

inline bool IsCheckedState(UINT state) { return (state & kCheckedBits) == kChecked; }
bool IsItemChecked(const CListCtrl& list, int row);
void CheckItem(CListCtrl& list, int row, bool checked);
// Builds the list from the bitmap resource; false when the id is 0.
bool BuildImageList(CImageList& images, UINT resource, int width, int height);
void RemoveHeaders(CListCtrl& list);
bool GetCellRect(const CListCtrl& list, const CPoint& point, CRect& rect, int& row, int& column);
inline LONG_PTR ToolId(int row, int column) { return (static_cast<LONG_PTR>(row + 1) << 16) | (column + 1); }
// Fills the hit-test answer of a tooltip; -1 away from any row.
LONG_PTR ToolHitTest(const CListCtrl& list, CPoint point, TOOLINFOA* info);
// Copies the text into the buffer (cut to its size) and points the tooltip at it.
void FillTooltip(NMHDR* header, const char* text, char* buffer);
// Copies the text into a list-view display-info request, cut to its buffer.
void FillText(LVITEMA& item, const char* text);

} // namespace UObjectListUtils
