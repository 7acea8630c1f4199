/*
 * Connects a rich edit control with font, size and style controls and remembers a style in a
 * setting object. User actions such as ApplyFont or Toggle change the text and end in Done, which
 * returns the focus and lets UpdateControls read the state back. Mind the direction of two names:
 * GetDefault applies the remembered style to the text, SetDefault stores the text's style in the
 * setting. Buttons, their bitmaps and their states share one index, the EButton value.
 */
#include "mfcutils/panels/CRichTextEditor.h"
#include "mfcutils/panels/PanelsResource.h"

#include "mfcutils/dialogs/CBitmapCheckBox.h"
#include "mfcutils/dialogs/CFontCombo.h"
#include "mfcutils/dialogs/CFontSizeCombo.h"
#include "mfcutils/dialogs/CStyledEdit.h"
#include "mfcutils/dialogs/CTextSetting.h"

#include <vector>

namespace {

// Normal, pressed and checked bitmaps of each button.
const UINT kButtonBitmaps[CRichTextEditor::kButtonCount][3] = {
    {IDB_EDIT_BOLD, IDB_EDIT_BOLD_PRESSED, IDB_EDIT_BOLD_CHECKED},
    {IDB_EDIT_ITALIC, IDB_EDIT_ITALIC_PRESSED, IDB_EDIT_ITALIC_CHECKED},
    {IDB_EDIT_UNDERLINE, IDB_EDIT_UNDERLINE_PRESSED, IDB_EDIT_UNDERLINE_CHECKED},
    {IDB_EDIT_LEFT, IDB_EDIT_LEFT_PRESSED, IDB_EDIT_LEFT_CHECKED},
    {IDB_EDIT_CENTER, IDB_EDIT_CENTER_PRESSED, IDB_EDIT_CENTER_CHECKED},
    {IDB_EDIT_RIGHT, IDB_EDIT_RIGHT_PRESSED, IDB_EDIT_RIGHT_CHECKED},
};

} // namespace

// The controls are members of the derived window, constructed after this
// base: they are only referred to here, never used before the window exists.
CRichTextEditor::CRichTextEditor(CStyledEdit& text, CFontCombo& fonts, CFontSizeCombo& sizes,
                                 CTextSetting& setting, CBitmapCheckBox* const (&buttons)[kButtonCount])
    : mText(text), mFonts(fonts), mSizes(sizes), mSetting(setting) {
    for (int i = 0; i < kButtonCount; ++i)
        mButtons[i] = buttons[i];
}

CRichTextEditor::~CRichTextEditor() {}

bool CRichTextEditor::HasSelection() const {
    if (!mText.GetSafeHwnd())
        return false;
    CHARRANGE range = {};
    mText.GetSel(range);
    return range.cpMin != range.cpMax;
}

void CRichTextEditor::Copy() { mText.SendMessage(WM_COPY); }

void CRichTextEditor::Clear() { mText.SendMessage(WM_CLEAR); }

void CRichTextEditor::Paste() { mText.SendMessage(WM_PASTE); }

void CRichTextEditor::Undo() { mText.SendMessage(EM_UNDO); }

// Format 0 asks whether the clipboard holds any format the control can take.
bool CRichTextEditor::CanPaste() const { return mText.SendMessage(EM_CANPASTE, 0) != 0; }

bool CRichTextEditor::CanUndo() const { return mText.SendMessage(EM_CANUNDO) == 1; }

void CRichTextEditor::SelectAll() {
    if (mText.GetSafeHwnd())
        mText.SetSel(0, -1);
}

void CRichTextEditor::Empty() {
    // WM_CLEAR deletes only the selection, so the whole text is selected first.
    SelectAll();
    Clear();
}

void CRichTextEditor::ReadyToEdit() { mText.SetFocus(); }

void CRichTextEditor::SetReadOnly(bool readOnly) { mText.SendMessage(EM_SETREADONLY, readOnly); }

void CRichTextEditor::ApplyButtonBitmaps(bool withFocusAndDisabled) {
    for (int i = 0; i < kButtonCount; ++i) {
        const UINT* ids = kButtonBitmaps[i];
        if (withFocusAndDisabled)
            mButtons[i]->LoadBitmaps(ids[0], ids[1], ids[0], ids[0]);
        else
            mButtons[i]->LoadBitmaps(ids[0], ids[1]);
        mButtons[i]->LoadCheckedBitmap(ids[2]);
    }
}

// Change and selection notifications on, then the remembered style.
void CRichTextEditor::StartEditing() {
    // SetEventMask replaces the whole mask, so the current flags are merged in; without
    // ENM_SELCHANGE the parent would not hear of selection changes.
    mText.SetEventMask(mText.GetEventMask() | ENM_CHANGE | ENM_SELCHANGE);
    GetDefault();
    UpdateControls();
}

