/*
 * Ties a report-style list control to the object display framework, with the item data of a row
 * leading back to its display. What a row shows is left to virtual hooks that take the persistent
 * object, so a derived list changes text, image, check mark and headers there and leaves the row
 * handling alone. Work that starts from a row number or a point goes to the helpers in
 * UObjectListUtils.
 */
#pragma once

#include "objectcontrols/CObjectControlDisplay.h"
#include "objectcontrols/UObjectListUtils.h"

#include "mfcutils/dialogs/CReportCtrl.h"

// The report flavour of the object list: one item per child display, the
// display as item data, on the application's report control.
class CObjectReportControl : public CReportCtrl, public CTopObjectDisplay {
public:
    CObjectReportControl();
    ~CObjectReportControl() override;

    virtual void CreateListHeaders() {}
    // The default names no resource; width and height are references so that an override can give
    // the image size together with the id.
    virtual UINT GetImageListResource(int& /*width*/, int& /*height*/) { return 0; }
    // Without an override the text is "Error", whatever object or column is asked for.
    virtual CString GetObjectText(CPersistObject* /*object*/, int /*column*/, bool /*forTooltip*/) {
        return "Error";
    }
    virtual LONG GetObjectImage(CPersistObject* /*object*/) { return 0; }
    virtual bool GetObjectChecked(CPersistObject* /*object*/) { return false; }
    virtual bool CheckObject(CPersistObject* /*object*/, bool /*checked*/) { return false; }

    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                            int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* display) override;
    void DisplayChanged(CObjectDisplay* display) override;
    void Refresh() override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* display) override;
    void SelectChild(CObjectDisplay* display, bool selected) override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LONG_PTR OnToolHitTest(CPoint point, TOOLINFOA* info) const override;

    void SetupImageList();
    bool IsItemChecked(int row) const { return UObjectListUtils::IsItemChecked(*this, row); }
    void CheckItem(int row, bool checked) { UObjectListUtils::CheckItem(*this, row, checked); }
    void RemoveListHeaders();
    bool GetCellRect(CPoint& point, CRect& rect, int& row, int& column) const {
        return UObjectListUtils::GetCellRect(*this, point, rect, row, column);
    }
    int GetListIndex(CObjectDisplay* display) const;
    // The cast back is unchecked, so the item data must hold the address of the CObjectDisplay
    // base; the address of another base of the same object would be misread.
    CObjectDisplay* GetListDisplay(int row) const {
        return reinterpret_cast<CObjectDisplay*>(GetItemData(row));
    }
    // Points into the control itself, so a caller who needs the text beyond the control's life
    // must copy it.
    const char* GetTooltipBuffer() const { return mTooltip; }

    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);

protected:
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnItemchanging(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeledit(NMHDR* header, LRESULT* result);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnToolTipText(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CImageList mImages;
    char mTooltip[UObjectListUtils::kTooltipBufferSize];
};
