/*
 * Keeps a file format list, and the option panels that depend on it, in step with an output
 * object. The base controller fills the list from the CFormatTypes table, selects the object's
 * current type and writes a new choice back; the displayed name is the key that leads from a list
 * entry to its type. The audio and video controllers then enable panels according to the interface
 * bits of the current table row. The dynamic controller also weighs the object's video and audio
 * flags, which can change while it is shown. Changes in the object come back through Respond,
 * which calls the matching Reflect method.
 */
#include "encodingui/settings/output/COutputType2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UQuickTimeSettings.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/outputs/UFilterUtils2.h"
#include "mediadata/CMediaOutput2.h"
#include "mfcutils/app/StWindowUpdate.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

namespace {

struct SInstallMessage {
    ESplitterType type;
    const char* text;
};

// A type with no entry here gets no message box when its format is not installed; the list just
// returns to the old selection.
const SInstallMessage kInstallMessages[] = {
    {kSplitterDivx, "Please install DivX codecs to output to DivX files."},
    {kSplitterXvid, "Please install Xvid codecs to output to Xvid files."},
    {kSplitterWindowsMedia,
     "Please install Windows Media Format 9 runtime to output to Windows Media files."},
    {kSplitterWmProfile, "Please install Windows Media Format 9 runtime to output to Windows Media files."},
    {kSplitterOgg, "Please install OGG DirectShow filters to output to OGG files."},
    {kSplitterMatroska, "Please install Matroska Pack to output to Matroska files."}};

// The cast is unchecked. It is valid only for controllers whose expected type is kMediaOutputType,
// which the CVideoOutputTypeController constructor sets.
CMediaOutput2* AsMediaOutput(CPersistObject* object) { return static_cast<CMediaOutput2*>(object); }

// A null row allows nothing, so callers may pass the result of a failed lookup.
bool Allows(CFormatType* row, LONG bit) { return row && row->AllowInterface(bit); }

} // namespace

COutputType2Controller::COutputType2Controller() : mTypeCombo(nullptr) {
    // CVideoOutputTypeController sets a narrower type after this constructor has run.
    SetExpectedType(COutputType2::kOutputTypeType);
}

COutputType2Controller::~COutputType2Controller() {}

bool COutputType2Controller::FormatInstalled(ESplitterType type) {
    return UFilterUtils2::FormatInstalled(type);
}

// Returns null for a type without a message, which PromptErrorMessage takes as nothing to say.
const char* COutputType2Controller::GetInstallMessage(ESplitterType type) {
    for (const SInstallMessage& message : kInstallMessages)
        if (message.type == type)
            return message.text;
    return nullptr;
}

void COutputType2Controller::PromptErrorMessage(ESplitterType type) {
    // The answer changes nothing: the old format stays either way.
    if (const char* message = GetInstallMessage(type))
        AfxMessageBox(message, MB_OKCANCEL);
}

void COutputType2Controller::Enable(CPanel* panel, bool enable) {
    // Panels are optional: a controller that lacks one passes null and the call does nothing.
    if (panel)
        panel->SetEnable(enable);
}

ESplitterType COutputType2Controller::GetObjectSplitterType() {
    COutputType2* output = static_cast<COutputType2*>(GetObjectA());
    return output ? output->GetSplitterType() : kSplitterNone;
}

// Null both without an object and when the table has no row for the object's type, so callers must
// test the result.
CFormatType* COutputType2Controller::GetRow() {
    return GetObjectA() ? CFormatTypes::sFormatTypes().FindFileType(GetObjectSplitterType()) : nullptr;
}

bool COutputType2Controller::HasTvOption() {
    CFormatType* row = GetRow();
    return row && row->GetTvOptionCount() > 0;
}

// A row is offered when the application supports its type and, if it is an alias, when the type it
// stands for has a row too. For example, a row with alias kSplitterAvi is hidden if the table has
// no kSplitterAvi row.
bool COutputType2Controller::ShowFormat(CFormatType* row) {
    if (!row || !CFormatTypes::SupportedByApp(row->GetSplitterType()))
        return false;
    if (row->GetAlias() != kSplitterNone)
        return CFormatTypes::sFormatTypes().FindFileType(row->GetAlias()) != nullptr;
    return true;
}

