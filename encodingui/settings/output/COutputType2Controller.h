#pragma once

#include "basicutils/framework/CObjectController.h"
#include "contracts/ESplitterType.h"

#include <afxwin.h>

class CFormatType;
class CPanel;

// The file format of an output, from the formats the format registry offers
// to the running application. A format whose components are missing cannot
// be chosen.
class COutputType2Controller : public CObjectController2 {
public:
    COutputType2Controller();
    ~COutputType2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;
    virtual bool WantsVideo() { return true; }
    virtual bool WantsAudio() { return true; }
    virtual void PopulateSplitterTypeCombo();
    virtual bool ShowFormat(CFormatType* row);
    virtual bool AliasSupported(ESplitterType type, const char* filter);
    virtual void ReflectSplitterType();

    void SetControls(CComboBox* typeCombo) { mTypeCombo = typeCombo; }
    void EnterSplitterType();
    // The row's video type name when the controller wants video, else its
    // audio type name; empty for a type the registry does not hold.
    CString GetSplitterTypeName(ESplitterType type);
    // The first offered row of that video or audio name; 0 when none.
    ESplitterType GetSplitterType(const char* text);
    bool HasTvOption();

    // What the install message of a type says; null for types without one.
    static const char* GetInstallMessage(ESplitterType type);
    // A message box with the install message; nothing for other types.
    static void PromptErrorMessage(ESplitterType type);
    // Whether the format's multiplexers and writer (and, for an alias, a
    // matching codec) are present: the engine probes each format once.
    static bool FormatInstalled(ESplitterType type);

protected:
    ESplitterType GetObjectSplitterType();
    CFormatType* GetRow();
    static void Enable(CPanel* panel, bool enable);

    CComboBox* mTypeCombo;
};

// The audio format of an output, switching the audio panels of its dialog.
class CAudioOutputTypeController : public COutputType2Controller {
public:
    CAudioOutputTypeController();
    ~CAudioOutputTypeController() override;

    void SetDefault() override;
    bool WantsVideo() override { return false; }
    void ReflectSplitterType() override;

    // The Configure button is never offered: it is hidden here.
    void SetMoreControls(CButton* configureButton);
    void SetPanels(CPanel* wmPanel, CPanel* realPanel, CPanel* audioPanelA, CPanel* audioPanelB,
                   CPanel* audioComplexityPanel);

private:
    CButton* mConfigureButton;
    CPanel* mWmPanel;
    CPanel* mRealPanel;
    CPanel* mAudioPanelA;
    CPanel* mAudioPanelB;
    CPanel* mAudioComplexityPanel;
};

// The DV formats: AVI, AVI-DV and DV.
class CDvOutputController : public COutputType2Controller {
public:
    CDvOutputController();
    ~CDvOutputController() override;

    // Any type other than AVI and DV becomes AVI.
    void SetDefault() override;
    void PopulateSplitterTypeCombo() override;
};

// The format of a media output, switching the sibling panels of its dialog
// to what the format allows.
class CVideoOutputTypeController : public COutputType2Controller {
public:
    CVideoOutputTypeController();
    ~CVideoOutputTypeController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    void Refresh() override;
    bool WantsAudio() override;
    bool AliasSupported(ESplitterType type, const char* filter) override;
    void ReflectSplitterType() override;
    virtual void SetDefaultWantsAudio();

    // Configure is hidden; Video Only and Loop may be null.
    void SetMoreControls(CButton* configureButton, CButton* videoOnlyCheck, CButton* loopCheck);
    void SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel, CPanel* videoPanelA,
                   CPanel* videoPanelB, CPanel* audioPanelA, CPanel* audioPanelB,
                   CPanel* videoComplexityPanel, CPanel* keyFramePanel, CPanel* audioComplexityPanel,
                   CPanel* unused, CPanel* nonWebImagePanel, CPanel* webImagePanel);
    virtual void ReflectWantsAudio();
    void EnterWantsAudio();
    void ReflectLoop();
    void EnterLoop();
    // The movie exporter's settings dialog on the preset that fits the
    // output; nothing without an object or without the movie services.
    void RunConfigurationDialog();

protected:
    void EnableWebImagePanels(ESplitterType type);

    CButton* mConfigureButton;
    CButton* mVideoOnlyCheck;
    CButton* mLoopCheck;
    CPanel* mTvPanel;
    CPanel* mWmPanel;
    CPanel* mRealPanel;
    CPanel* mVideoPanelA;
    CPanel* mVideoPanelB;
    CPanel* mAudioPanelA;
    CPanel* mAudioPanelB;
    CPanel* mVideoComplexityPanel;
    CPanel* mKeyFramePanel;
    CPanel* mAudioComplexityPanel;
    CPanel* mNonWebImagePanel;
    CPanel* mWebImagePanel;
};

// A media output that may want video or not: audio formats when it does not.
class CDynamicOutputTypeController : public CVideoOutputTypeController {
public:
    CDynamicOutputTypeController();
    ~CDynamicOutputTypeController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    bool WantsVideo() override;
    bool WantsAudio() override;
    bool AliasSupported(ESplitterType type, const char* filter) override;
    void ReflectSplitterType() override;
    void ReflectWantsAudio() override;
    virtual void OnEnable(bool enabled);

    void SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel, CPanel* videoPanel,
                   CPanel* audioPanel, CPanel* videoComplexityPanel, CPanel* keyFramePanel,
                   CPanel* audioComplexityPanel, CPanel* unused, CPanel* nonWebImagePanel,
                   CPanel* webImagePanel);
};
