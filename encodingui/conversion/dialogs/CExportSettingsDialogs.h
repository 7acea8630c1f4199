/*
 * Declares the stacked export dialogs for video jobs, video jobs with an aspect ratio, and audio
 * jobs. A caller passes a job to SetData, runs the dialog and fetches the result with GetData. The
 * job, the file name monitor and the pages are members of the dialog, and the monitor and panels
 * work on that job member directly.
 */
#pragma once

#include "encodingui/conversion/decisions/CFileNameMonitors.h"
#include "encodingui/settings/output/CAspectRatioInfo2Panel.h"
#include "encodingui/settings/output/COutputTypePanels.h"
#include "encodingui/settings/output/CSaveFile2Panels.h"
#include "encodingui/settings/output/CSimpleOutputPanels.h"
#include "encodingui/settings/output/CTrackOutputPanels.h"
#include "encodingui/settings/output/CVideoModePanels.h"
#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaWriter2.h"
#include "mfcutils/panels/CStackExportDialog.h"

// Every setting of one video output job, page by page, edited on a copy of
// the job: the caller reads the copy back after OK, so Cancel loses nothing.
class CVideoStackExportDialog : public CStackExportDialog {
public:
    explicit CVideoStackExportDialog(CWnd* parent = nullptr);
    ~CVideoStackExportDialog() override;

    // Adds the pages and binds them to mJob. An override that wants extra pages calls this one
    // too, and its place before or after that call decides where those pages stand.
    void SetupPanels() override;

    // Copies into the existing mJob and does not replace the object, so the monitor's binding from
    // the constructor remains valid.
    void SetData(const CMediaWriter2& job) { mJob = job; }
    // A reference into the dialog; copy the job before the dialog is destroyed.
    CMediaWriter2& GetData() { return mJob; }

private:
    // Declared ahead of the monitor and the panels because they point into it. Members are built
    // in this order and destroyed in reverse, so the job outlives its users.
    CMediaWriter2 mJob;
    // Keeps the file's extension on the chosen format's.
    CMediaOutputFileNameMonitor mFileNameMonitor;
    // Each page record belongs to the panel declared right after it; SetupPanels hands the two to
    // the stack as a pair.
    CStackPanelInfo mFormatPage;
    CVideoOutputTypePanel mFormatPanel;
    CStackPanelInfo mTvPage;
    CTvStandardPanel mTvPanel;
    CStackPanelInfo mWmPage;
    CWmOutput2Panel mWmPanel;
    CStackPanelInfo mRealPage;
    CRealProfilePanel mRealPanel;
    CStackPanelInfo mVideoPage;
    CVideoOutput2Panel mVideoPanel;
    CStackPanelInfo mModePage;
    CVideoModePanel mModePanel;
    CStackPanelInfo mQualityPage;
    CVideoQualityPanel mQualityPanel;
    CStackPanelInfo mBitratePage;
    CVideoBitratePanel mBitratePanel;
    CStackPanelInfo mQualityBitratePage;
    CVideoQualityBitratePanel mQualityBitratePanel;
    CStackPanelInfo mVideoComplexityPage;
    CVideoComplexityPanel mVideoComplexityPanel;
    CStackPanelInfo mKeyFramePage;
    CVideoKeyFramePanel mKeyFramePanel;
    CStackPanelInfo mAudioPage;
    CAudioOutput2Panel mAudioPanel;
    CStackPanelInfo mAudioComplexityPage;
    CAudioComplexityPanel mAudioComplexityPanel;
    CStackPanelInfo mFilePage;
    CSaveFile2Panel mFilePanel;
};

// The video job's pages behind a page of its own aspect ratio record.
class CAspectRatioVideoStackExportDialog : public CVideoStackExportDialog {
public:
    explicit CAspectRatioVideoStackExportDialog(CWnd* parent = nullptr);
    ~CAspectRatioVideoStackExportDialog() override;

    void SetupPanels() override;

    // Set and read apart from the job: SetData and GetData do not carry the aspect ratio.
    void SetAspectRatio(const CAspectRatioInfo2& aspectRatio) { mAspectRatio = aspectRatio; }
    CAspectRatioInfo2& GetAspectRatio() { return mAspectRatio; }

private:
    // Stands before its panel so that it is destroyed after it.
    CAspectRatioInfo2 mAspectRatio;
    CStackPanelInfo mAspectRatioPage;
    CAspectRatioInfo2Panel mAspectRatioPanel;
};

// Every setting of one audio output job, edited on a copy.
class CAudioStackExportDialog : public CStackExportDialog {
public:
    explicit CAudioStackExportDialog(CWnd* parent = nullptr);
    ~CAudioStackExportDialog() override;

    // Follows the steps of the video dialog with fewer pages.
    void SetupPanels() override;

    void SetData(const CMediaWriter2& job) { mJob = job; }
    CMediaWriter2& GetData() { return mJob; }

private:
    // Comes first for the same reason as in the video dialog: the monitor and the panels below
    // point into it.
    CMediaWriter2 mJob;
    CMediaOutputFileNameMonitor mFileNameMonitor;
    CStackPanelInfo mFormatPage;
    CAudioOutputTypePanel mFormatPanel;
    CStackPanelInfo mWmPage;
    CWmOutput2Panel mWmPanel;
    CStackPanelInfo mRealPage;
    CRealProfilePanel mRealPanel;
    CStackPanelInfo mAudioPage;
    CAudioOutput2Panel mAudioPanel;
    CStackPanelInfo mAudioComplexityPage;
    CAudioComplexityPanel mAudioComplexityPanel;
    CStackPanelInfo mFilePage;
    CSaveFile2Panel mFilePanel;
};