bool COutputType2Controller::AliasSupported(ESplitterType, const char*) { return false; }

// One type can have two names, and WantsVideo decides which is used. An unknown type gives an
// empty string, which the callers treat as nothing to add or select.
CString COutputType2Controller::GetSplitterTypeName(ESplitterType type) {
    CFormatType* row = CFormatTypes::sFormatTypes().FindFileType(type);
    if (!row)
        return "";
    return WantsVideo() ? row->GetVideoTypeName() : row->GetAudioTypeName();
}

// The reverse of GetSplitterTypeName, but it compares both names regardless of WantsVideo. The
// first supported row in table order wins, so two rows sharing a name would both lead to the
// earlier one. Without a match the result is kSplitterNone.
ESplitterType COutputType2Controller::GetSplitterType(const char* text) {
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    for (int i = 0; i < types.GetFileTypeCount(); ++i) {
        CFormatType* row = types.GetFileType(i);
        if (!CFormatTypes::SupportedByApp(row->GetSplitterType()))
            continue;
        if (row->GetVideoTypeName() == text || row->GetAudioTypeName() == text)
            return row->GetSplitterType();
    }
    return kSplitterNone;
}

void COutputType2Controller::PopulateSplitterTypeCombo() {
    if (!UControlUtils::HasWindow(mTypeCombo))
        return;
    // Refresh can run repeatedly, and without the reset each run would add the names again.
    UControlUtils::ResetContent(mTypeCombo);
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    for (int i = 0; i < types.GetFileTypeCount(); ++i) {
        CFormatType* row = types.GetFileType(i);
        if (!ShowFormat(row))
            continue;
        CString name = GetSplitterTypeName(row->GetSplitterType());
        // A row may lack a name for the current mode. One with an audio name but no video name is
        // left out while WantsVideo is true.
        if (!name.IsEmpty())
            UControlUtils::AddItem(mTypeCombo, name);
    }
}

// Shows the object's type in the list without changing the object. If the type has no name in the
// current mode, the selection stays as it was.
void COutputType2Controller::ReflectSplitterType() {
    if (!GetObjectA() || !UControlUtils::HasWindow(mTypeCombo))
        return;
    CString name = GetSplitterTypeName(GetObjectSplitterType());
    if (!name.IsEmpty())
        UControlUtils::SelectExact(mTypeCombo, name);
}

// Turns the selected text back into a type and stores it if the format is installed. On success
// nothing is redrawn here; Respond does that when the object reports
// kOutputTypeSplitterTypeChanged.
void COutputType2Controller::EnterSplitterType() {
    COutputType2* output = static_cast<COutputType2*>(GetObjectA());
    if (!output || !UControlUtils::HasWindow(mTypeCombo) || !UControlUtils::HasSelection(mTypeCombo))
        return;
    ESplitterType type = GetSplitterType(UControlUtils::GetSelectedText(mTypeCombo));
    if (FormatInstalled(type)) {
        // False means the object did not take the type, so the list is put back to the value the
        // object still has.
        if (!output->SetSplitterType(type))
            ReflectSplitterType();
        return;
    }
    PromptErrorMessage(type);
    // The list already shows the new choice while the object keeps the old one, so the selection
    // has to be restored.
    ReflectSplitterType();
}

// Filling the list clears its selection, so the current type must be selected afterwards.
void COutputType2Controller::Refresh() {
    PopulateSplitterTypeCombo();
    ReflectSplitterType();
}

