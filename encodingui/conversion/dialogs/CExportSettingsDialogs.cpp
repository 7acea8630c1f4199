/*
 * Assembles the settings pages for a video or an audio output job and ties them to the dialog's
 * own copy of that job. The constructors bind the file name monitor to the job's path and output.
 * SetupPanels then adds the pages to the stack, links the format panel to the panels it works
 * with, and last gives the panels their part of the job. The panels share one CMediaOutput2, so a
 * choice on one page is made on the same object the other pages show.
 */
#include "encodingui/conversion/dialogs/CExportSettingsDialogs.h"

namespace {

// Most pages take the base layouts that fit the stack's frame; the video
// mode pages take the running application's.
const DWORD kPageLayout = 1;
const DWORD kRunningApplication = 0;

} // namespace

CVideoStackExportDialog::CVideoStackExportDialog(CWnd* parent)
    : CStackExportDialog(parent), mFileNameMonitor(false), mFormatPanel(kPageLayout), mTvPanel(kPageLayout),
      mWmPanel(kPageLayout), mRealPanel(kPageLayout), mVideoPanel(kPageLayout),
      mModePanel(kRunningApplication), mQualityPanel(kRunningApplication), mBitratePanel(kRunningApplication),
      mQualityBitratePanel(kRunningApplication), mVideoComplexityPanel(kPageLayout),
      mKeyFramePanel(kPageLayout), mAudioPanel(kPageLayout), mAudioComplexityPanel(kPageLayout),
      mFilePanel(false, kPageLayout) {
    // The monitor is given addresses taken from mJob. SetData assigns into the same mJob object,
    // so the binding made here serves for the dialog's whole life.
    mFileNameMonitor.SetFile(&mJob.GetFilePath());
    mFileNameMonitor.SetOutputType(&mJob.GetMediaOutput());
}

// The panels go before the job they are bound to.
CVideoStackExportDialog::~CVideoStackExportDialog() {
    // Unbinds in the reverse order of the constructor, while mJob still exists.
    mFileNameMonitor.SetOutputType(nullptr);
    mFileNameMonitor.SetFile(nullptr);
}

// Works in three steps: pages, links between panels, then objects. The links are in place before a
// panel receives the output. A new page needs its part in the first and third steps, and in the
// second if the format or video panel has to know it.
void CVideoStackExportDialog::SetupPanels() {
    mStack.AddPanel(&mFormatPage, &mFormatPanel, "Format");
    mStack.AddPanel(&mTvPage, &mTvPanel, "TV Standard");
    mStack.AddPanel(&mWmPage, &mWmPanel, "Windows Media Settings");
    mStack.AddPanel(&mRealPage, &mRealPanel, "RealMedia Settings");
    mStack.AddPanel(&mVideoPage, &mVideoPanel, "Video Settings");
    mStack.AddPanel(&mModePage, &mModePanel, "Mode");
    mStack.AddPanel(&mQualityPage, &mQualityPanel, "Quality");
    mStack.AddPanel(&mBitratePage, &mBitratePanel, "Bitrate");
    mStack.AddPanel(&mQualityBitratePage, &mQualityBitratePanel, "Quality/Bitrate");
    mStack.AddPanel(&mVideoComplexityPage, &mVideoComplexityPanel, "Video Complexity");
    mStack.AddPanel(&mKeyFramePage, &mKeyFramePanel, "Key Frames");
    mStack.AddPanel(&mAudioPage, &mAudioPanel, "Audio Settings");
    mStack.AddPanel(&mAudioComplexityPage, &mAudioComplexityPanel, "Audio Complexity");
    mStack.AddPanel(&mFilePage, &mFilePanel, "File Path");

    // The arguments are told apart by position only. Eight of the thirteen places name a panel of
    // this dialog, and the other five are null because it has no panel for them. Keep the nulls
    // where they are when adding one.
    mFormatPanel.GetTypeController().SetPanels(&mTvPanel, &mWmPanel, &mRealPanel, &mVideoPanel, nullptr,
                                               &mAudioPanel, nullptr, &mVideoComplexityPanel, &mKeyFramePanel,
                                               &mAudioComplexityPanel, nullptr, nullptr, nullptr);
    // The video settings panel gets its own links to the four mode, quality and bitrate panels,
    // which are not among the format controller's arguments above.
    mVideoPanel.SetPanels(&mQualityPanel, &mBitratePanel, &mQualityBitratePanel, &mModePanel);

    CMediaOutput2& output = mJob.GetMediaOutput();
    mFormatPanel.SetObject(&output);
    mTvPanel.SetObject(&output);
    mWmPanel.SetObject(&output);
    mRealPanel.SetObject(&output);
    mVideoPanel.SetObject(&output);
    mModePanel.SetObject(&output);
    mQualityPanel.SetObject(&output);
    mBitratePanel.SetObject(&output);
    mQualityBitratePanel.SetObject(&output);
    // The complexity and key frame panels take only the video or audio part of the output, not the
    // whole of it.
    mVideoComplexityPanel.SetObject(&output.GetVideoOutput());
    mKeyFramePanel.SetObject(&output.GetVideoOutput());
    mAudioPanel.SetObject(&output);
    mAudioComplexityPanel.SetObject(&output.GetAudioOutput());
    // The file panel needs two objects: the output and the path it edits.
    mFilePanel.SetOutput(&output);
    mFilePanel.SetObject(&mJob.GetFilePath());
}

