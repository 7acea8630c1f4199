#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxwin.h>

class CDirectShowGraph;
class CPath;
class CFilePath;
class CDirectoryPath;
class CPointerList;

// The window a graph shows its video in. It receives the graph's events,
// keeps the video sized to itself, paints its text while no graph is bound,
// and broadcasts mouse, key and dropped-file events.
class CDirectShowWindow : public CWnd, public CBroadcaster {
public:
    // Broadcast messages (p, q).
    enum : LONG {
        kFileDropped = 21773488,   // const char* path, bool* accepted (false; a listener sets it)
        kDoubleClicked = 21773489, // the window, null
        kClicked = 21773490,       // the window, null
        kKeyDown = 21773491,       // SKeyMessage*, null
        kKeyUp = 21773492          // SKeyMessage*, null
    };
    enum : COLORREF { kBackgroundColor = 0x404040, kTextColor = 0xFFFFFF };
    // Centred at the bottom on one line, unclipped, no prefix processing.
    enum : UINT { kTextFormat = DT_SINGLELINE | DT_BOTTOM | DT_CENTER | DT_NOCLIP | DT_NOPREFIX };

    struct SKeyMessage {
        UINT key;
        UINT repeatCount;
        UINT flags;
    };

    CDirectShowWindow();
    // A copy is a new window object with the other's text and no graph.
    CDirectShowWindow(const CDirectShowWindow& other);
    CDirectShowWindow& operator=(const CDirectShowWindow& other);
    ~CDirectShowWindow() override;

    void SetDrawText(const char* text);
    const CString& GetDrawText() const { return mDrawText; }
    void SetGraph(CDirectShowGraph* graph);
    CDirectShowGraph* GetGraph() const { return mGraph; }

    // Offers a path to the listeners; a folder offers its entries until one
    // is accepted. The list is not used.
    bool ImportPath(CPath* path, CPointerList* list);
    bool ImportPath(CDirectoryPath* path, CPointerList* list);
    bool ImportPath(CFilePath* path, CPointerList* list);

protected:
    afx_msg LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void ResizeGraph();

    CString mDrawText;
    CDirectShowGraph* mGraph;
};
