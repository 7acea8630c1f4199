/*
 * Draws a slice as a tube of three parts: a left end, a stretched middle and a right end, copied
 * from bitmaps held in static memory contexts. The first node constructed loads these and the last
 * one destroyed frees them; the count is a plain integer, so nodes should be made and destroyed on
 * one thread. DrawDuration picks the normal or the selected pair of bitmaps by comparing its slice
 * with sSelection, and asks the media file for the neighbours to choose the shape of each end.
 */
#include "encodingui/conversion/dialogs/CSliceDurationNode.h"

#include "encodingui/MediaDetailsResource.h"
#include "mediadata/CMediaFile2.h"

CSliceDuration2* CSliceDurationNode::sSelection = nullptr;
int CSliceDurationNode::sReferenceCount = 0;
CBitmap* CSliceDurationNode::sTube = nullptr;
CBitmap* CSliceDurationNode::sTubeCut = nullptr;
CBitmap* CSliceDurationNode::sTubeSelect = nullptr;
CBitmap* CSliceDurationNode::sTubeCutSelect = nullptr;
CDC* CSliceDurationNode::sTubeDC = nullptr;
CDC* CSliceDurationNode::sTubeCutDC = nullptr;
CDC* CSliceDurationNode::sTubeSelectDC = nullptr;
CDC* CSliceDurationNode::sTubeCutSelectDC = nullptr;
int CSliceDurationNode::sTubeWidth = 0;
int CSliceDurationNode::sTubeHeight = 0;
int CSliceDurationNode::sTubeCutWidth = 0;

namespace {

CBitmap* Load(UINT id) {
    CBitmap* bitmap = new CBitmap;
    // A bitmap without an image never leaves this function, so callers need to test only for null.
    if (!bitmap->LoadBitmap(id)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

// A memory context of the screen's kind holding the bitmap.
CDC* MakeContext(CBitmap* bitmap) {
    if (!bitmap)
        return nullptr;
    CDC* dc = new CDC;
    if (!dc->CreateCompatibleDC(nullptr)) {
        delete dc;
        return nullptr;
    }
    dc->SelectObject(bitmap);
    return dc;
}

void Free(CDC*& dc, CBitmap*& bitmap) {
    // GDI does not delete a bitmap that is still selected into a context, so the context goes
    // first. Either pointer may be null after an incomplete load, and both are reset so that a
    // later first node can load again.
    if (dc)
        dc->DeleteDC();
    delete dc;
    dc = nullptr;
    delete bitmap;
    bitmap = nullptr;
}

} // namespace

CSliceDurationNode::CSliceDurationNode(CObjectDisplay* parent) : CDurationNode(parent), mMediaFile(nullptr) {
    // The test sees the count before this node is added, so only the first node loads; the
    // destructor tests it after the decrement, so only the last one frees.
    if (sReferenceCount++ == 0)
        LoadBitmaps();
}

CSliceDurationNode::~CSliceDurationNode() {
    if (--sReferenceCount == 0)
        FreeBitmaps();
}

void CSliceDurationNode::LoadBitmaps() {
    // The first that fails stops the loading: a node then draws nothing.
    if (!(sTube = Load(IDB_SLICE_TUBE)) || !(sTubeCut = Load(IDB_SLICE_TUBE_CUT)) ||
        !(sTubeSelect = Load(IDB_SLICE_TUBE_SELECT)) || !(sTubeCutSelect = Load(IDB_SLICE_TUBE_CUT_SELECT)))
        return;
    BITMAP info;
    if (sTube->GetBitmap(&info)) {
        sTubeWidth = info.bmWidth;
        sTubeHeight = info.bmHeight;
    }
    if (sTubeCut->GetBitmap(&info))
        sTubeCutWidth = info.bmWidth;
    sTubeDC = MakeContext(sTube);
    sTubeCutDC = MakeContext(sTubeCut);
    sTubeSelectDC = MakeContext(sTubeSelect);
    sTubeCutSelectDC = MakeContext(sTubeCutSelect);
}

void CSliceDurationNode::FreeBitmaps() {
    Free(sTubeDC, sTube);
    Free(sTubeCutDC, sTubeCut);
    Free(sTubeSelectDC, sTubeSelect);
    Free(sTubeCutSelectDC, sTubeCutSelect);
    sTubeWidth = sTubeHeight = sTubeCutWidth = 0;
}

CSliceDuration2* CSliceDurationNode::GetSlice() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CSliceDuration2::kSliceDurationType))
        return nullptr;
    return static_cast<CSliceDuration2*>(object);
}