CAspectRatioVideoStackExportDialog::CAspectRatioVideoStackExportDialog(CWnd* parent)
    : CVideoStackExportDialog(parent), mAspectRatioPanel(kPageLayout) {}

CAspectRatioVideoStackExportDialog::~CAspectRatioVideoStackExportDialog() {}

void CAspectRatioVideoStackExportDialog::SetupPanels() {
    // Added before the base class adds its pages, which puts this page first in the stack. Calling
    // the base method first would put it last.
    mStack.AddPanel(&mAspectRatioPage, &mAspectRatioPanel, "AspectRatio");
    CVideoStackExportDialog::SetupPanels();
    // The aspect ratio is a record beside the job, so this panel is not bound to mJob like the
    // others.
    mAspectRatioPanel.SetObject(&mAspectRatio);
}

// The monitor and the file panel both get true here, where the video dialog gives both false. Keep
// the two flags the same within one dialog.
CAudioStackExportDialog::CAudioStackExportDialog(CWnd* parent)
    : CStackExportDialog(parent), mFileNameMonitor(true), mFormatPanel(kPageLayout), mWmPanel(kPageLayout),
      mRealPanel(kPageLayout), mAudioPanel(kPageLayout), mAudioComplexityPanel(kPageLayout),
      mFilePanel(true, kPageLayout) {
    mFileNameMonitor.SetFile(&mJob.GetFilePath());
    mFileNameMonitor.SetOutputType(&mJob.GetMediaOutput());
}

CAudioStackExportDialog::~CAudioStackExportDialog() {
    mFileNameMonitor.SetOutputType(nullptr);
    mFileNameMonitor.SetFile(nullptr);
}

void CAudioStackExportDialog::SetupPanels() {
    mStack.AddPanel(&mFormatPage, &mFormatPanel, "Format");
    mStack.AddPanel(&mWmPage, &mWmPanel, "Windows Media Settings");
    mStack.AddPanel(&mRealPage, &mRealPanel, "RealMedia Settings");
    mStack.AddPanel(&mAudioPage, &mAudioPanel, "Audio Settings");
    mStack.AddPanel(&mAudioComplexityPage, &mAudioComplexityPanel, "AudioComplexity Settings");
    mStack.AddPanel(&mFilePage, &mFilePanel, "File Path");

    // The audio format panel takes its links directly, without the type controller of the video
    // format panel. The null holds the place of a panel this dialog does not have.
    mFormatPanel.SetPanels(&mWmPanel, &mRealPanel, &mAudioPanel, nullptr, &mAudioComplexityPanel);

    CMediaOutput2& output = mJob.GetMediaOutput();
    mFormatPanel.SetObject(&output);
    mWmPanel.SetObject(&output);
    mRealPanel.SetObject(&output);
    mAudioPanel.SetObject(&output);
    mAudioComplexityPanel.SetObject(&output.GetAudioOutput());
    mFilePanel.SetOutput(&output);
    mFilePanel.SetObject(&mJob.GetFilePath());
}
