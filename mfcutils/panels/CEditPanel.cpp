/*
 * Runs the rich-text editor on controls that come from a dialog template. OnInitDialog attaches
 * them, fills the font and size lists and starts editing; the handlers then forward control events
 * to CRichTextEditor. Callers can select a range and read the text, whole or from the caret on.
 */
#include "mfcutils/panels/CEditPanel.h"

#include "platform/mfc/AfxMessageMacros.h"

#include <vector>

BEGIN_MESSAGE_MAP(CEditPanel, CPanel)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_CBN_SELCHANGE(CEditPanel::kFontListId, OnSelchangeFont)
ON_CBN_SELCHANGE(CEditPanel::kSizeListId, OnSelchangeSize)
ON_CONTROL_RANGE(BN_CLICKED, CEditPanel::kBoldId, CEditPanel::kRightId, OnStyleButton)
ON_NOTIFY(EN_SELCHANGE, CEditPanel::kTextId, OnSelchangeText)
END_MESSAGE_MAP()

CEditPanel::CEditPanel(CWnd* parent)
    : CPanel(kTemplateId, parent),
      CRichTextEditor(mText, mFonts, mSizes, mSetting,
                      {&mBold, &mItalic, &mUnderline, &mLeft, &mCenter, &mRight}) {
    // The text area follows the panel's size on every side.
    mTextLocator.SetLeft(0);
    mTextLocator.SetRight(256);
    mTextLocator.SetTop(0);
    mTextLocator.SetBottom(256);
}

CEditPanel::~CEditPanel() {}

// DDX_Control subclasses each control the first time through and leaves it alone later, so the
// members have no windows before the first exchange.
void CEditPanel::DoDataExchange(CDataExchange* pDX) {
    CPanel::DoDataExchange(pDX);
    DDX_Control(pDX, kTextId, mText);
    DDX_Control(pDX, kRightId, mRight);
    DDX_Control(pDX, kCenterId, mCenter);
    DDX_Control(pDX, kLeftId, mLeft);
    DDX_Control(pDX, kUnderlineId, mUnderline);
    DDX_Control(pDX, kItalicId, mItalic);
    DDX_Control(pDX, kBoldId, mBold);
    DDX_Control(pDX, kSizeListId, mSizes);
    DDX_Control(pDX, kFontListId, mFonts);
}

BOOL CEditPanel::OnInitDialog() {
    CPanel::OnInitDialog();
    ApplyButtonBitmaps(true);
    // Clears the style so that the text control reports its creation, destruction and mouse
    // presses to the panel through WM_PARENTNOTIFY.
    mText.ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
    // The lists are filled first: the remembered font is looked up in them.
    mFonts.LoadFonts();
    mSizes.LoadSizes();
    StartEditing();
    mText.SendMessage(EM_EXLIMITTEXT, 0, kTextLimit);
    mTextLocator.SetWindow(&mText);
    mText.SetFocus();
    return FALSE; // the focus is set
}

// The end is exclusive: start 5 and length 3 select characters 5 to 7, and length 0 just places
// the caret.
void CEditPanel::Select(ULONG start, ULONG length) {
    mText.SetSel(static_cast<LONG>(start), static_cast<LONG>(start + length));
}

CString CEditPanel::GetText() {
    CString text;
    mText.GetText(text);
    return text;
}

CString CEditPanel::GetTextFromCursor(LONG& position) {
    CHARRANGE range = {};
    mText.GetSel(range);
    // Set on every path, even when the returned text is empty.
    position = range.cpMin;
    if (range.cpMin != range.cpMax)
        return mText.GetSelText();
    GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    // Counted in characters, to compare with cpMin. An error code is negative as a LONG and so
    // ends in the empty result below.
    LONG end = static_cast<LONG>(mText.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    if (end <= range.cpMin)
        return CString();
    // The control's own character positions, whatever its line breaks are.
    std::vector<char> buffer(static_cast<size_t>(end - range.cpMin) * 2 + 1, 0);
    // The buffer allows two bytes per character and a terminator: from caret 40 to end 100 it
    // holds 60 * 2 + 1 = 121 bytes.
    TEXTRANGEA part = {{range.cpMin, end}, buffer.data()};
    mText.SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&part));
    return CString(buffer.data());
}

// A close that goes on to destroy the window reaches SetDefault again in OnDestroy, so it must
// bear a second call.
void CEditPanel::OnClose() {
    SetDefault();
    CPanel::OnClose();
}

void CEditPanel::OnDestroy() {
    SetDefault();
    CPanel::OnDestroy();
}

void CEditPanel::OnSize(UINT nType, int cx, int cy) {
    CPanel::OnSize(nType, cx, cy);
    mTextLocator.Move();
}

void CEditPanel::OnSelchangeFont() { ApplyFont(); }

void CEditPanel::OnSelchangeSize() { ApplySize(); }

void CEditPanel::OnStyleButton(UINT id) { ToggleButton(id); }

void CEditPanel::OnSelchangeText(NMHDR*, LRESULT* pResult) {
    UpdateControls();
    if (pResult)
        *pResult = 0;
}