bool CSliceDurationNode::IsLinkedFromPrevious() const {
    CSliceDuration2* slice = GetSlice();
    if (!slice || !mMediaFile)
        return false;
    // A link is stored on the earlier of two slices, so the left end depends on the previous
    // slice's flag and not on this one's.
    CSliceDuration2* previous = mMediaFile->GetPrevious(slice);
    return previous && previous->GetLinkNext();
}

bool CSliceDurationNode::IsLinkedToNext() const {
    CSliceDuration2* slice = GetSlice();
    if (!slice || !mMediaFile)
        return false;
    // The flag alone is not enough: the last slice may carry it with nothing to join, and its end
    // then stays uncut.
    return slice->GetLinkNext() && mMediaFile->GetNext(slice);
}

void CSliceDurationNode::DrawDuration(CDC* dc, unsigned short startPixel, unsigned short endPixel,
                                      int xOrigin, int yOrigin) {
    CSliceDuration2* slice = GetSlice();
    // The test for a slice keeps a node without one from counting as selected while sSelection is
    // null too.
    bool selected = slice && slice == sSelection;
    CDC* tube = selected ? sTubeSelectDC : sTubeDC;
    CDC* cut = selected ? sTubeCutSelectDC : sTubeCutDC;
    // The tube must supply two ends, at least 8 pixels, and the cut bitmap at least 4. After a
    // failed load the contexts are null, so drawing stops here.
    if (!dc || !tube || !cut || sTubeWidth < 2 * kCapWidth || sTubeCutWidth < kCapWidth)
        return;
    int left = xOrigin + startPixel;
    int right = xOrigin + endPixel;
    if (IsLinkedFromPrevious())
        dc->BitBlt(left, yOrigin, kCapWidth, sTubeHeight, cut, 0, 0, SRCCOPY);
    else
        dc->BitBlt(left, yOrigin, kCapWidth, sTubeHeight, tube, 0, 0, SRCCOPY);
    // With origin 4 and pixels 10 to 50, left is 14, right is 54 and the middle takes 32 pixels
    // from 18 on. A slice 6 pixels wide gives -2: the middle is left out and the right end, drawn
    // last, covers part of the left one.
    int middle = right - left - 2 * kCapWidth;
    if (middle > 0) {
        dc->SetStretchBltMode(COLORONCOLOR);
        dc->StretchBlt(left + kCapWidth, yOrigin, middle, sTubeHeight, tube, kCapWidth, 0,
                       sTubeWidth - 2 * kCapWidth, sTubeHeight, SRCCOPY);
    }
    if (IsLinkedToNext())
        dc->BitBlt(right - kCapWidth, yOrigin, kCapWidth, sTubeHeight, cut, sTubeCutWidth - kCapWidth, 0,
                   SRCCOPY);
    else
        dc->BitBlt(right - kCapWidth, yOrigin, kCapWidth, sTubeHeight, tube, sTubeWidth - kCapWidth, 0,
                   SRCCOPY);
}

bool CSliceDurationNode::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The link flag changes the shape of the ends and not the times, so the display is refreshed
    // here and the message does not go on to the base class.
    if (code == CSliceDuration2::kSliceDurationLinkNextChanged) {
        DisplayChanged(this);
        return true;
    }
    return CDurationNode::Respond(code, sender, p1, p2);
}