bool COutputType2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test keeps a message without a sender from matching when there is no object either.
    // Other codes and senders go on to the base class.
    if (sender && sender == GetObjectA() && code == COutputType2::kOutputTypeSplitterTypeChanged) {
        ReflectSplitterType();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

const char* COutputType2Controller::GetText() {
    if (!GetObjectA())
        return CObjectController2::GetText();
    // GetSplitterTypeName returns a temporary CString whose buffer ends with this statement, so
    // the pointer returned has to come from UStringBuffer.
    return UStringBuffer::Text(GetSplitterTypeName(GetObjectSplitterType()));
}

CAudioOutputTypeController::CAudioOutputTypeController()
    : mConfigureButton(nullptr), mWmPanel(nullptr), mRealPanel(nullptr), mAudioPanelA(nullptr),
      mAudioPanelB(nullptr), mAudioComplexityPanel(nullptr) {}

CAudioOutputTypeController::~CAudioOutputTypeController() {}

// Fills in WAV only when no type has been chosen; an existing type is kept.
void CAudioOutputTypeController::SetDefault() {
    COutputType2* output = static_cast<COutputType2*>(GetObjectA());
    if (output && output->GetSplitterType() == kSplitterNone)
        output->SetSplitterType(kSplitterWav);
}

void CAudioOutputTypeController::SetMoreControls(CButton* configureButton) {
    mConfigureButton = configureButton;
    UWindowsUtils::ShowWindow(mConfigureButton, false);
}

void CAudioOutputTypeController::SetPanels(CPanel* wmPanel, CPanel* realPanel, CPanel* audioPanelA,
                                           CPanel* audioPanelB, CPanel* audioComplexityPanel) {
    mWmPanel = wmPanel;
    mRealPanel = realPanel;
    mAudioPanelA = audioPanelA;
    mAudioPanelB = audioPanelB;
    mAudioComplexityPanel = audioComplexityPanel;
    // Must follow the assignments: it sets the state of the new panels from the current object.
    Refresh();
}

// Selects the type in the list and then switches each panel by one interface bit of the row. Both
// audio panels follow the same bit. Without a row the panels keep their last state.
void CAudioOutputTypeController::ReflectSplitterType() {
    COutputType2Controller::ReflectSplitterType();
    CFormatType* row = GetRow();
    if (!row)
        return;
    // Lives to the end of the method, so it spans all the panel changes below.
    StWindowUpdate lock(nullptr);
    Enable(mWmPanel, Allows(row, kInterfaceWmProfile));
    Enable(mRealPanel, Allows(row, kInterfaceRealProfile));
    Enable(mAudioPanelA, Allows(row, kInterfaceAudio));
    Enable(mAudioPanelB, Allows(row, kInterfaceAudio));
    Enable(mAudioComplexityPanel, Allows(row, kInterfaceRealAudio));
}

CDvOutputController::CDvOutputController() {}

CDvOutputController::~CDvOutputController() {}

// Keeps kSplitterAvi and kSplitterDv; every other type, kSplitterNone included, becomes
// kSplitterAvi.
void CDvOutputController::SetDefault() {
    COutputType2* output = static_cast<COutputType2*>(GetObjectA());
    if (output && output->GetSplitterType() != kSplitterAvi && output->GetSplitterType() != kSplitterDv)
        output->SetSplitterType(kSplitterAvi);
}

// Works like the base version but narrows the table to three types. ShowFormat still applies, so a
// type the application does not support stays out of the list.
void CDvOutputController::PopulateSplitterTypeCombo() {
    if (!UControlUtils::HasWindow(mTypeCombo))
        return;
    UControlUtils::ResetContent(mTypeCombo);
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    for (int i = 0; i < types.GetFileTypeCount(); ++i) {
        CFormatType* row = types.GetFileType(i);
        ESplitterType type = row->GetSplitterType();
        if ((type != kSplitterAvi && type != kSplitterAviDv && type != kSplitterDv) || !ShowFormat(row))
            continue;
        CString name = GetSplitterTypeName(type);
        if (!name.IsEmpty())
            UControlUtils::AddItem(mTypeCombo, name);
    }
}

CVideoOutputTypeController::CVideoOutputTypeController()
    : mConfigureButton(nullptr), mVideoOnlyCheck(nullptr), mLoopCheck(nullptr), mTvPanel(nullptr),
      mWmPanel(nullptr), mRealPanel(nullptr), mVideoPanelA(nullptr), mVideoPanelB(nullptr),
      mAudioPanelA(nullptr), mAudioPanelB(nullptr), mVideoComplexityPanel(nullptr), mKeyFramePanel(nullptr),
      mAudioComplexityPanel(nullptr), mNonWebImagePanel(nullptr), mWebImagePanel(nullptr) {
    // Every AsMediaOutput cast in this class and in CDynamicOutputTypeController relies on this
    // type.
    SetExpectedType(CMediaOutput2::kMediaOutputType);
}

CVideoOutputTypeController::~CVideoOutputTypeController() {}

bool CVideoOutputTypeController::WantsAudio() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    return output && output->GetWantsAudio();
}

