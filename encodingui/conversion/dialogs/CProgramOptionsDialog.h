#pragma once

#include "encodingui/settings/output/COptionPanels.h"
#include "graphengine/registries/CGlobalSetting.h"
#include "graphengine/registries/CLocalSetting.h"
#include "graphengine/registries/CQuilloVideoSetting.h"
#include "mfcutils/panels/CStackExportDialog.h"

// "Options": the program-wide settings edited on copies, one page per
// setting the running application offers; OK writes them back.
class CProgramOptionsDialog : public CStackExportDialog {
public:
    explicit CProgramOptionsDialog(CWnd* parent = nullptr);
    ~CProgramOptionsDialog() override;

    // Modal without a parent; true, and the settings written back and saved,
    // on OK.
    static bool Prompt();

    void SetupPanels() override;
    // Writes the copies back into the program's settings.
    void WriteBack();
    // Saves each of the program's settings that a page of the dialog edits,
    // so that a program killed afterwards starts with what was accepted;
    // false, after telling which file could not be written, when one failed.
    bool SaveWrittenBack();

    static bool NeedsQuilloVideoPsp();
    static bool NeedsQuilloVideoiPod();
    static bool NeedsLame();
    static bool NeedsMpegAudioDecoder();
    static bool NeedsTaskBarMinimize();

    CGlobalSetting& GetGlobalSettings() { return mGlobal; }
    CLocalSetting& GetLocalSettings() { return mLocal; }
    CQuilloVideoSetting& GetQuilloVideoSettings() { return mQuilloVideo; }

private:
    // Tells the user that a file of the settings could not be written.
    static void ReportSaveFailure(const char* path);

    // The program's settings as they were when the dialog was made.
    CGlobalSetting* mGlobalSettings;
    CLocalSetting* mLocalSettings;
    CQuilloVideoSetting* mQuilloVideoSettings;
    CGlobalSetting mGlobal;
    CLocalSetting mLocal;
    CQuilloVideoSetting mQuilloVideo;
    CStackPanelInfo miPodPage;
    CQuilloVideoSettingiPodPanel miPodPanel;
    CStackPanelInfo mPspPage;
    CQuilloVideoSettingPspPanel mPspPanel;
    CStackPanelInfo mLamePage;
    CLameDllPathPanel mLamePanel;
    CStackPanelInfo mMpegPage;
    CMpegAudioDecoderPanel mMpegPanel;
    CStackPanelInfo mTaskBarPage;
    CMinimizeTaskBarPanel mTaskBarPanel;
};
