/*
 * Declares an editor window that owns both its controls and the setting it edits with. CPane
 * supplies the window, while CRichTextEditor supplies the editing and receives the members by
 * reference, so both live exactly as long as the pane.
 */
#pragma once

#include "mfcutils/dialogs/CBitmapCheckBox.h"
#include "mfcutils/dialogs/CFontCombo.h"
#include "mfcutils/dialogs/CFontSizeCombo.h"
#include "mfcutils/dialogs/CStyledEdit.h"
#include "mfcutils/dialogs/CTextSetting.h"
#include "mfcutils/panels/CPane.h"
#include "mfcutils/panels/CRichTextEditor.h"
#include "mfcutils/panels/PanelsResource.h"

// The rich-text editor with its formatting bar as a plain child window that
// creates its own controls.
class CEditPane : public CPane, public CRichTextEditor {
public:
    enum : UINT {
        kFontListId = IDC_EDIT_PANE_FONT,
        kSizeListId = IDC_EDIT_PANE_SIZE,
        kTextId = IDC_EDIT_TEXT,
        // kBoldId and kRightId are the bounds of the message map's ranges, so the ids of all six
        // buttons must lie between them, and no other control's may.
        kBoldId = IDC_EDIT_BOLD,
        kItalicId = IDC_EDIT_ITALIC,
        kUnderlineId = IDC_EDIT_UNDERLINE,
        kLeftId = IDC_EDIT_LEFT,
        kCenterId = IDC_EDIT_CENTER,
        kRightId = IDC_EDIT_RIGHT
    };
    static constexpr COLORREF kBackground = RGB(251, 251, 223);

    CEditPane();
    ~CEditPane() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSelchangeFont();
    afx_msg void OnSelchangeSize();
    afx_msg void OnStyleButton(UINT id);
    afx_msg void OnUpdateButton(CCmdUI* pCmdUI);
    afx_msg void OnSelchangeText(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CFontCombo mFonts;
    CFontSizeCombo mSizes;
    CBitmapCheckBox mBold;
    CBitmapCheckBox mItalic;
    CBitmapCheckBox mUnderline;
    CBitmapCheckBox mLeft;
    // Declared before mCenter, but the button index follows the constructor's list, where centre
    // comes before right.
    CBitmapCheckBox mRight;
    CBitmapCheckBox mCenter;
    CStyledEdit mText;
    CTextSetting mSetting;
};
