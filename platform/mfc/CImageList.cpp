/*
 * Ties common-controls image lists to C++ objects and to a map from handle to object. The Create
 * overloads end in Attach, which stores the handle and registers the object; Detach undoes both,
 * and DeleteImageList destroys the list after detaching it. The drawing and editing calls pass the
 * stored handle on to the ImageList functions, so a list has to be created or attached first.
 */
#include "platform/mfc/CImageList.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// Names the object type, the handle type and the member holding the handle in one place, so that
// lookup, Attach, Detach and the clearing of temporaries all work on the same map.
CHandleMap* ImageListMap() {
    return AfxTemporaryObjects<CImageList, HIMAGELIST, &CImageList::m_hImageList>::Map(
        &AFX_THREAD_STATE::m_pmapHIMAGELIST);
}

} // namespace

HIMAGELIST CImageList::GetSafeHandle() const { return this ? m_hImageList : nullptr; }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    return static_cast<CImageList*>(ImageListMap()->FromHandle(hImageList));
}

void CImageList::DeleteTempMap() { ImageListMap()->DeleteTemp(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    // A null handle is refused, which turns a failed creation into FALSE in the Create overloads.
    // An object that already has a list is refused too, so call DeleteImageList before creating
    // another.
    if (!hImageList || m_hImageList)
        return FALSE;
    m_hImageList = hImageList;
    ImageListMap()->SetPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    // The entry is removed while the handle is still known. From here on the caller has to destroy
    // the list.
    ImageListMap()->RemovePermanent(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    // Detach runs before the destruction, so the map does not keep an entry for a dead handle
    // whose value may be reused.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
    HINSTANCE module = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    // The height comes from the bitmap and the image count from its width: 64 pixels with cx 16
    // make 4 images. LR_CREATEDIBSECTION keeps the bitmap's own colours instead of converting them
    // to the display's.
    return Attach(
        ImageList_LoadImageA(module, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    // The pixels are copied, so the caller still owns both bitmaps. The result is the index of the
    // first new image, or -1.
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    // Pixels of crMask become transparent, and are turned black in the caller's bitmap as well, so
    // do not reuse that bitmap expecting its old colours.
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Replace(m_hImageList, nImage, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                             static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
