#include "platform/gtest/WineGTest.h"

#include "objectcontrols/CPersistObjectDropTarget.h"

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
    EXPECT_TRUE(CPersistObjectDropTarget::sInitialized);
    EXPECT_NE(0u, CPersistObjectDropTarget::sPersistObjectFormat);
    UINT format = CPersistObjectDropTarget::sPersistObjectFormat;
    CPersistObjectDropTarget::Initialize();
    EXPECT_EQ(format, CPersistObjectDropTarget::sPersistObjectFormat);
    EXPECT_EQ(format, ::RegisterClipboardFormatA("Persist Object"));
}

TEST(PersistObjectDropTarget, ObjectBlockCarriesTheAddress) {
    CPersistObject object;
    HGLOBAL block = CPersistObjectDropTarget::MakeObjectBlock(&object);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(&object, CPersistObjectDropTarget::ReadObjectBlock(block));
    ::GlobalFree(block);
    HGLOBAL tooSmall = ::GlobalAlloc(GMEM_FIXED, 2);
    EXPECT_EQ(nullptr, CPersistObjectDropTarget::ReadObjectBlock(tooSmall));
    ::GlobalFree(tooSmall);
    EXPECT_EQ(nullptr, CPersistObjectDropTarget::ReadObjectBlock(nullptr));
}

TEST(PersistObjectDropTarget, AsksForTheObjectShowsMoveAndRefusesTheDrop) {
    CObjectWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Target", WS_POPUP, CRect(100, 100, 300, 300), nullptr,
                                0));
    CPersistObject object;
    window.shown = &object;
    CPersistObjectDropTarget target;
    ASSERT_TRUE(target.Register(&window));
    EXPECT_FALSE(target.Register(&window));

    POINTL screen = {150, 120};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.DragEnter(nullptr, 0, screen, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(1, window.asked);
    EXPECT_EQ(CPoint(50, 20), window.lastPoint);

    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.Drop(nullptr, 0, screen, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(2, window.asked);

    target.Revoke();
    window.DestroyWindow();
}

} // namespace
