/*
 * Declares three panels built on the same pattern: a resource dialog whose controls and
 * controllers are members, with SetupController connecting the two. The first panel pairs a stream
 * controller with a duration controller, while the other two have a single controller each. Hosts
 * reach the controllers through the Get methods, which return references into the panel and so
 * must not be used after the panel is destroyed.
 */
#pragma once

#include "encodingui/settings/input/CDuration2Controller.h"
#include "encodingui/settings/input/CStreamSelect2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CEntryField.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The tracks of a media file and the start and end of its first slice.
class CInputVideo2Panel : public CResourceObjectPanel {
public:
    explicit CInputVideo2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CInputVideo2Panel() override;
    void SetupController() override;
    // Overridden because the two controllers need different objects: the duration controller takes
    // the slice of the media file passed in.
    void SetObject(CPersistObject* object) override;
    CStreamSelect2Controller& GetStreamController() { return mStreamController; }
    CDuration2Controller& GetDurationController() { return mDurationController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboVideo();
    afx_msg void OnSelchangeComboAudio();
    afx_msg void OnSelchangeComboSubtitle();
    afx_msg void OnCheckShowsubtitle();
    DECLARE_MESSAGE_MAP()

private:
    CStreamSelect2Controller mStreamController;
    CDuration2Controller mDurationController;
    CEntryField mStartField;
    CEntryField mEndField;
    CComboBox mVideoCombo;
    CComboBox mAudioCombo;
    CComboBox mSubtitleCombo;
    CButton mShowSubtitleCheck;
};

// The start and end of a duration.
class CDuration2Panel : public CResourceObjectPanel {
public:
    explicit CDuration2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CDuration2Panel() override;
    void SetupController() override;
    CDuration2Controller& GetDurationController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDuration2Controller mController;
    CEntryField mStartField;
    CEntryField mEndField;
};

// One slice of a media file and its links to its neighbours.
class CSliceDuration2Panel : public CResourceObjectPanel {
public:
    explicit CSliceDuration2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CSliceDuration2Panel() override;
    void SetupController() override;
    // The file goes straight to the controller and the panel keeps no copy of the pointer. It is a
    // separate call from SetObject, so setting one does not stand in for the other.
    void SetMediaFile(CMediaFile2* file) { mController.SetMediaFile(file); }
    CSliceDuration2Controller& GetSliceController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckLinkPrevious();
    afx_msg void OnCheckLinkNext();
    DECLARE_MESSAGE_MAP()

private:
    CSliceDuration2Controller mController;
    CEntryField mStartField;
    CEntryField mEndField;
    // These are tooltip buttons, not plain ones, because OnInitDialog gives each link box an
    // explanation.
    CTooltipButton mLinkPreviousCheck;
    CTooltipButton mLinkNextCheck;
};