void CRichTextEditor::UpdateControls() {
    if (!mText.GetSafeHwnd())
        return;
    CString face;
    BYTE charSet = 0;
    // When GetFont returns false, the font list is left with no selection instead of a stale face.
    if (mText.GetFont(face, charSet))
        mFonts.SelectFont(face, charSet);
    else if (mFonts.GetSafeHwnd())
        mFonts.SetCurSel(-1);
    if (mSizes.GetSafeHwnd())
        mSizes.SetSize(static_cast<int>(mText.GetSize()));
    // Same order as mButtons and EButton; a new button needs a place in each of them and in
    // kButtonBitmaps.
    const bool states[kButtonCount] = {mText.GetBold(),      mText.GetItalic(),      mText.GetUnderline(),
                                       mText.GetLeftAlign(), mText.GetCenterAlign(), mText.GetRightAlign()};
    for (int i = 0; i < kButtonCount; ++i)
        if (mButtons[i] && mButtons[i]->GetSafeHwnd())
            mButtons[i]->SetCheck(states[i] ? 1 : 0);
}

void CRichTextEditor::SetData(CHandle& data) {
    mText.SetData(data);
    // The remembered style is applied only when there is no content whose formatting it could
    // overwrite.
    if (data.GetSize() == 0)
        GetDefault();
    mText.SetFocus();
    UpdateControls();
}

void CRichTextEditor::GetData(CHandle& data, bool richText) {
    // Reading the text also stores its style, so that GetDefault can apply it to the next empty
    // text; Export comes through here too.
    SetDefault();
    mText.GetData(data, richText);
}

void CRichTextEditor::GetDefault() {
    if (!mText.GetSafeHwnd())
        return;
    // Selects the whole text for the style calls below; the earlier selection is not restored.
    SelectAll();
    CString face = mSetting.GetFontName();
    if (mFonts.GetSafeHwnd())
        mText.SetFont(mFonts.GetFontInfo(face, mSetting.GetCharSet()), true);
    mText.SetSize(mSetting.GetFontSize(), true);
    mText.SetBold(mSetting.GetBold(), true);
    mText.SetItalic(mSetting.GetItalic(), true);
    mText.SetUnderline(mSetting.GetUnderline(), true);
}

void CRichTextEditor::SetDefault() {
    if (!mText.GetSafeHwnd())
        return;
    CString face;
    BYTE charSet = 0;
    // Without a readable font the setting keeps its earlier name and character set, while the
    // other values are still stored.
    if (mText.GetFont(face, charSet)) {
        mSetting.SetFontName(face);
        mSetting.SetCharSet(charSet);
    }
    mSetting.SetFontSize(mText.GetSize());
    mSetting.SetBold(mText.GetBold());
    mSetting.SetItalic(mText.GetItalic());
    mSetting.SetUnderline(mText.GetUnderline());
    mSetting.SetAlignment(mText.GetAlignment());
}

void CRichTextEditor::Import(const char* path) {
    if (!path)
        return;
    HANDLE file =
        ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD size = ::GetFileSize(file, nullptr);
    // One byte more, zero-filled, so that the content ends with a zero.
    std::vector<char> bytes(static_cast<size_t>(size) + 1, 0);
    DWORD read = 0;
    bool ok = size == INVALID_FILE_SIZE ? false
                                        : (size == 0 || ::ReadFile(file, bytes.data(), size, &read, nullptr));
    ::CloseHandle(file);
    if (!ok)
        return;
    CHandle data;
    // The extra byte is the closing zero: 5 bytes read give 6 appended, and an empty file gives a
    // single zero byte. A failed read has returned by now, leaving the text untouched.
    data.Append(bytes.data(), read + 1);
    mText.SetData(data);
}

void CRichTextEditor::Export(const char* path, bool richText) {
    if (!path)
        return;
    CHandle data;
    // The data is collected before CREATE_ALWAYS empties an existing file. If the open then fails,
    // nothing is written, though the style has already been stored.
    GetData(data, richText);
    HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (data.GetSize() > 0)
        ::WriteFile(file, data.GetBuffer(), static_cast<DWORD>(data.GetSize()), &written, nullptr);
    ::CloseHandle(file);
}

void CRichTextEditor::ApplyFont() {
    mText.SetFont(mFonts.GetSelectedFontInfo(), false);
    Done();
}

void CRichTextEditor::ApplySize() {
    mText.SetSize(mSizes.GetSize(), false);
    Done();
}

void CRichTextEditor::Toggle(EButton which) {
    switch (which) {
    case kBold:
        mText.SetBold(!mText.GetBold(), false);
        break;
    case kItalic:
        mText.SetItalic(!mText.GetItalic(), false);
        break;
    case kUnderline:
        mText.SetUnderline(!mText.GetUnderline(), false);
        break;
    case kLeft:
        mText.SetLeftAlign(!mText.GetLeftAlign());
        break;
    case kCenter:
        mText.SetCenterAlign(!mText.GetCenterAlign());
        break;
    case kRight:
        mText.SetRightAlign(!mText.GetRightAlign());
        break;
    default:
        // Nothing was changed, so focus and controls stay as they are.
        return;
    }
    Done();
}

// Maps a control id to its index and so to the EButton value; an id that fits no button does
// nothing.
void CRichTextEditor::ToggleButton(UINT id) {
    for (int i = 0; i < kButtonCount; ++i)
        if (mButtons[i] && mButtons[i]->GetSafeHwnd() && static_cast<UINT>(mButtons[i]->GetDlgCtrlID()) == id)
            Toggle(static_cast<EButton>(i));
}

// Takes the focus back from the list or button just used, then refreshes all the controls, because
// one change can affect several: centring a left-aligned text also has to clear the left button.
void CRichTextEditor::Done() {
    mText.SetFocus();
    UpdateControls();
}
