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

    // Modal without a parent; true, and the settings written back, on OK.
    static bool Prompt();

    void SetupPanels() override;
    // Writes the copies back into the program's settings.
    void WriteBack();

    static bool NeedsQuilloVideoPsp();
    static bool NeedsQuilloVideoiPod();
    static bool NeedsLame();
    static bool NeedsMpegAudioDecoder();
    static bool NeedsTaskBarMinimize();

    CGlobalSetting& GetGlobalSettings() { return mGlobal; }
    CLocalSetting& GetLocalSettings() { return mLocal; }
    CQuilloVideoSetting& GetQuilloVideoSettings() { return mQuilloVideo; }

private:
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
