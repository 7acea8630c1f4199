#pragma once

#include "encodingui/conversion/decisions/CPspFormatDecision.h"
#include "encodingui/conversion/lists/CConversionMediaPanel.h"
#include "encodingui/conversion/lists/CMediaConversionListControl.h"
#include "encodingui/settings/output/CSaveFile2Panels.h"
#include "graphengine/core/CDirectShowWindow.h"
#include "mediadata/CQuilloVideoData.h"
#include "mfcutils/panels/CContainerPanel.h"
#include "mfcutils/panels/CExpandPanel.h"
#include "mfcutils/panels/CMainPanel.h"

#include <afxcmn.h>

#include <string>

// The main window's client: the document with its conversion list, the list
// on top, the item and output-folder sections below it, and the commands that
// work on them. The document is read from "Data.xml" when the panel is made;
// it is written back whenever it changed (looked at every second, and after
// each converted item) and when the panel goes, so that a program that is
// killed loses at most its last edit. What the read left out is told at start.
class CQuilloPspConversionTask;

class CQuilloVideoPanel : public CMainPanel, public CListener {
public:
    CQuilloVideoPanel(CWnd* parent);
    ~CQuilloVideoPanel() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CQuilloVideoData& GetDocument() { return mDocument; }
    // While a conversion runs, or its report is up, nothing may delete,
    // rename or reload the items it works on, nor start another.
    bool IsConverting() const;

    static const char* const kItemCaption;
    static const char* const kFolderCaption;
    enum : UINT_PTR { kSaveTimer = 1 };
    enum : UINT { kSaveInterval = 1000 };

protected:
    // The selected item goes to the item panel, or none unless exactly one is selected.
    void ShowSelectedItem();
    // Tells the user when the document could not be written back.
    virtual void ReportSaveFailure(const char* path);
    // What the read of "Data.xml" left out, or an empty text when it read it whole.
    CString DescribeLoad();
    // Writes the document when it differs from what was last written or read;
    // while a conversion runs only its own steps write (their items are in flux).
    void SaveIfChanged(bool converting);
    std::string DocumentImage();
    static void ShowPane(CCmdUI* pCmdUI, bool shown, const CString& text);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnClear();
    afx_msg void OnRemoveCompleted();
    afx_msg void OnConvert();
    afx_msg void OnProperties();
    afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
    afx_msg void OnPlay();
    afx_msg void OnUpdatePlay(CCmdUI* pCmdUI);
    afx_msg void OnOptions();
    afx_msg void OnOpenList();
    afx_msg void OnUpdateIdle(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFileName(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFileType(CCmdUI* pCmdUI);
    afx_msg void OnUpdateVideoTrack(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAudioTrack(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CQuilloVideoData mDocument;
    CContainerPanel mContainer;
    CExpandPanel mItemExpander;
    CConversionMediaPanel mItemPanel;
    CExpandPanel mFolderExpander;
    CSaveDir2Panel mFolderPanel;
    CPspFormatDecision mDecision;
    // The running or last conversion; owned.
    CQuilloPspConversionTask* mTask;
    CDirectShowWindow mVideoWindow;
    CStatic mSettingFrame;
    CMediaConversionListControl mList;
    // The document as last written or read, in the stream form: compared to
    // tell a change.
    std::string mSavedImage;
    // Shown once the window is up.
    CString mLoadReport;
    // A failed save is told once, until a save succeeds again.
    bool mSaveFailureTold;
};