bool CVideoOutputTypeController::AliasSupported(ESplitterType type, const char* filter) {
    return UFilterUtils2::AliasSupported(type, filter);
}

// Without a type, AVI is chosen if the application supports it and Windows Media otherwise.
void CVideoOutputTypeController::SetDefault() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (!output)
        return;
    if (output->GetSplitterType() == kSplitterNone)
        output->SetSplitterType(CFormatTypes::SupportedByApp(kSplitterAvi) ? kSplitterAvi
                                                                           : kSplitterWindowsMedia);
    // Comes after the type is set, because HasTvOption looks at the row of the current type.
    SetDefaultWantsAudio();
}

// Formats with TV options always get audio. ReflectSplitterType hides the video-only box for them,
// so a user could not turn audio back on there.
void CVideoOutputTypeController::SetDefaultWantsAudio() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (output && HasTvOption())
        output->SetWantsAudio(true);
}

void CVideoOutputTypeController::SetMoreControls(CButton* configureButton, CButton* videoOnlyCheck,
                                                 CButton* loopCheck) {
    mConfigureButton = configureButton;
    mVideoOnlyCheck = videoOnlyCheck;
    mLoopCheck = loopCheck;
    UWindowsUtils::ShowWindow(mConfigureButton, false);
}

// The unnamed parameter between the audio complexity and non-web image panels is ignored, but
// callers still have to supply it to keep the positions right.
void CVideoOutputTypeController::SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel,
                                           CPanel* videoPanelA, CPanel* videoPanelB, CPanel* audioPanelA,
                                           CPanel* audioPanelB, CPanel* videoComplexityPanel,
                                           CPanel* keyFramePanel, CPanel* audioComplexityPanel, CPanel*,
                                           CPanel* nonWebImagePanel, CPanel* webImagePanel) {
    mTvPanel = tvPanel;
    mWmPanel = wmPanel;
    mRealPanel = realPanel;
    mVideoPanelA = videoPanelA;
    mVideoPanelB = videoPanelB;
    mAudioPanelA = audioPanelA;
    mAudioPanelB = audioPanelB;
    mVideoComplexityPanel = videoComplexityPanel;
    mKeyFramePanel = keyFramePanel;
    mAudioComplexityPanel = audioComplexityPanel;
    mNonWebImagePanel = nonWebImagePanel;
    mWebImagePanel = webImagePanel;
    Refresh();
}

// Exactly one of the two conditions holds for a given type, so the panels replace each other.
void CVideoOutputTypeController::EnableWebImagePanels(ESplitterType type) {
    Enable(mNonWebImagePanel, type != kSplitterWebImages);
    Enable(mWebImagePanel, type == kSplitterWebImages);
}

// Selects the type, then updates the panels that depend on the format alone. The audio panels also
// depend on the object's audio flag and are left to ReflectWantsAudio at the end.
void CVideoOutputTypeController::ReflectSplitterType() {
    COutputType2Controller::ReflectSplitterType();
    CFormatType* row = GetRow();
    if (row) {
        StWindowUpdate lock(nullptr);
        bool tv = row->GetTvOptionCount() > 0;
        Enable(mWmPanel, Allows(row, kInterfaceWmProfile));
        Enable(mRealPanel, Allows(row, kInterfaceRealProfile));
        // With a TV option count of 2, for instance, tv is true and the box is hidden even if the
        // format may have audio.
        UWindowsUtils::ShowWindow(mVideoOnlyCheck, !tv && row->MayHaveAudio());
        UWindowsUtils::ShowWindow(mLoopCheck, row->GetAllowLoop());
        Enable(mTvPanel, tv);
        Enable(mVideoPanelA, Allows(row, kInterfaceVideo));
        Enable(mVideoPanelB, Allows(row, kInterfaceVideo));
        Enable(mVideoComplexityPanel, Allows(row, kInterfaceRealVideo));
        Enable(mKeyFramePanel, Allows(row, kInterfaceRealKeyFrames));
        EnableWebImagePanels(row->GetSplitterType());
    }
    // Has to precede ReflectWantsAudio, so that the box and the audio panels show the flag after
    // it has been forced on.
    SetDefaultWantsAudio();
    ReflectWantsAudio();
}

