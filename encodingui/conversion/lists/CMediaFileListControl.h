#pragma once

#include "encodingui/conversion/lists/CMediaFileVerifier.h"
#include "objectcontrols/CFastObjectListControl.h"

class CMediaFile2;
class CMediaList2;

// A plain list of media files (the display's object is a CMediaList2):
// files added through the verifier join the list as they are, without a
// format decision. The columns are the subclasses'.
class CMediaFileListControl : public CFastObjectListControl {
public:
    enum : UINT { kImagesId = 11002 };
    enum : LONG { kAudioImage = 0, kVideoImage = 1 };

    CMediaFileListControl(bool addAudio, bool addVideo, bool requireAudio);
    ~CMediaFileListControl() override;

    CMediaFileVerifier& GetVerifier() { return mVerifier; }
    CMediaList2* GetMediaList() const;
    bool GetAddAudio() const { return mAddAudio; }
    bool GetAddVideo() const { return mAddVideo; }

    UINT GetImageListResource(int& width, int& height) override;
    LONG GetObjectImage(CPersistObject* object) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    virtual void Add();
    virtual void Remove();
    virtual void Clear();
    virtual void RemoveCompleted();
    void ShellOpen();
    void RunPropertiesDialog();
    CMediaFile2* GetSelectedFile();
    bool GetFileName(CString& text);
    bool GetFileTypeText(CString& text);
    bool GetVideoTrackText(CString& text);
    bool GetAudioTrackText(CString& text);
    // Appends the verifier's files themselves to the list.
    void AddFiles();

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
    afx_msg void OnDropFiles(HDROP drop);
    DECLARE_MESSAGE_MAP()

    // The text of a column both subclasses have; "" for a null file.
    static CString GetInputText(CMediaFile2* file, bool full);

private:
    void DeleteFiles(CPointerList& files);

    CMediaFileVerifier mVerifier;
    bool mAddAudio;
    bool mAddVideo;
};

// The files of an audio batch.
class CAudioMediaFileListControl : public CMediaFileListControl {
public:
    enum : int { kColumnCount = 8 };

    CAudioMediaFileListControl();

    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
};

// The files of a video batch.
class CVideoMediaFileListControl : public CMediaFileListControl {
public:
    enum : int { kColumnCount = 7 };

    CVideoMediaFileListControl();

    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
};
