#pragma once

#include "encodingui/conversion/lists/CMediaFileListDisplay.h"
#include "encodingui/conversion/lists/CMediaFileVerifier.h"
#include "objectcontrols/CFastObjectListControl.h"

class CConversionList;
class CFormatDecision;
class CMediaConversionData;
class CMediaFile2;
class CMediaInfo2;
class CPersistFile2;

// The row of one conversion item: redrawn when the input's duration,
// estimate or status, or its output file's path, changes.
class CMediaConversionListDisplay : public CMediaFileListDisplay {
public:
    explicit CMediaConversionListDisplay(CObjectDisplay* parent);
    ~CMediaConversionListDisplay() override;

    bool SetObject(CPersistObject* object) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void SetInput(CMediaFile2* input);
    CMediaFile2* GetInput() const { return mInput; }

protected:
    CPersistFile2* GetOutputFileOf(CPersistObject* object) override;

private:
    CMediaFile2* mInput;
};

// The conversion list: one row per item of a CConversionList (the display's
// object), files added through the verifier and the format decision.
class CMediaConversionListControl : public CFastObjectListControl {
public:
    enum : int {
        kOriginalColumn = 0,
        kDurationColumn = 1,
        kVideoColumn = 2,
        kAudioColumn = 3,
        kSaveToColumn = 4,
        kEstimateColumn = 5,
        kStatusColumn = 6
    };
    enum : UINT { kImagesId = 11068 };
    enum : LONG { kAudioImage = 0, kVideoImage = 1 };
    static constexpr const char* kVideoTrackFormat = "Video Track: %d";
    static constexpr const char* kAudioTrackFormat = "Audio Track: %d";

    CMediaConversionListControl(bool addAudio, bool addVideo, bool requireAudio);
    ~CMediaConversionListControl() override;

    // Borrowed; applied to every added item.
    void SetFormatDecision(CFormatDecision* decision) { mFormatDecision = decision; }
    CFormatDecision* GetFormatDecision() const { return mFormatDecision; }
    CMediaFileVerifier& GetVerifier() { return mVerifier; }
    CConversionList* GetConversionList() const;

    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
    LONG GetObjectImage(CPersistObject* object) override;
    virtual void Add();
    virtual void Remove();
    virtual void Clear();
    virtual void RemoveCompleted();

    bool ListenToMessage(LONG message, void* p, void* q) override;
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    // Opens the selected item's input with the desktop's program for its type.
    void ShellOpen();
    void RunPropertiesDialog();
    CMediaConversionData* GetSelectedFile();
    bool GetFileName(CString& text);
    bool GetFileTypeText(CString& text);
    bool GetVideoTrackText(CString& text);
    bool GetAudioTrackText(CString& text);
    // Takes the verifier's files: one new item each, configured by the
    // format decision, appended to the list.
    void AddFiles();

    // What the list controls of inputs share: the length of the whole-file
    // slice, the estimate and status texts, the properties dialog.
    static double GetSliceMax(CMediaFile2& input);
    static CString GetEstimateText(const CMediaInfo2& input);
    static CString GetStatusText(const CMediaInfo2& input);
    static void ShowProperties(CMediaFile2& input);

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    // Removes the items from the list and deletes them.
    void DeleteItems(CPointerList& items);

private:
    CMediaFileVerifier mVerifier;
    CFormatDecision* mFormatDecision;
};

// The PSP's list: the same columns without "Save to".
class CPspConversionListControl : public CMediaConversionListControl {
public:
    enum : int {
        kPspOriginalColumn = 0,
        kPspDurationColumn = 1,
        kPspVideoColumn = 2,
        kPspAudioColumn = 3,
        kPspEstimateColumn = 4,
        kPspStatusColumn = 5
    };

    CPspConversionListControl();

    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
};
