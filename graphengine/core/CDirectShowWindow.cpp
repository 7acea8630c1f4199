/*
 * Links a window to one graph in both directions and turns window messages into broadcasts.
 * SetGraph gives the graph the window handle and this object; the graph's events come back as a
 * window message that OnGraphNotify hands to HandleEvent, and size or move messages make the graph
 * resize. Dropped paths go through the ImportPath overloads until a listener accepts a file. Mouse
 * and key handlers broadcast first and then call the CWnd handler.
 */
#include "graphengine/core/CDirectShowWindow.h"

#include "graphengine/core/CDirectShowGraph.h"
#include "mfcutils/app/UDrawingUtils.h"
#include "mfcutils/panels/StCursors.h"
#include "mfcutils/persist/CDropFileList.h"
#include "mfcutils/persist/CPath.h"

BEGIN_MESSAGE_MAP(CDirectShowWindow, CWnd)
ON_MESSAGE(CDirectShowGraph::kNotifyMessage, OnGraphNotify)
ON_WM_PAINT()
ON_WM_DROPFILES()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYUP()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CDirectShowWindow::CDirectShowWindow() : mGraph(nullptr) {}

CDirectShowWindow::CDirectShowWindow(const CDirectShowWindow& other)
    : CWnd(), CBroadcaster(other), mDrawText(other.mDrawText), mGraph(nullptr) {}

CDirectShowWindow& CDirectShowWindow::operator=(const CDirectShowWindow& other) {
    if (this != &other)
        mDrawText = other.mDrawText;
    return *this;
}

CDirectShowWindow::~CDirectShowWindow() {
    // Unbound first, while the handle the graph was given still names a live window.
    SetGraph(nullptr);
    if (m_hWnd)
        DestroyWindow();
}

void CDirectShowWindow::SetDrawText(const char* text) {
    mDrawText = text ? text : "";
    if (m_hWnd)
        Invalidate();
}

void CDirectShowWindow::SetGraph(CDirectShowGraph* graph) {
    if (graph == mGraph)
        return;
    CDirectShowGraph* old = mGraph;
    // mGraph takes the new value before either graph is called, so a nested SetGraph with that
    // value returns at once.
    mGraph = graph;
    if (old) {
        old->SetDisplayWindow(nullptr);
        old->SetNotifyWindow(nullptr);
        // Unbound from this side: the graph must forget the window as well.
        if (old->GetVideoWindow() == this)
            old->SetVideoWindow(nullptr);
    }
    if (graph) {
        // The handle is read at this moment, so create the window before binding; earlier it would
        // be null.
        graph->SetDisplayWindow(m_hWnd);
        graph->SetNotifyWindow(m_hWnd);
        graph->SetVideoWindow(this);
    }
    // The text shows only while no graph is bound.
    if (m_hWnd)
        Invalidate();
}

bool CDirectShowWindow::ImportPath(CPath* path, CPointerList* list) {
    if (!path)
        return false;
    if (path->IsDir())
        return ImportPath(static_cast<CDirectoryPath*>(path), list);
    return ImportPath(static_cast<CFilePath*>(path), list);
}

bool CDirectShowWindow::ImportPath(CDirectoryPath* path, CPointerList* list) {
    if (!path)
        return false;
    // Entries are taken in order and subfolders are entered on the way, since each entry goes back
    // through the CPath overload.
    for (int i = 0; i < path->GetPathCount(); ++i)
        if (ImportPath(path->GetPath(i), list))
            return true;
    return false;
}

bool CDirectShowWindow::ImportPath(CFilePath* path, CPointerList*) {
    if (!path)
        return false;
    bool accepted = false;
    // The answer is read straight after the broadcast, so a listener must write accepted before it
    // returns.
    Broadcast(kFileDropped, const_cast<char*>(static_cast<const char*>(path->GetFilePath())), &accepted);
    return accepted;
}

LRESULT CDirectShowWindow::OnGraphNotify(WPARAM wParam, LPARAM lParam) {
    // A notification already in the queue can arrive after the graph was unbound.
    if (mGraph)
        mGraph->HandleEvent(wParam, lParam);
    return 0;
}

void CDirectShowWindow::OnPaint() {
    // Constructed even when no text follows: CPaintDC validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    UDrawingUtils::FillRect(&dc, &client, kBackgroundColor);
    if (mDrawText.IsEmpty() || mGraph)
        return;
    CFont* previous = dc.SelectObject(UDrawingUtils::GetFont());
    dc.SetTextColor(kTextColor);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(mDrawText, &client, kTextFormat);
    dc.SelectObject(previous);
}

void CDirectShowWindow::OnDropFiles(HDROP drop) {
    {
        StWaitCursor wait;
        CDropFileList files(drop);
        // The first accepted path ends the loop: with three files and the second accepted, the
        // third is not offered.
        for (int i = 0; i < files.GetPathCount(); ++i)
            if (ImportPath(files.GetPath(i), nullptr))
                break;
    }
    CWnd::OnDropFiles(drop);
}

void CDirectShowWindow::ResizeGraph() {
    if (mGraph)
        mGraph->Resize();
}

void CDirectShowWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    ResizeGraph();
}

void CDirectShowWindow::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    ResizeGraph();
}

void CDirectShowWindow::OnLButtonUp(UINT flags, CPoint point) {
    Broadcast(kClicked, this, nullptr);
    CWnd::OnLButtonUp(flags, point);
}

void CDirectShowWindow::OnLButtonDblClk(UINT flags, CPoint point) {
    Broadcast(kDoubleClicked, this, nullptr);
    CWnd::OnLButtonDblClk(flags, point);
}

void CDirectShowWindow::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    // Lives on the stack, so a listener must copy what it wants to keep.
    SKeyMessage message = {key, repeatCount, flags};
    Broadcast(kKeyDown, &message, nullptr);
    CWnd::OnKeyDown(key, repeatCount, flags);
}

void CDirectShowWindow::OnKeyUp(UINT key, UINT repeatCount, UINT flags) {
    SKeyMessage message = {key, repeatCount, flags};
    Broadcast(kKeyUp, &message, nullptr);
    CWnd::OnKeyUp(key, repeatCount, flags);
}
