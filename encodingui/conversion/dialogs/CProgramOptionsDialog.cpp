/*
 * Runs a modal options dialog on copies of the global, local and Quillo Video settings.
 * SetupPanels fills the copies and ties each page to a part of one; after OK, Prompt has WriteBack
 * assign them to the program's objects and SaveWrittenBack write those to disk. The Needs methods
 * decide both which pages appear and which settings are saved, so the two must keep using the same
 * conditions. On Cancel the copies are simply dropped with the dialog.
 */
#include "encodingui/conversion/dialogs/CProgramOptionsDialog.h"

#include "basicutils/framework/StApplicationId.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mfcutils/dialogs/CErrorDialog.h"

namespace {

bool IsQuilloVideo() { return StApplicationId::Id() == CFormatTypes::kQuilloVideoApplicationId; }

} // namespace

// A working copy made while the program has no settings of its kind would
// take the program's place and be read before OK: the copies stay copies.
CProgramOptionsDialog::CProgramOptionsDialog(CWnd* parent)
    : CStackExportDialog(parent), mGlobalSettings(CGlobalSetting::sSettings),
      mLocalSettings(CLocalSetting::sSettings), mQuilloVideoSettings(CQuilloVideoSetting::sSettings),
      miPodPanel(0), mPspPanel(0), mLamePanel(1), mMpegPanel(1), mTaskBarPanel(1) {
    // The three pointers are declared before the copies, so they hold the program's values before
    // a copy is constructed. Putting them back here undoes whatever the copies' constructors did
    // to the statics.
    CGlobalSetting::sSettings = mGlobalSettings;
    CLocalSetting::sSettings = mLocalSettings;
    CQuilloVideoSetting::sSettings = mQuilloVideoSettings;
}

CProgramOptionsDialog::~CProgramOptionsDialog() {}

bool CProgramOptionsDialog::NeedsQuilloVideoPsp() { return IsQuilloVideo(); }

// A page answered with false is neither added nor a reason to save its settings.
bool CProgramOptionsDialog::NeedsQuilloVideoiPod() { return false; }

bool CProgramOptionsDialog::NeedsLame() { return false; }

bool CProgramOptionsDialog::NeedsMpegAudioDecoder() { return IsQuilloVideo(); }

bool CProgramOptionsDialog::NeedsTaskBarMinimize() { return false; }

void CProgramOptionsDialog::SetupPanels() {
    // Settings the program does not have leave the copy as constructed; a page on it can be
    // edited, but WriteBack skips it.
    if (mGlobalSettings)
        mGlobal = *mGlobalSettings;
    if (mLocalSettings)
        mLocal = *mLocalSettings;
    if (mQuilloVideoSettings)
        mQuilloVideo = *mQuilloVideoSettings;
    if (NeedsQuilloVideoiPod()) {
        mStack.AddPanel(&miPodPage, &miPodPanel, "iPod");
        // The panel gets the address of a part of the copy. The copies are declared before the
        // panels and so outlive them.
        miPodPanel.SetObject(&mQuilloVideo.GetiPod());
    }
    if (NeedsQuilloVideoPsp()) {
        mStack.AddPanel(&mPspPage, &mPspPanel, "PSP");
        mPspPanel.SetObject(&mQuilloVideo.GetPsp());
    }
    if (NeedsLame()) {
        mStack.AddPanel(&mLamePage, &mLamePanel, "Lame_enc.dll");
        mLamePanel.SetObject(&mGlobal.GetLameDll());
    }
    if (NeedsMpegAudioDecoder()) {
        mStack.AddPanel(&mMpegPage, &mMpegPanel, "MPEG Audio Decoder");
        mMpegPanel.SetObject(&mLocal.GetDecodeMpeg());
    }
    if (NeedsTaskBarMinimize()) {
        mStack.AddPanel(&mTaskBarPage, &mTaskBarPanel, "Task Bar");
        mTaskBarPanel.SetObject(&mLocal.GetMinimizeTaskBar());
    }
    SetWindowText("Options");
}

void CProgramOptionsDialog::WriteBack() {
    // Of the machine's settings only the library path is edited here.
    // Assignments copy the values without telling anyone.
    if (mGlobalSettings)
        mGlobalSettings->GetLameDll() = mGlobal.GetLameDll();
    if (mLocalSettings)
        *mLocalSettings = mLocal;
    if (mQuilloVideoSettings)
        *mQuilloVideoSettings = mQuilloVideo;
}

// Each file is replaced whole or left as it was, so a kill during the save
// leaves either the old or the new options.
bool CProgramOptionsDialog::SaveWrittenBack() {
    // A slot stays null when the program lacks those settings or no page edits them. With no page
    // offered, nothing is written and the result is true.
    CEngineSetting* edited[3] = {};
    if (mGlobalSettings && NeedsLame())
        edited[0] = mGlobalSettings;
    if (mLocalSettings && (NeedsMpegAudioDecoder() || NeedsTaskBarMinimize()))
        edited[1] = mLocalSettings;
    if (mQuilloVideoSettings && (NeedsQuilloVideoPsp() || NeedsQuilloVideoiPod()))
        edited[2] = mQuilloVideoSettings;
    bool saved = true;
    for (CEngineSetting* setting : edited)
        if (setting && !setting->SaveXml()) {
            // The loop goes on after a failure, so one file that cannot be written does not keep
            // the others from being saved, and each failure gets its own message.
            saved = false;
            ReportSaveFailure(setting->GetXmlPath());
        }
    return saved;
}

void CProgramOptionsDialog::ReportSaveFailure(const char* path) {
    CString text;
    text.Format("The options could not be saved to %s: they hold until the program ends, and the next "
                "start goes back to the options saved before. Check that the folder exists and that the "
                "file can be written.",
                path);
    CErrorDialog::Prompt(text);
}

bool CProgramOptionsDialog::Prompt() {
    CProgramOptionsDialog dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.WriteBack();
    // Has to follow WriteBack, because the program's own objects are saved and not the copies. A
    // failure has been reported by then and the accepted options hold in memory, so the answer is
    // still true.
    dialog.SaveWrittenBack();
    return true;
}