void CVideoOutputTypeController::ReflectWantsAudio() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (!output)
        return;
    // The box means video only, so it is the inverse of the flag: wanting audio leaves it
    // unchecked.
    UWindowsUtils::SetCheck(mVideoOnlyCheck, !output->GetWantsAudio());
    CFormatType* row = GetRow();
    // mAudioPanelA stands for the whole group: while it is null, the other audio panels are left
    // alone too.
    if (!row || !mAudioPanelA)
        return;
    bool audio = output->GetWantsAudio();
    StWindowUpdate lock(nullptr);
    Enable(mAudioPanelA, audio && Allows(row, kInterfaceAudio));
    Enable(mAudioPanelB, audio && Allows(row, kInterfaceAudio));
    Enable(mAudioComplexityPanel, audio && Allows(row, kInterfaceRealAudio));
}

// Stores the inverse of the box. If the object refuses the value, the box is set back to match it.
void CVideoOutputTypeController::EnterWantsAudio() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (output && UControlUtils::HasWindow(mVideoOnlyCheck) &&
        !output->SetWantsAudio(!UWindowsUtils::GetCheck(mVideoOnlyCheck)))
        ReflectWantsAudio();
}

void CVideoOutputTypeController::ReflectLoop() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (output)
        UWindowsUtils::SetCheck(mLoopCheck, output->GetLoop());
}

// If the object refuses the value, ReflectLoop restores the box from the object.
void CVideoOutputTypeController::EnterLoop() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (output && UControlUtils::HasWindow(mLoopCheck) &&
        !output->SetLoop(UWindowsUtils::GetCheck(mLoopCheck)))
        ReflectLoop();
}

void CVideoOutputTypeController::RunConfigurationDialog() {
    if (CPersistObject* output = GetObjectA())
        UQuickTimeSettings::ConfigureQuickTimeExport(output);
}

void CVideoOutputTypeController::Refresh() {
    COutputType2Controller::Refresh();
    ReflectWantsAudio();
    // ReflectSplitterType decides whether the loop box is visible, not whether it is checked, so
    // the check is set separately.
    ReflectLoop();
}

bool CVideoOutputTypeController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == CMediaOutput2::kMediaOutputWantsAudioChanged) {
        ReflectWantsAudio();
        return true;
    }
    // Type changes are handled by the base version, as are all remaining codes.
    return COutputType2Controller::Respond(code, sender, p1, p2);
}

CDynamicOutputTypeController::CDynamicOutputTypeController() {}

CDynamicOutputTypeController::~CDynamicOutputTypeController() {}

// Read from the object on each call, so the names offered in the list can change during the
// controller's life; Respond refills it when they do.
bool CDynamicOutputTypeController::WantsVideo() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    return output && output->GetWantsVideo();
}

bool CDynamicOutputTypeController::WantsAudio() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    return output && output->GetWantsAudio();
}

// An audio-only output supports no alias, whatever the filter check would say.
bool CDynamicOutputTypeController::AliasSupported(ESplitterType type, const char* filter) {
    return WantsVideo() && CVideoOutputTypeController::AliasSupported(type, filter);
}

// An output without a type gets WAV if it wants no video; otherwise AVI, or Windows Media where
// AVI is not supported. A type already chosen is kept.
void CDynamicOutputTypeController::SetDefault() {
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    if (!output)
        return;
    if (output->GetSplitterType() == kSplitterNone) {
        if (!output->GetWantsVideo())
            output->SetSplitterType(kSplitterWav);
        else
            output->SetSplitterType(CFormatTypes::SupportedByApp(kSplitterAvi) ? kSplitterAvi
                                                                               : kSplitterWindowsMedia);
    }
    SetDefaultWantsAudio();
}

