#pragma once

#include "mfcutils/app/CWindowLocator.h"
#include "mfcutils/dialogs/CBitmapCheckBox.h"
#include "mfcutils/dialogs/CFontCombo.h"
#include "mfcutils/dialogs/CFontSizeCombo.h"
#include "mfcutils/dialogs/CStyledEdit.h"
#include "mfcutils/dialogs/CTextSetting.h"
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/CRichTextEditor.h"
#include "mfcutils/panels/PanelsResource.h"

// A rich-text editor with a formatting bar, laid out in a panel template.
// The program makes the rich-edit library available before showing it.
class CEditPanel : public CPanel, public CRichTextEditor {
public:
    enum : UINT {
        kTemplateId = IDD_EDIT_PANEL,
        kFontListId = IDC_EDIT_FONT,
        kSizeListId = IDC_EDIT_SIZE,
        kTextId = IDC_EDIT_TEXT,
        kBoldId = IDC_EDIT_BOLD,
        kItalicId = IDC_EDIT_ITALIC,
        kUnderlineId = IDC_EDIT_UNDERLINE,
        kLeftId = IDC_EDIT_LEFT,
        kCenterId = IDC_EDIT_CENTER,
        kRightId = IDC_EDIT_RIGHT
    };

    explicit CEditPanel(CWnd* parent);
    ~CEditPanel() override;

    void Select(ULONG start, ULONG length);
    CString GetText();
    // The selected text, or the text from the caret on when nothing is selected.
    CString GetTextFromCursor(LONG& position);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSelchangeFont();
    afx_msg void OnSelchangeSize();
    afx_msg void OnStyleButton(UINT id);
    afx_msg void OnSelchangeText(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CWindowLocator mTextLocator;
    CTextSetting mSetting;
    CStyledEdit mText;
    CBitmapCheckBox mRight;
    CBitmapCheckBox mCenter;
    CBitmapCheckBox mLeft;
    CBitmapCheckBox mUnderline;
    CBitmapCheckBox mItalic;
    CBitmapCheckBox mBold;
    CFontSizeCombo mSizes;
    CFontCombo mFonts;
};
