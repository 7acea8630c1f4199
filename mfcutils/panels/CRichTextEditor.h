#pragma once

#include "basicutils/framework/CHandle.h"

#include <afxwin.h>

class CBitmapCheckBox;
class CFontCombo;
class CFontSizeCombo;
class CStyledEdit;
class CTextSetting;

// What the edit panel and the edit pane share: a styled text control with a
// font list, a size list and six style buttons that follow the selection and
// apply to it, the remembered style, and import and export of the text. The
// window class that derives from it owns the controls.
class CRichTextEditor {
public:
    enum EButton { kBold, kItalic, kUnderline, kLeft, kCenter, kRight, kButtonCount };
    enum : LONG { kTextLimit = 0x1000000 };

    CRichTextEditor(CStyledEdit& text, CFontCombo& fonts, CFontSizeCombo& sizes, CTextSetting& setting,
                    CBitmapCheckBox* const (&buttons)[kButtonCount]);
    CRichTextEditor(const CRichTextEditor&) = delete;
    CRichTextEditor& operator=(const CRichTextEditor&) = delete;
    virtual ~CRichTextEditor();

    CBitmapCheckBox* GetButton(EButton which) const { return mButtons[which]; }
    CStyledEdit& GetRichEditCtrl() { return mText; }

    bool HasSelection() const;
    void Copy();
    void Clear();
    void Paste();
    void Undo();
    bool CanPaste() const;
    bool CanUndo() const;
    void SelectAll();
    void Empty();
    void ReadyToEdit();
    void SetReadOnly(bool readOnly);
    void UpdateControls();
    void SetData(CHandle& data);
    void GetData(CHandle& data, bool richText);
    // The remembered style onto the whole text and as the control's default.
    void GetDefault();
    // The selection's style becomes the remembered one.
    void SetDefault();
    void Import(const char* path);
    void Export(const char* path, bool richText);

    // The formatting bar's commands, each on the selection only; then the
    // focus goes back to the text and the bar follows the selection.
    void ApplyFont();
    void ApplySize();
    void Toggle(EButton which);
    // The button of that control id.
    void ToggleButton(UINT id);

protected:
    // The derived window's message handlers.
    void StartEditing();
    void ApplyButtonBitmaps(bool withFocusAndDisabled);

private:
    void Done();

    CStyledEdit& mText;
    CFontCombo& mFonts;
    CFontSizeCombo& mSizes;
    CTextSetting& mSetting;
    CBitmapCheckBox* mButtons[kButtonCount];
};
