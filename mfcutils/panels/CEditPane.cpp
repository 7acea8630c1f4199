/*
 * Builds a text editor with font, size, style and alignment controls inside a plain window.
 * OnCreate makes the controls and then starts the editing logic of CRichTextEditor, which works on
 * these same controls. After that the message handlers just pass selections, clicks and caret
 * moves on to that base. OnDestroy calls SetDefault while the controls still have windows.
 */
#include "mfcutils/panels/CEditPane.h"

#include "mfcutils/app/UDrawingUtils.h"
#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CEditPane, CPane)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_CBN_SELCHANGE(CEditPane::kFontListId, OnSelchangeFont)
ON_CBN_SELCHANGE(CEditPane::kSizeListId, OnSelchangeSize)
ON_CONTROL_RANGE(BN_CLICKED, CEditPane::kBoldId, CEditPane::kRightId, OnStyleButton)
ON_UPDATE_COMMAND_UI_RANGE(CEditPane::kBoldId, CEditPane::kRightId, OnUpdateButton)
ON_NOTIFY(EN_SELCHANGE, CEditPane::kTextId, OnSelchangeText)
END_MESSAGE_MAP()

namespace {

// Buttons 23 x 22 along the top: bold, italic, underline, then a gap and
// the three alignments.
const int kButtonX[CRichTextEditor::kButtonCount] = {230, 253, 276, 310, 333, 356};
// In the same order as the button list given to the CRichTextEditor constructor, since one index
// picks the button, its position and its id. Underline ends at 276 + 23 = 299, which leaves a gap
// of 11 before the alignments at 310.
const UINT kButtonIds[CRichTextEditor::kButtonCount] = {IDC_EDIT_BOLD, IDC_EDIT_ITALIC, IDC_EDIT_UNDERLINE,
                                                        IDC_EDIT_LEFT, IDC_EDIT_CENTER, IDC_EDIT_RIGHT};
const int kButtonWidth = 23;
const int kButtonHeight = 22;

} // namespace

// The bases are constructed before the members, so CRichTextEditor can take the addresses here but
// must not use the controls yet.
CEditPane::CEditPane()
    : CRichTextEditor(mText, mFonts, mSizes, mSetting,
                      {&mBold, &mItalic, &mUnderline, &mLeft, &mCenter, &mRight}) {}

CEditPane::~CEditPane() {}

int CEditPane::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CPane::OnCreate(lpCreateStruct) == -1)
        return -1;
    CFont* font = UDrawingUtils::GetFont();
    // The height of 120 includes the dropped list, not just the closed box.
    mFonts.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 160, 120), this,
                  kFontListId);
    mSizes.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(170, 0, 220, 120), this,
                  kSizeListId);
    mFonts.SetFont(font);
    mSizes.SetFont(font);
    for (int i = 0; i < kButtonCount; ++i)
        GetButton(static_cast<EButton>(i))
            ->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                     CRect(kButtonX[i], 0, kButtonX[i] + kButtonWidth, kButtonHeight), this, kButtonIds[i]);
    ApplyButtonBitmaps(false);
    mText.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL |
                     ES_WANTRETURN,
                 CRect(8, 40, 400, 100), this, kTextId);
    mText.SetBackgroundColor(FALSE, kBackground);
    mText.SetFocus();
    StartEditing();
    return 0;
}

void CEditPane::OnDestroy() {
    SetDefault();
    // Asks for the first child anew each round, because the previous one has just been destroyed.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = GetWindow(GW_CHILD))
        child->DestroyWindow();
    CPane::OnDestroy();
}

void CEditPane::OnSize(UINT nType, int cx, int cy) {
    CPane::OnSize(nType, cx, cy);
    // Leaves 4 pixels at the sides and bottom and 32 above for the bar: a 400 x 200 client gives a
    // text area of 392 x 164.
    if (mText.GetSafeHwnd())
        mText.MoveWindow(4, 32, cx - 8, cy - 36);
}

void CEditPane::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // DrawFocusRect inverts pixels, so the fill must come first; otherwise a repaint over the old
    // frame would erase it.
    dc.FillSolidRect(&client, kBackground);
    if (!mText.GetSafeHwnd())
        return;
    CRect text;
    mText.GetWindowRect(&text);
    ScreenToClient(&text);
    text.InflateRect(2, 2);
    dc.DrawFocusRect(&text);
}

void CEditPane::OnSelchangeFont() { ApplyFont(); }

void CEditPane::OnSelchangeSize() { ApplySize(); }

void CEditPane::OnStyleButton(UINT id) { ToggleButton(id); }

void CEditPane::OnUpdateButton(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CEditPane::OnSelchangeText(NMHDR*, LRESULT* pResult) {
    UpdateControls();
    if (pResult)
        *pResult = 0;
}
