/*
 * Puts the entries of a borrowed list on screen as rows of name and path, next to a text about the
 * selected row. The list control answers questions about columns, images and row text through its
 * overrides, while the dialog holds that control, the list pointer and three flags fixed at
 * construction. The dialog is also a listener, so messages can reach it without a window handle.
 */
#pragma once

#include "objectcontrols/CFastObjectListControl.h"

#include <afxwin.h>

class CPersistList;

// The files that could not be added: name and full path.
class CFailedFilesListControl : public CFastObjectListControl {
public:
    enum : int { kFileColumn = 0, kPathColumn = 1, kFileWidth = 160, kPathWidth = 240 };
    enum : UINT { kImagesId = 11002 };
    enum : LONG { kAudioImage = 0, kVideoImage = 1, kNothingImage = 2 };

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;
    LONG GetObjectImage(CPersistObject* object) override;
};

// "Unable to add files": lists the failed files and explains the selected one.
class CFailedFilesDialog : public CDialog, public CListener {
public:
    enum : UINT { kTemplateId = 7001 };
    enum : int { kListId = 7025, kDescriptionId = 7026, kHeadingId = 7027 };
    static constexpr const char* kSelectText = "Please select a file to view a detailed description.";

    CFailedFilesDialog(bool addAudio, bool addVideo, bool requireAudio, CWnd* parent);
    ~CFailedFilesDialog() override;

    // Borrowed: a list of the failed CMediaFile2.
    void SetFailList(CPersistList* list) { mFailList = list; }
    CFailedFilesListControl& GetListControl() { return mList; }

    // Static and driven by the two flags alone, so the heading can be had without creating a
    // dialog.
    static const char* GetHeading(bool addAudio, bool addVideo);
    void RefreshDescription();

    BOOL OnInitDialog() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool mAddAudio;
    bool mAddVideo;
    bool mRequireAudio;
    // Not owned, so the list has to stay alive for as long as the dialog reads it.
    CPersistList* mFailList;
    CFailedFilesListControl mList;
};
