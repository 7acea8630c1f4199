#pragma once

#include "objectcontrols/CObjectNode.h"

#include <afxwin.h>

// A window that is the top display of a tree of nodes: it draws them scaled
// from model units to pixels and lets the first node that accepts a press
// drag itself. Subclasses set the scale and the origin.
class CObjectNodeWindow : public CWnd, public CTopObjectDisplay {
public:
    CObjectNodeWindow();
    ~CObjectNodeWindow() override;

    virtual void Draw(CDC* dc);
    virtual void DrawBackground(CDC* /*dc*/) {}
    virtual void DrawDisplays(CDC* dc);
    virtual void DrawDisplay(CDC* dc, CObjectDisplay* display, double xScale, double yScale, int xOrigin,
                             int yOrigin);
    virtual double GetXScale() { return mXScale; }
    virtual double GetYScale() { return mYScale; }
    virtual int GetXOrigin() { return mXOrigin; }
    virtual int GetYOrigin() { return mYOrigin; }
    // The first child node, in child order, that starts a drag at the point.
    virtual CObjectNode* DragDisplay(CPoint& point, double xScale, double yScale, int xOrigin, int yOrigin);
    virtual bool StartDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                               int yOrigin);
    virtual bool StopDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                              int yOrigin);
    virtual bool ProcessDragging(CObjectNode* node, CPoint& point, double xScale, double yScale, int xOrigin,
                                 int yOrigin);

    // A child's handle is the child display itself.
    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                            int index) override;
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* display) override;
    void DisposeChildDisplayHandle(CObjectDisplay* /*display*/) override {}
    CObjectDisplay* CreateChild(CPersistObject* object, int index) override;
    void RemoveChildDisplay(CObjectDisplay* display) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    // Invalidates without erasing.
    void Redraw() override;

    CObjectNode* GetDraggedNode() const { return mDraggedNode; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    double mXScale;
    double mYScale;
    int mXOrigin;
    int mYOrigin;

private:
    CObjectNode* mDraggedNode;
    CDragIndicator* mIndicator;
};
