/*
 * Paints a tree of nodes and runs mouse drags of its direct children. A button press offers the
 * point to the children in turn, and the first one that returns an indicator becomes the dragged
 * node. Moves then go to that node until the button is released, when it finishes the drag and may
 * change the model. mDraggedNode and mIndicator carry the drag from one mouse message to the next,
 * and the window owns the indicator.
 */
#include "objectcontrols/CObjectNodeWindow.h"

#include "objectcontrols/CDragIndicator.h"

BEGIN_MESSAGE_MAP(CObjectNodeWindow, CWnd)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CObjectNodeWindow::CObjectNodeWindow()
    : mXScale(1.0), mYScale(1.0), mXOrigin(0), mYOrigin(0), mDraggedNode(nullptr), mIndicator(nullptr) {}

CObjectNodeWindow::~CObjectNodeWindow() {
    delete mIndicator;
    SetObject(nullptr);
}

void CObjectNodeWindow::Redraw() {
    // Nodes can come and go while there is no window, and then there is nothing to invalidate.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CObjectNodeWindow::OnPaint() {
    // Constructing CPaintDC validates the update region; without that Windows would go on sending
    // WM_PAINT.
    CPaintDC dc(this);
    Draw(&dc);
}

void CObjectNodeWindow::Draw(CDC* dc) {
    // The background goes first, or it would cover the nodes.
    DrawBackground(dc);
    DrawDisplays(dc);
}

void CObjectNodeWindow::DrawDisplays(CDC* dc) {
    double xScale = GetXScale();
    double yScale = GetYScale();
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        DrawDisplay(dc, GetChildDisplay(i), xScale, yScale, GetXOrigin(), GetYOrigin());
}

void CObjectNodeWindow::DrawDisplay(CDC* dc, CObjectDisplay* display, double xScale, double yScale,
                                    int xOrigin, int yOrigin) {
    if (CObjectNode* node = dynamic_cast<CObjectNode*>(display))
        node->Draw(dc, xScale, yScale, xOrigin, yOrigin);
}

TDisplayHandle CObjectNodeWindow::CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject*, int) {
    return reinterpret_cast<TDisplayHandle>(display);
}

TDisplayHandle CObjectNodeWindow::GetChildDisplayHandle(CObjectDisplay* display) {
    return reinterpret_cast<TDisplayHandle>(display);
}

CObjectDisplay* CObjectNodeWindow::CreateChild(CPersistObject* object, int index) {
    CObjectDisplay* child = CTopObjectDisplay::CreateChild(object, index);
    if (child)
        Redraw();
    return child;
}

void CObjectNodeWindow::RemoveChildDisplay(CObjectDisplay* display) {
    // A node that goes away mid-drag takes the drag with it.
    if (display && display == mDraggedNode) {
        // The drag is forgotten before the base class removes the node, so no later mouse message
        // is passed to it.
        mDraggedNode = nullptr;
        delete mIndicator;
        mIndicator = nullptr;
        // ReleaseCapture frees the mouse from whichever window of the thread holds it, so it is
        // called only when that is this window.
        if (GetSafeHwnd() && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    CTopObjectDisplay::RemoveChildDisplay(display);
    Redraw();
}

CObjectDisplay* CObjectNodeWindow::CreateChildDisplay(CPersistObject* object) {
    // A plain CObjectNode paints nothing and refuses drags, so a subclass overrides this to supply
    // nodes that do something.
    return object ? new CObjectNode(this) : nullptr;
}

CObjectNode* CObjectNodeWindow::DragDisplay(CPoint& point, double xScale, double yScale, int xOrigin,
                                            int yOrigin) {
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        // Only direct children are offered the point, not their descendants, and children that are
        // not nodes are passed over.
        CObjectNode* node = dynamic_cast<CObjectNode*>(GetChildDisplay(i));
        if (node && StartDragging(node, point, xScale, yScale, xOrigin, yOrigin))
            return node;
    }
    return nullptr;
}

bool CObjectNodeWindow::StartDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                      int xOrigin, int yOrigin) {
    if (!node)
        return false;
    CDragIndicator* indicator = node->StartDragging(point, xScale, yScale, xOrigin, yOrigin);
    if (!indicator)
        return false;
    // The old indicator is replaced only once the node has accepted the drag. From here on the
    // window owns the new one and has to delete it.
    delete mIndicator;
    mIndicator = indicator;
    return true;
}

bool CObjectNodeWindow::StopDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                     int xOrigin, int yOrigin) {
    if (!node)
        return false;
    // The node first ends the drag at the release point and then acts on the model with the same
    // indicator, which therefore has to live through both calls.
    node->StopDragging(mIndicator, point, xScale, yScale, xOrigin, yOrigin);
    node->DragAction(mIndicator, xScale, yScale, xOrigin, yOrigin);
    // If the action removed the node from the window, RemoveChildDisplay has already deleted the
    // indicator and set it to null, and deleting null does nothing.
    delete mIndicator;
    mIndicator = nullptr;
    return true;
}

bool CObjectNodeWindow::ProcessDragging(CObjectNode* node, CPoint& point, double xScale, double yScale,
                                        int xOrigin, int yOrigin) {
    if (!node)
        return false;
    node->ProcessDragging(mIndicator, point, xScale, yScale, xOrigin, yOrigin);
    return true;
}

void CObjectNodeWindow::OnLButtonDown(UINT flags, CPoint point) {
    double xScale = GetXScale();
    double yScale = GetYScale();
    int xOrigin = GetXOrigin();
    int yOrigin = GetYOrigin();
    // A press during a drag starts no second one.
    if (!mDraggedNode) {
        if (CObjectNode* node = DragDisplay(point, xScale, yScale, xOrigin, yOrigin)) {
            mDraggedNode = node;
            // With the capture, moves and the release still arrive when the pointer leaves the
            // window.
            SetCapture();
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CObjectNodeWindow::OnMouseMove(UINT flags, CPoint point) {
    if (mDraggedNode)
        ProcessDragging(mDraggedNode, point, GetXScale(), GetYScale(), GetXOrigin(), GetYOrigin());
    CWnd::OnMouseMove(flags, point);
}

void CObjectNodeWindow::OnLButtonUp(UINT flags, CPoint point) {
    if (mDraggedNode) {
        // mDraggedNode stays set until the node has finished, so that RemoveChildDisplay can
        // recognise it if the action removes it.
        CObjectNode* node = mDraggedNode;
        StopDragging(node, point, GetXScale(), GetYScale(), GetXOrigin(), GetYOrigin());
        mDraggedNode = nullptr;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

void CObjectNodeWindow::OnLButtonDblClk(UINT flags, CPoint point) { CWnd::OnLButtonDblClk(flags, point); }

void CObjectNodeWindow::OnDestroy() {
    // Takes the nodes down while the window still exists. The destructor does the same for a
    // window that was never created.
    SetObject(nullptr);
    CWnd::OnDestroy();
}
