/*
 * Checks how objects are dragged through OLE: a drop target that asks its window which object lies
 * under the cursor, and a drag source that offers an object's address. Both sides share one
 * registered clipboard format and one memory block layout, so what the source hands out is read
 * back with the target's reader. The OLE methods are called directly, without a drag loop.
 */
#include "platform/gtest/WineGTest.h"

#include "objectcontrols/CPersistObjectDragSource.h"

namespace {

// Answers the object-under-a-point question with one object and counts the questions.
class CObjectWindow : public CWnd {
public:
    CPersistObject* shown = nullptr;
    int asked = 0;
    CPoint lastPoint;
    LRESULT OnFindHitObject(WPARAM, LPARAM lParam) {
        SFindHitObject* record = reinterpret_cast<SFindHitObject*>(lParam);
        ++asked;
        // The point is kept so that a test can check which coordinates the target sent.
        lastPoint = CPoint(record->x, record->y);
        record->object = shown;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CObjectWindow, CWnd)
ON_MESSAGE(SFindHitObject::kMessage, OnFindHitObject)
END_MESSAGE_MAP()

TEST(PersistObjectDropTarget, FormatIsRegisteredOnce) {
    // The format exists before the test calls Initialize, and the second call must leave it
    // unchanged.
    EXPECT_TRUE(CPersistObjectDropTarget::sInitialized);
    EXPECT_NE(0u, CPersistObjectDropTarget::sPersistObjectFormat);
    UINT format = CPersistObjectDropTarget::sPersistObjectFormat;
    CPersistObjectDropTarget::Initialize();
    EXPECT_EQ(format, CPersistObjectDropTarget::sPersistObjectFormat);
    // Windows returns the same id whenever the same format name is registered again.
    EXPECT_EQ(format, ::RegisterClipboardFormatA("Persist Object"));
}

TEST(PersistObjectDropTarget, ObjectBlockCarriesTheAddress) {
    CPersistObject object;
    HGLOBAL block = CPersistObjectDropTarget::MakeObjectBlock(&object);
    ASSERT_NE(nullptr, block);
    // The block holds the pointer itself and not a copy of the object, so it has meaning only
    // inside this process and while the object lives.
    EXPECT_EQ(&object, CPersistObjectDropTarget::ReadObjectBlock(block));
    ::GlobalFree(block);
    // Two bytes cannot hold a pointer, so the reader must check the block's size before it reads.
    HGLOBAL tooSmall = ::GlobalAlloc(GMEM_FIXED, 2);
    EXPECT_EQ(nullptr, CPersistObjectDropTarget::ReadObjectBlock(tooSmall));
    ::GlobalFree(tooSmall);
    EXPECT_EQ(nullptr, CPersistObjectDropTarget::ReadObjectBlock(nullptr));
}

TEST(PersistObjectDropTarget, AsksForTheObjectShowsMoveAndRefusesTheDrop) {
    CObjectWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Target", WS_POPUP, CRect(100, 100, 300, 300),
                                nullptr, 0));
    CPersistObject object;
    window.shown = &object;
    CPersistObjectDropTarget target;
    ASSERT_TRUE(target.Register(&window));
    // A target that is already registered refuses a second registration.
    EXPECT_FALSE(target.Register(&window));

    POINTL screen = {150, 120};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.DragEnter(nullptr, 0, screen, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(1, window.asked);
    // The popup has no border, so its client area starts at 100, 100 and the screen point 150, 120
    // becomes 50, 20.
    EXPECT_EQ(CPoint(50, 20), window.lastPoint);

    // The effect is both input and output, so it is set again before the drop.
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.Drop(nullptr, 0, screen, &effect));
    // The call succeeds but reports no effect, which tells the source that nothing was
    // transferred.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(2, window.asked);

    // The registration belongs to the window handle, so it is revoked while the window still
    // exists.
    target.Revoke();
    window.DestroyWindow();
}

} // namespace

namespace {

TEST(PersistObjectDragSource, OffersTheObjectUnderItsFormatOnly) {
    CPersistObject object;
    CPersistObjectDragSource source(&object);
    FORMATETC format = {static_cast<CLIPFORMAT>(CPersistObjectDropTarget::sPersistObjectFormat), nullptr,
                        DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(S_OK, source.QueryGetData(&format));
    STGMEDIUM medium = {};
    ASSERT_EQ(S_OK, source.GetData(&format, &medium));
    EXPECT_EQ(&object, CPersistObjectDropTarget::ReadObjectBlock(medium.hGlobal));
    ::ReleaseStgMedium(&medium);

    FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(DV_E_FORMATETC, source.QueryGetData(&text));
    EXPECT_TRUE(FAILED(source.GetData(&text, &medium)));
    // The right format with the wrong medium gets its own error code, distinct from that of an
    // unknown format.
    FORMATETC file = format;
    file.tymed = TYMED_FILE;
    EXPECT_EQ(DV_E_TYMED, source.QueryGetData(&file));

    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(S_OK, source.EnumFormatEtc(DATADIR_GET, &formats));
    FORMATETC listed = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_OK, formats->Next(1, &listed, &fetched));
    EXPECT_EQ(format.cfFormat, listed.cfFormat);
    // The enumerator arrives with a reference that the caller has to release.
    formats->Release();
}

TEST(PersistObjectDragSource, DragEndsOnReleaseAndCancelsOnEscape) {
    CPersistObject object;
    CPersistObjectDragSource source(&object);
    struct SCase {
        BOOL escape;
        DWORD keys;
        HRESULT result;
    };
    // A held button continues the drag and a released one drops; Escape cancels even while the
    // button is held.
    for (const SCase& c : {SCase{FALSE, MK_LBUTTON, S_OK}, SCase{FALSE, 0, DRAGDROP_S_DROP},
                           SCase{TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL}})
        EXPECT_EQ(c.result, source.QueryContinueDrag(c.escape, c.keys)) << c.keys;
}

} // namespace
