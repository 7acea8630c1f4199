#pragma once

#include "mfcutils/panels/CPanel.h"

class CPersistObject;

// A panel that edits one persisted object kept in a binary stream file, with
// File New, Open, Save and Save As.
class CTopPanel : public CPanel {
public:
    enum : UINT { kFileNew = 57600, kFileOpen = 57601, kFileSave = 57603, kFileSaveAs = 57604 };
    // Broadcast whenever the file path changed.
    enum : LONG { kTopPanelPathChanged = 1222321 };

    CTopPanel(UINT templateId, CWnd* parent);
    ~CTopPanel() override;

    CString& GetFilePath() { return mFilePath; }

    virtual CPersistObject* GetObjectA() { return nullptr; }
    virtual void SaveData();
    virtual void LoadData();
    virtual void LoadData(const char* path);

protected:
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    afx_msg void OnUpdateFileCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

protected:
    CString mFilePath;
    CString mFilterTitle;
    CString mFilterPattern;
};
