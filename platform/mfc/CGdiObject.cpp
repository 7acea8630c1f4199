/*
 * Wraps GDI handles in objects that own them and keeps a map from handle back to object. The
 * creation functions here pass their new handle to Attach, which releases the old one and
 * registers the new. Detach undoes the registration and hands ownership to the caller, and
 * DeleteObject is built on it.
 */
#include "platform/mfc/CGdiObject.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

CHandleMap* GdiObjectMap() {
    return AfxTemporaryObjects<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject>::Map(
        &AFX_THREAD_STATE::m_pmapHGDIOBJ);
}

} // namespace

HGDIOBJ CGdiObject::GetSafeHandle() const { return this ? m_hObject : nullptr; }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    // An unregistered handle gets a temporary object, which lasts until DeleteTempMap, so the
    // pointer should not be stored.
    return static_cast<CGdiObject*>(GdiObjectMap()->FromHandle(hObject));
}

void CGdiObject::DeleteTempMap() { GdiObjectMap()->DeleteTemp(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A failed creation arrives here as null. Returning before DeleteObject reports the failure
    // and keeps the object held so far.
    if (!hObject)
        return FALSE;
    DeleteObject();
    m_hObject = hObject;
    GdiObjectMap()->SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    GdiObjectMap()->RemovePermanent(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detaching first takes the handle out of the map before GDI can give the same value to a new
    // object.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->GetSafeHandle())));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    HDC hdc = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    // nPointSize is in tenths of a point, and an inch has 720 of those. At 96 dots per inch, 120
    // (12 points) gives 96 * 120 / 720 = 16 pixels.
    POINT pt = {0, MulDiv(GetDeviceCaps(hdc, LOGPIXELSY), nPointSize, 720)};
    DPtoLP(hdc, &pt, 1);
    POINT origin = {0, 0};
    DPtoLP(hdc, &origin, 1);
    // Subtracting the converted origin leaves a pure distance, whatever origin the DC uses. The
    // negative sign asks for character height instead of cell height.
    lf.lfHeight = -abs(pt.y - origin.y);
    if (!pDC)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmapA(module, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    // The bitmap takes its colour format from what the DC has selected. A fresh memory DC holds a
    // monochrome bitmap, so pass a window or screen DC to get colour.
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) { return Attach(::CreateHalftonePalette(pDC->GetSafeHdc())); }