void CDynamicOutputTypeController::SetPanels(CPanel* tvPanel, CPanel* wmPanel, CPanel* realPanel,
                                             CPanel* videoPanel, CPanel* audioPanel,
                                             CPanel* videoComplexityPanel, CPanel* keyFramePanel,
                                             CPanel* audioComplexityPanel, CPanel* unused,
                                             CPanel* nonWebImagePanel, CPanel* webImagePanel) {
    // This layout has a single video and a single audio panel, so the second slot of each pair is
    // null and Enable skips it.
    CVideoOutputTypeController::SetPanels(tvPanel, wmPanel, realPanel, videoPanel, nullptr, audioPanel,
                                          nullptr, videoComplexityPanel, keyFramePanel, audioComplexityPanel,
                                          unused, nonWebImagePanel, webImagePanel);
}

// Calls the COutputType2Controller version directly, passing over the video one, because here the
// panels also depend on the video and audio flags. All of them, the audio panels included, are set
// in this one pass.
void CDynamicOutputTypeController::ReflectSplitterType() {
    COutputType2Controller::ReflectSplitterType();
    // May turn the audio flag on, so it has to run before the flags are read below.
    SetDefaultWantsAudio();
    CMediaOutput2* output = AsMediaOutput(GetObjectA());
    CFormatType* row = GetRow();
    if (!output || !row)
        return;
    StWindowUpdate lock(nullptr);
    bool video = WantsVideo();
    bool audio = WantsAudio();
    bool tv = row->GetTvOptionCount() > 0;
    // For an audio-only output this box and the loop box are both hidden, whatever the format
    // allows.
    UWindowsUtils::ShowWindow(mVideoOnlyCheck, video && !tv && row->MayHaveAudio());
    UWindowsUtils::ShowWindow(mLoopCheck, video && row->GetAllowLoop());
    Enable(mWmPanel, Allows(row, kInterfaceWmProfile));
    Enable(mRealPanel, Allows(row, kInterfaceRealProfile));
    UWindowsUtils::SetCheck(mVideoOnlyCheck, !output->GetWantsAudio());
    // The TV, Windows Media and Real panels follow the row alone; the video and audio panels below
    // need their flag as well.
    Enable(mTvPanel, tv);
    Enable(mVideoPanelA, video && Allows(row, kInterfaceVideo));
    Enable(mVideoComplexityPanel, video && Allows(row, kInterfaceRealVideo));
    Enable(mKeyFramePanel, video && Allows(row, kInterfaceRealKeyFrames));
    Enable(mAudioPanelA, audio && Allows(row, kInterfaceAudio));
    Enable(mAudioComplexityPanel, audio && Allows(row, kInterfaceRealAudio));
    EnableWebImagePanels(row->GetSplitterType());
}

// The screen follows at the next ReflectSplitterType or Refresh.
void CDynamicOutputTypeController::ReflectWantsAudio() { GetRow(); }

// Enabling recomputes every panel through Refresh instead of switching them all on, since the
// format may allow just some of them.
void CDynamicOutputTypeController::OnEnable(bool enabled) {
    if (enabled) {
        Refresh();
        return;
    }
    // The second video and audio panels are missing from the list because SetPanels leaves them
    // null in this class.
    for (CPanel* panel : {mTvPanel, mWmPanel, mRealPanel, mVideoPanelA, mAudioPanelA, mVideoComplexityPanel,
                          mKeyFramePanel, mAudioComplexityPanel, mNonWebImagePanel, mWebImagePanel})
        Enable(panel, false);
}

bool CDynamicOutputTypeController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        if (code == CMediaOutput2::kMediaOutputWantsVideoChanged) {
            // The list offers video or audio names by that flag.
            PopulateSplitterTypeCombo();
            // Refilling the list drops the selection, and the panels depend on the video flag too,
            // so this has to follow.
            ReflectSplitterType();
            return true;
        }
        if (code == CMediaOutput2::kMediaOutputWantsAudioChanged) {
            ReflectWantsAudio();
            return true;
        }
    }
    // The video version can be passed over because its one extra code, the audio change, is
    // already handled above.
    return COutputType2Controller::Respond(code, sender, p1, p2);
}
