/*
 * Runs the video page of the output settings: codec, picture size, frame rate, timecode regulation
 * and the choice of bit-rate panel. SetObjectSelf leads to SetOutput, which sets the track and
 * then the video info inside it; the controller listens to both. Enter methods write user input to
 * them, and their messages come back through Respond to the Reflect methods. The SetDefault
 * methods bring the values within what the codec, format or TV option allows. Setters can notify
 * at once and re-enter this class, so pointers are read again after such calls.
 */
#include "encodingui/settings/output/CVideoOutput2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "encodingui/settings/output/UQuickTimeSettings.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/outputs/UFilterUtils2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CVideoOutput2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"

#include <cstdlib>
#include <cstring>

namespace {

// Ties a rate to its display text. The table is searched both ways, by GetFrameRateText and
// GetFrameRate, so a listed rate survives the trip through the combo unchanged.
struct SFrameRateText {
    double rate;
    const char* text;
};

const SFrameRateText kFrameRateTexts[] = {
    {23.976, CVideoOutput2Controller::k23976fpsText}, {24.0, CVideoOutput2Controller::k24fpsText},
    {25.0, CVideoOutput2Controller::k25fpsText},      {29.97, CVideoOutput2Controller::k2997fpsText},
    {30.0, CVideoOutput2Controller::k30fpsText},      {59.94, CVideoOutput2Controller::k5994fpsText},
    {60.0, CVideoOutput2Controller::k60fpsText}};

// Offered when neither a TV option nor the format brings rates of its own. Rates missing from the
// table above are shown with two decimals, so 50 reads "50.00".
const double kDefaultFrameRates[] = {1, 2, 3, 4, 5, 8, 10, 12, 15, 23.976, 24, 25, 29.97, 30, 50, 60};

// Under either of these two values the TV standard dictates size, frame rate and timecode, and the
// Allow methods below withhold those choices.
bool IsTvStandard(LONG tv) { return tv == 1 || tv == 2; }

} // namespace

CVideoOutput2Controller::CVideoOutput2Controller()
    : mVideoInfo(nullptr), mAboutButton(nullptr), mSettingsButton(nullptr), mStatic1(nullptr),
      mSizeSeparator(nullptr), mStatic3(nullptr), mKeepSizeRadio(nullptr), mSpecifySizeRadio(nullptr),
      mWidthField(nullptr), mHeightField(nullptr), mSizeCombo(nullptr), mKeepFrameRateRadio(nullptr),
      mSpecifyFrameRateRadio(nullptr), mFrameRateCombo(nullptr), mRegulateCheck(nullptr),
      mQualityPanel(nullptr), mBitratePanel(nullptr), mQualityBitratePanel(nullptr), mModePanel(nullptr) {
    SetCodecsInfo(CVideoCodecsInfo::sInfo);
    // Paired with RemoveListener in the destructor.
    if (mCodecs)
        mCodecs->AddListener(this);
}

CVideoOutput2Controller::CVideoOutput2Controller(const CVideoOutput2Controller& other)
    : CTrackOutputController(other), mVideoInfo(other.mVideoInfo), mAboutButton(other.mAboutButton),
      mSettingsButton(other.mSettingsButton), mStatic1(other.mStatic1), mSizeSeparator(other.mSizeSeparator),
      mStatic3(other.mStatic3), mKeepSizeRadio(other.mKeepSizeRadio),
      mSpecifySizeRadio(other.mSpecifySizeRadio), mWidthField(other.mWidthField),
      mHeightField(other.mHeightField), mSizeCombo(other.mSizeCombo),
      mKeepFrameRateRadio(other.mKeepFrameRateRadio), mSpecifyFrameRateRadio(other.mSpecifyFrameRateRadio),
      mFrameRateCombo(other.mFrameRateCombo), mRegulateCheck(other.mRegulateCheck),
      mQualityPanel(other.mQualityPanel), mBitratePanel(other.mBitratePanel),
      mQualityBitratePanel(other.mQualityBitratePanel), mModePanel(other.mModePanel) {}

CVideoOutput2Controller& CVideoOutput2Controller::operator=(const CVideoOutput2Controller& other) {
    if (this == &other)
        return *this;
    CTrackOutputController::operator=(other);
    mVideoInfo = other.mVideoInfo;
    mAboutButton = other.mAboutButton;
    mSettingsButton = other.mSettingsButton;
    mStatic1 = other.mStatic1;
    mSizeSeparator = other.mSizeSeparator;
    mStatic3 = other.mStatic3;
    mKeepSizeRadio = other.mKeepSizeRadio;
    mSpecifySizeRadio = other.mSpecifySizeRadio;
    mWidthField = other.mWidthField;
    mHeightField = other.mHeightField;
    mSizeCombo = other.mSizeCombo;
    mKeepFrameRateRadio = other.mKeepFrameRateRadio;
    mSpecifyFrameRateRadio = other.mSpecifyFrameRateRadio;
    mFrameRateCombo = other.mFrameRateCombo;
    mRegulateCheck = other.mRegulateCheck;
    mQualityPanel = other.mQualityPanel;
    mBitratePanel = other.mBitratePanel;
    mQualityBitratePanel = other.mQualityBitratePanel;
    mModePanel = other.mModePanel;
    return *this;
}

// Lets go from the outside in: the object, then the track together with its video info, then the
// codec list. Each would otherwise keep a listener that no longer exists.
CVideoOutput2Controller::~CVideoOutput2Controller() {
    SetObject(nullptr, false);
    SetOutput(nullptr);
    if (mCodecs)
        mCodecs->RemoveListener(this);
}

// The cast holds because SetObjectSelf passes in the output's video track. A null mTrack stays
// null, so callers can test the result.
CVideoOutput2* CVideoOutput2Controller::GetVideoTrack() const { return static_cast<CVideoOutput2*>(mTrack); }

CComboBox* CVideoOutput2Controller::FrameRateCombo() const { return mFrameRateCombo; }

bool CVideoOutput2Controller::ListenToMessage(LONG message, void* p, void* q) {
    // The three entry fields share one message, and the sender tells them apart.
    if (message == CEntryField::kEntryCommitted) {
        if (UControlUtils::IsSender(p, mWidthField)) {
            EnterWidth();
            return true;
        }
        if (UControlUtils::IsSender(p, mHeightField)) {
            EnterHeight();
            return true;
        }
        if (UControlUtils::IsSender(p, mFrameRateCombo)) {
            EnterFrameRateByEditing();
            return true;
        }
    }
    // A dead sender must not be touched again, not even to remove a listener, so the pointers are
    // just cleared. The base class gets the message too and can do the same for what it holds.
    if (message == kMessageBroadcasterDied) {
        if (mVideoInfo && p == static_cast<CBroadcaster*>(mVideoInfo))
            mVideoInfo = nullptr;
        UControlUtils::ForgetEntry(p, mWidthField);
        UControlUtils::ForgetEntry(p, mHeightField);
        UControlUtils::ForgetEntry(p, mFrameRateCombo);
    }
    return CTrackOutputController::ListenToMessage(message, p, q);
}

void CVideoOutput2Controller::SetObjectSelf(CPersistObject* object) {
    CTrackOutputController::SetObjectSelf(object);
    SetOutput(GetMediaOutput() ? &GetMediaOutput()->GetVideoOutput() : nullptr);
}

// The base call comes first because it sets mTrack, from which the video info is taken. A null
// track thus clears the info as well.
void CVideoOutput2Controller::SetOutput(CTrackOutput* track) {
    CTrackOutputController::SetOutput(track);
    SetVideoInfo(mTrack ? &GetVideoTrack()->GetVideoInfo() : nullptr);
}

void CVideoOutput2Controller::SetVideoInfo(CVideoInfo2* info) {
    // Without this check the same info would be left and joined again for nothing. Otherwise the
    // old info is left before the pointer to it is overwritten.
    if (info == mVideoInfo)
        return;
    if (mVideoInfo)
        mVideoInfo->RemoveListener(this);
    mVideoInfo = info;
    if (mVideoInfo)
        mVideoInfo->AddListener(this);
}

void CVideoOutput2Controller::SetMoreControls(CButton* aboutButton, CButton* settingsButton,
                                              CButton* keepSizeRadio, CButton* specifySizeRadio,
                                              CEntryField* widthField, CEntryField* heightField,
                                              CComboBox* sizeCombo, CButton* keepFrameRateRadio,
                                              CButton* specifyFrameRateRadio, CEntryCombo* frameRateCombo,
                                              CButton* regulateCheck) {
    mAboutButton = aboutButton;
    mSettingsButton = settingsButton;
    mKeepSizeRadio = keepSizeRadio;
    mSpecifySizeRadio = specifySizeRadio;
    // The width, height and frame-rate entries are followed and not just stored, since their
    // committed text arrives through ListenToMessage.
    UControlUtils::FollowEntry(this, mWidthField, widthField);
    UControlUtils::FollowEntry(this, mHeightField, heightField);
    mSizeCombo = sizeCombo;
    mKeepFrameRateRadio = keepFrameRateRadio;
    mSpecifyFrameRateRadio = specifyFrameRateRadio;
    UControlUtils::FollowEntry(this, mFrameRateCombo, frameRateCombo);
    mRegulateCheck = regulateCheck;
}

void CVideoOutput2Controller::SetMoreStatics(CStatic* static1, CStatic* sizeSeparator, CStatic* static3) {
    mStatic1 = static1;
    mSizeSeparator = sizeSeparator;
    mStatic3 = static3;
}

void CVideoOutput2Controller::SetPanels(CPanel* qualityPanel, CPanel* bitratePanel,
                                        CPanel* qualityBitratePanel, CPanel* modePanel) {
    mQualityPanel = qualityPanel;
    mBitratePanel = bitratePanel;
    mQualityBitratePanel = qualityBitratePanel;
    mModePanel = modePanel;
}

// Enabling must not switch on all four panels: ReflectBitrateType picks the one that fits the
// codec. Disabling needs no choice and turns off every panel present.
void CVideoOutput2Controller::OnEnable(bool enable) {
    if (enable) {
        ReflectBitrateType();
        return;
    }
    CPanel* panels[] = {mQualityPanel, mBitratePanel, mQualityBitratePanel, mModePanel};
    for (CPanel* panel : panels)
        if (panel)
            panel->SetEnable(false);
}

bool CVideoOutput2Controller::IsCodecSupported(CCodecInfo* codec, CFormatType* format) {
    return CTrackOutputController::IsCodecSupported(codec, format);
}

void CVideoOutput2Controller::AddFixedSize(unsigned short width, unsigned short height) {
    UControlUtils::AddItem(mSizeCombo, GetFixedSizeText(width, height));
}

// Fills the size combo and also builds the text that ReflectSize looks up in it, so both sides
// agree. GetFixedSize reads this form back.
CString CVideoOutput2Controller::GetFixedSizeText(unsigned short width, unsigned short height) {
    CString text;
    text.Format("%d x %d", width, height);
    return text;
}

// The comparison is exact, which works for rates that come from the same literals. A computed rate
// such as 24000/1001 is not equal to 23.976 and comes out as "23.98".
CString CVideoOutput2Controller::GetFrameRateText(double rate) {
    for (const SFrameRateText& entry : kFrameRateTexts)
        if (entry.rate == rate)
            return entry.text;
    CString text;
    text.Format("%.2f", rate);
    return text;
}

// Table texts are tried first, as they need not be plain numbers. Other text goes to atof, so
// "12.00" gives 12 and text without a leading number gives 0.
double CVideoOutput2Controller::GetFrameRate(const char* text) {
    if (!text)
        return 0;
    for (const SFrameRateText& entry : kFrameRateTexts)
        if (strcmp(entry.text, text) == 0)
            return entry.rate;
    return atof(text);
}

// For "720 x 480" the first atoi stops at the space and gives 720, and the second skips the space
// after the x and gives 480. Without an x the result is false and both outputs stay untouched.
bool CVideoOutput2Controller::GetFixedSize(const char* text, unsigned short& width, unsigned short& height) {
    const char* x = text ? strchr(text, 'x') : nullptr;
    if (!x)
        return false;
    width = static_cast<unsigned short>(atoi(text));
    height = static_cast<unsigned short>(atoi(x + 1));
    return true;
}

// Keeping the source size needs a codec that takes free sizes. A block size of 0 marks one that
// offers a fixed list, so there the choice is withheld; with no codec nothing speaks against it.
bool CVideoOutput2Controller::AllowSameSize(LONG, DWORD) {
    if (!GetMediaOutput() || IsTvStandard(GetMediaOutput()->GetTvType()))
        return false;
    CCodecInfo* codec = GetCodec();
    return !codec || static_cast<CVideoCodecInfo*>(codec)->GetBlockSize() != 0;
}

bool CVideoOutput2Controller::AllowSameFrameRate(LONG, DWORD) {
    return GetMediaOutput() && !IsTvStandard(GetMediaOutput()->GetTvType());
}

bool CVideoOutput2Controller::AllowChangeFrameRate(LONG configureFlag, DWORD flag1) {
    return AllowSameFrameRate(configureFlag, flag1);
}

// Unlike the two checks above, this one also says yes when there is no media output.
bool CVideoOutput2Controller::AllowChangeRegulateTimecode(LONG, DWORD) {
    return !(GetMediaOutput() && IsTvStandard(GetMediaOutput()->GetTvType()));
}

bool CVideoOutput2Controller::AllowSettingsDialog(LONG, DWORD) {
    if (!GetObjectA())
        return false;
    // For QuickTime the dialog does not depend on the codec, so this is decided before the codec
    // is looked up.
    if (GetSplitterType() == kSplitterQuickTime)
        return true;
    CCodecInfo* codec = GetCodec();
    return codec && static_cast<CVideoCodecInfo*>(codec)->GetHasSettings();
}

void CVideoOutput2Controller::ShowAboutDialog() {
    if (GetMediaOutput())
        UFilterUtils2::PromptVideoAbout(GetMediaOutput()->GetVideoOutput().GetDisplayName());
}

// Movies get the movie services' dialog; every other type the installed
// codec's own, which fills the track's settings block.
void CVideoOutput2Controller::ShowSettingsDialog() {
    if (!GetMediaOutput())
        return;
    CVideoOutput2* video = &GetMediaOutput()->GetVideoOutput();
    if (GetSplitterType() == kSplitterQuickTime) {
        if (CFormatType* format = GetFormat())
            UQuickTimeSettings::ApplyQuickTimeVideoSettings(format->GetSplitterType(), video, true);
        return;
    }
    if (!video)
        return;
    const CHandle& stored = video->GetSettings();
    CHandle state(stored);
    UFilterUtils2::PromptVideoSetting(video->GetDisplayName(), state);
    // Sizes are compared first so that memcmp stays within both blocks, and two empty blocks count
    // as equal without their buffers being read. An unchanged block is not stored.
    bool same = state.GetSize() == stored.GetSize() &&
                (state.GetSize() == 0 || memcmp(state.GetBuffer(), stored.GetBuffer(), state.GetSize()) == 0);
    if (!same)
        video->SetSettings(state);
}

// Makes the same call as ShowSettingsDialog but with false as the last argument. Respond runs it
// when the track's settings change; types other than QuickTime are left alone.
void CVideoOutput2Controller::GetDefaultOutputSettings() {
    if (!GetObjectA() || GetSplitterType() != kSplitterQuickTime)
        return;
    if (CFormatType* format = GetFormat())
        UQuickTimeSettings::ApplyQuickTimeVideoSettings(format->GetSplitterType(),
                                                        &GetMediaOutput()->GetVideoOutput(), false);
}

CCodecInfo* CVideoOutput2Controller::GetDefaultCodec() {
    if (!mCodecs)
        return nullptr;
    ESplitterType type = GetSplitterType();
    // Used for the splitter types that have no case of their own below.
    const char* preferred = "Video 1";
    switch (type) {
    case kSplitterWindowsMedia:
        preferred = "Windows Media Video";
        break;
    case kSplitterQuickTime:
    case kSplitter3gp:
    case kSplitter3g2:
    case kSplitterMpeg4:
        preferred = "MPEG-4 Video";
        break;
    case kSplitterImageFiles:
    case kSplitterImageUpload:
        preferred = "JPG";
        break;
    default:
        break;
    }
    // The preferred name need only match in part. If no such codec is found, or it is not
    // activated, the choice falls to whatever the list returns for the splitter type alone.
    CCodecInfo* codec = mCodecs->FindCodecPartialName(type, preferred);
    if (codec && codec->IsActivated())
        return codec;
    return mCodecs->FindCodec(type);
}

void CVideoOutput2Controller::SetDefaultTvType() {
    if (!GetObjectA())
        return;
    CFormatType* format = GetFormat();
    if (!format)
        return;
    // A format with TV options needs a standard, so none becomes NTSC, while a standard already
    // chosen is kept. A format without such options is set back to none.
    if (format->GetTvOptionCount() > 0) {
        if (GetMediaOutput()->GetTvType() == CVideoOutput2::kTvNone)
            GetMediaOutput()->SetTvType(CVideoOutput2::kTvNtsc);
    } else {
        GetMediaOutput()->SetTvType(CVideoOutput2::kTvNone);
    }
}

CVideoCodecSize* CVideoOutput2Controller::GetDefaultSize() {
    if (!mVideoInfo)
        return nullptr;
    unsigned short width = mVideoInfo->GetWidth();
    unsigned short height = mVideoInfo->GetHeight();
    CTvCodecOption* tv = GetTvOption();
    if (tv) {
        // The current size is kept if the TV option lists it; otherwise the last size in the list
        // is taken. An empty list gives null, which SetDefaultSize takes as no change.
        CVideoCodecSize* size = tv->Find(width, height);
        if (!size && tv->GetSizeCount() > 0)
            size = tv->GetSize(tv->GetSizeCount() - 1);
        return size;
    }
    CCodecInfo* codec = GetCodec();
    if (!codec)
        return nullptr;
    return static_cast<CVideoCodecInfo*>(codec)->FindBestFit(width, height);
}

void CVideoOutput2Controller::SetDefaultSize() {
    CVideoCodecSize* size = GetDefaultSize();
    if (size && mVideoInfo) {
        mVideoInfo->SetWidth(size->GetWidth());
        mVideoInfo->SetHeight(size->GetHeight());
    }
    // A TV option prescribes its sizes, so keeping the source's size is switched off even if no
    // size was found above.
    if (GetTvOption() && GetVideoTrack())
        GetVideoTrack()->SetKeepSize(false);
}

void CVideoOutput2Controller::SetDefaultFrameRate() {
    if (!mVideoInfo)
        return;
    CTvCodecOption* tv = GetTvOption();
    // The TV option's rate is binding: the source's rate may not be kept, and timecode regulation
    // is turned on. Without a TV option the present rate moves to the closest fit the format
    // finds.
    if (tv) {
        mVideoInfo->SetFrameRate(tv->GetFrameRate());
        if (GetVideoTrack()) {
            GetVideoTrack()->SetKeepFrameRate(false);
            GetVideoTrack()->SetRegulateTimecode(true);
        }
        return;
    }
    CFormatType* format = GetFormat();
    if (format)
        mVideoInfo->SetFrameRate(format->FindBestFitFrameRate(mVideoInfo->GetFrameRate()));
}

void CVideoOutput2Controller::SetDefaultBitrateType() {
    CCodecInfo* codec = GetCodec();
    if (!codec || !mTrack)
        return;
    LONG offered = codec->GetEncoderControl();
    // One shared bit is enough to keep the track's present type.
    if (mTrack->GetEncoderControl() & offered)
        return;
    LONG chosen = 0;
    // Takes the lowest offered bit. If the codec offers 20, which is 4 and 16, the track gets 4.
    // The loop ends at 32, so 64 is tested after it, and a codec that offers nothing leaves 0.
    for (LONG bit = 1; bit <= 32; bit <<= 1)
        if (offered & bit) {
            chosen = bit;
            break;
        }
    if (!chosen && (offered & 64))
        chosen = 64;
    mTrack->SetEncoderControl(chosen);
}

// The order carries dependencies. Size and bit-rate type ask for the codec, so that is settled
// first; size and frame rate ask for the TV option, so the TV type comes before them.
void CVideoOutput2Controller::SetDefault() {
    SetDefaultCodec();
    SetDefaultTvType();
    SetDefaultSize();
    SetDefaultFrameRate();
    SetDefaultBitrateType();
}

// The choices the output's format allows; the frame-rate list only when asked.
void CVideoOutput2Controller::EnableFormatChoices(bool frameRateCombo) {
    CFormatType* format = GetFormat();
    if (!format)
        return;
    LONG configure = format->GetConfigureFlag();
    DWORD flag1 = format->GetFlag1();
    UWindowsUtils::EnableWindow(mKeepSizeRadio, AllowSameSize(configure, flag1));
    UWindowsUtils::EnableWindow(mKeepFrameRateRadio, AllowSameFrameRate(configure, flag1));
    if (frameRateCombo)
        UWindowsUtils::EnableWindow(mFrameRateCombo, AllowChangeFrameRate(configure, flag1));
    UWindowsUtils::EnableWindow(mRegulateCheck, AllowChangeRegulateTimecode(configure, flag1));
}

void CVideoOutput2Controller::ReflectOutputType() { EnableFormatChoices(true); }

void CVideoOutput2Controller::ReflectTvType() {
    if (GetObjectA())
        EnableFormatChoices(false);
}

// Width and height fields for a free size, the list of fixed sizes otherwise.
void CVideoOutput2Controller::ShowSizeFields(bool keep, bool freeSize) {
    // With keep set, none of the four is shown.
    UWindowsUtils::ShowWindow(mWidthField, !keep && freeSize);
    UWindowsUtils::ShowWindow(mSizeSeparator, !keep && freeSize);
    UWindowsUtils::ShowWindow(mHeightField, !keep && freeSize);
    UWindowsUtils::ShowWindow(mSizeCombo, !keep && !freeSize);
}

void CVideoOutput2Controller::ReflectCodec() {
    CTrackOutputController::ReflectCodec();
    CVideoOutput2* track = GetVideoTrack();
    CFormatType* format = GetFormat();
    if (!track || !format)
        return;
    LONG configure = format->GetConfigureFlag();
    DWORD flag1 = format->GetFlag1();
    CCodecInfo* codec = GetCodec();
    bool hasAbout = codec && static_cast<CVideoCodecInfo*>(codec)->GetHasAbout();
    UWindowsUtils::ShowWindow(mAboutButton, hasAbout);
    UWindowsUtils::ShowWindow(mSettingsButton, AllowSettingsDialog(configure, flag1));
    // A new TV type runs the defaults and this reflection again, and may move
    // the codec and the size permission: what follows reads them afterwards.
    SetDefaultTvType();
    // Read again because the call above may have replaced the track or the format.
    track = GetVideoTrack();
    if (!track || !GetFormat())
        return;
    bool keepSize = track->GetKeepSize();
    codec = GetCodec();
    bool sizeAllowed = AllowSameSize(configure, flag1);
    bool freeSize = !codec || static_cast<CVideoCodecInfo*>(codec)->GetBlockSize() != 0;
    ShowSizeFields(keepSize, freeSize);
    UWindowsUtils::EnableWindow(mKeepSizeRadio, sizeAllowed);
    // ShowSizeFields above still used the old value. When the track reports the change,
    // ReflectKeepSize shows the size controls.
    if (!sizeAllowed)
        track->SetKeepSize(false);
    bool sameFrameRate = AllowSameFrameRate(configure, flag1);
    UWindowsUtils::EnableWindow(mKeepFrameRateRadio, sameFrameRate);
    // The track is fetched anew, as switching off the kept size can notify listeners before it
    // returns.
    if (!sameFrameRate && GetVideoTrack())
        GetVideoTrack()->SetKeepFrameRate(false);
    UWindowsUtils::EnableWindow(mRegulateCheck, AllowChangeRegulateTimecode(configure, flag1));
    // Size and rate are first brought within the codec's limits, then the list is filled, and only
    // then is the size selected in it.
    SetDefaultSize();
    SetDefaultFrameRate();
    PopulateSizeCombo();
    ReflectSize();
    ReflectWidth();
    ReflectHeight();
    // Moves the page to the bit-rate panel that suits the new codec.
    ReflectBitrateType();
}

void CVideoOutput2Controller::ReflectKeepSize() {
    CVideoOutput2* track = GetVideoTrack();
    if (!track)
        return;
    bool keep = track->GetKeepSize();
    UWindowsUtils::SetCheck(mKeepSizeRadio, keep);
    UWindowsUtils::SetCheck(mSpecifySizeRadio, !keep);
    CCodecInfo* codec = GetCodec();
    // Free entry needs a codec with a block size and no TV option, as the TV option lists its own
    // sizes. Refresh calls this method after ReflectCodec, so this rule decides which size
    // controls end up visible.
    bool freeSize = !GetTvOption() && codec && static_cast<CVideoCodecInfo*>(codec)->GetBlockSize() != 0;
    ShowSizeFields(keep, freeSize);
}

void CVideoOutput2Controller::PopulateSizeCombo() {
    if (!UControlUtils::HasWindow(mSizeCombo))
        return;
    UControlUtils::ResetContent(mSizeCombo);
    // The TV option's sizes take precedence, and the codec's own list is used only without one.
    CTvCodecOption* tv = GetTvOption();
    if (tv) {
        for (int i = 0; i < tv->GetSizeCount(); ++i)
            AddFixedSize(tv->GetSize(i)->GetWidth(), tv->GetSize(i)->GetHeight());
        return;
    }
    CCodecInfo* codec = GetCodec();
    if (!codec)
        return;
    CVideoCodecInfo* video = static_cast<CVideoCodecInfo*>(codec);
    for (int i = 0; i < video->GetSizeCount(); ++i)
        AddFixedSize(video->GetSize(i)->GetWidth(), video->GetSize(i)->GetHeight());
}

// The size is shown here and also in the width and height fields, so a change of either number has
// to update both places.
void CVideoOutput2Controller::ReflectSize() {
    if (!mVideoInfo || !UControlUtils::HasWindow(mSizeCombo))
        return;
    UControlUtils::SelectOrShow(mSizeCombo,
                                GetFixedSizeText(mVideoInfo->GetWidth(), mVideoInfo->GetHeight()));
}

void CVideoOutput2Controller::ReflectWidth() {
    if (mVideoInfo)
        UControlUtils::SetNumber(mWidthField, mVideoInfo->GetWidth());
}

void CVideoOutput2Controller::ReflectHeight() {
    if (mVideoInfo)
        UControlUtils::SetNumber(mHeightField, mVideoInfo->GetHeight());
}

void CVideoOutput2Controller::ReflectKeepFrameRate() {
    CVideoOutput2* track = GetVideoTrack();
    if (!track)
        return;
    bool keep = track->GetKeepFrameRate();
    UWindowsUtils::SetCheck(mKeepFrameRateRadio, keep);
    UWindowsUtils::SetCheck(mSpecifyFrameRateRadio, !keep);
    UWindowsUtils::ShowWindow(mFrameRateCombo, !keep);
}

void CVideoOutput2Controller::AddFrameRateChoice(double rate) {
    UControlUtils::AddItem(mFrameRateCombo, GetFrameRateText(rate));
}

// Rates come from the first source that has them: the one rate of the TV option, then the format's
// list, then the default list.
void CVideoOutput2Controller::PopulateFrameRateCombo() {
    if (!UControlUtils::HasWindow(mFrameRateCombo))
        return;
    UControlUtils::ResetContent(mFrameRateCombo);
    CTvCodecOption* tv = GetTvOption();
    if (tv) {
        AddFrameRateChoice(tv->GetFrameRate());
        return;
    }
    CFormatType* format = GetFormat();
    if (format && format->GetFrameRateCount() > 0) {
        for (int i = 0; i < format->GetFrameRateCount(); ++i)
            AddFrameRateChoice(format->GetFrameRate(i));
        return;
    }
    for (double rate : kDefaultFrameRates)
        AddFrameRateChoice(rate);
}

void CVideoOutput2Controller::ReflectFrameRate() {
    if (!mVideoInfo || !UControlUtils::HasWindow(mFrameRateCombo))
        return;
    // Built by the same function as the list entries, so a listed rate is found by its text.
    UControlUtils::SelectOrShow(mFrameRateCombo, GetFrameRateText(mVideoInfo->GetFrameRate()));
}

void CVideoOutput2Controller::ReflectRegulateTimecode() {
    CVideoOutput2* track = GetVideoTrack();
    if (track)
        UWindowsUtils::SetCheck(mRegulateCheck, track->GetRegulateTimecode());
}

void CVideoOutput2Controller::ReflectBitrateType() {
    CCodecInfo* codec = GetCodec();
    if (!codec)
        return;
    LONG control = codec->GetEncoderControl();
    CPanel* active = nullptr;
    // The whole mask is compared, not single bits. A codec offering exactly one type gets a panel
    // made for it, while a mix such as 3, which is 1 and 2, needs the mode panel, where the type
    // can be chosen.
    switch (control) {
    case 0:
        break;
    case 1:
        active = mQualityPanel;
        break;
    case 2:
    case 4:
    case 8:
        active = mBitratePanel;
        break;
    case 16:
    case 32:
    case 64:
        active = mQualityBitratePanel;
        break;
    default:
        active = mModePanel;
        break;
    }
    CPanel* panels[] = {mQualityPanel, mBitratePanel, mQualityBitratePanel, mModePanel};
    // One pass switches the chosen panel on and the others off, so no two stay enabled. With a
    // mask of 0 all of them are disabled.
    for (CPanel* panel : panels)
        if (panel)
            panel->SetEnable(control != 0 && panel == active);
}

void CVideoOutput2Controller::EnterKeepSize(bool keep) {
    CVideoOutput2* track = GetVideoTrack();
    // When the setter returns false, the radio buttons are set back to what the track holds. On
    // success the track's message leads to the same redraw through Respond.
    if (track && !track->SetKeepSize(keep))
        ReflectKeepSize();
}

void CVideoOutput2Controller::EnterKeepFrameRate(bool keep) {
    CVideoOutput2* track = GetVideoTrack();
    if (track && !track->SetKeepFrameRate(keep))
        ReflectKeepFrameRate();
}

void CVideoOutput2Controller::EnterSize() {
    CVideoOutput2* track = GetVideoTrack();
    if (!track || !mVideoInfo || !UControlUtils::HasWindow(mSizeCombo))
        return;
    // The radio buttons are brought in line first, so that they are right even if no size is
    // selected and the method ends early.
    UWindowsUtils::SetCheck(mKeepSizeRadio, track->GetKeepSize());
    UWindowsUtils::SetCheck(mSpecifySizeRadio, !track->GetKeepSize());
    if (!UControlUtils::HasSelection(mSizeCombo))
        return;
    unsigned short width = 0;
    unsigned short height = 0;
    if (!GetFixedSize(UControlUtils::GetSelectedText(mSizeCombo), width, height))
        return;
    bool changed = mVideoInfo->SetWidth(width);
    // The width's notification may have run the defaults and let go of the info.
    if (mVideoInfo)
        changed = mVideoInfo->SetHeight(height) || changed;
    if (!changed)
        ReflectSize();
}

void CVideoOutput2Controller::EnterWidth() {
    if (!mVideoInfo || !UControlUtils::HasWindow(mWidthField))
        return;
    // A width that is not taken leaves the typed number in the field, so the stored one is written
    // back.
    if (!mVideoInfo->SetWidth(static_cast<unsigned short>(UControlUtils::GetNumber(mWidthField))))
        ReflectWidth();
}

void CVideoOutput2Controller::EnterHeight() {
    if (!mVideoInfo || !UControlUtils::HasWindow(mHeightField))
        return;
    if (!mVideoInfo->SetHeight(static_cast<unsigned short>(UControlUtils::GetNumber(mHeightField))))
        ReflectHeight();
}

void CVideoOutput2Controller::EnterFrameRate() {
    if (!mVideoInfo || !UControlUtils::HasSelection(mFrameRateCombo))
        return;
    double rate = GetFrameRate(UControlUtils::GetSelectedText(mFrameRateCombo));
    CFormatType* format = GetFormat();
    // A listed rate is moved to the nearest fit of the format. The stored rate can then differ
    // from the selected text, so the combo is reflected whatever SetFrameRate returned.
    if (format)
        rate = format->FindBestFitFrameRate(rate);
    mVideoInfo->SetFrameRate(rate);
    ReflectFrameRate();
}

void CVideoOutput2Controller::EnterFrameRateByEditing() {
    if (!mVideoInfo || !UControlUtils::HasWindow(mFrameRateCombo))
        return;
    // Reads the text in the edit part, since typed text need not be a list entry. Here the rate is
    // passed on without fitting it to the format.
    if (!mVideoInfo->SetFrameRate(GetFrameRate(UControlUtils::GetText(mFrameRateCombo))))
        ReflectFrameRate();
}

void CVideoOutput2Controller::EnterRegulateTimecode() {
    CVideoOutput2* track = GetVideoTrack();
    if (!track || !UControlUtils::HasWindow(mRegulateCheck))
        return;
    if (!track->SetRegulateTimecode(UWindowsUtils::GetCheck(mRegulateCheck)))
        ReflectRegulateTimecode();
}

// Permissions come first, then lists before the values selected in them, since emptying a combo
// drops its selection. ReflectCodec may correct size and rate, so the steps showing those follow
// it. The bit-rate panels are reached through ReflectCodec.
void CVideoOutput2Controller::Refresh() {
    ReflectOutputType();
    ReflectTvType();
    PopulateCodecCombo();
    ReflectCodec();
    ReflectQuality();
    ReflectKeepSize();
    PopulateSizeCombo();
    ReflectSize();
    ReflectWidth();
    ReflectHeight();
    ReflectKeepFrameRate();
    PopulateFrameRateCombo();
    ReflectFrameRate();
    ReflectRegulateTimecode();
}

// Builds a one-line summary of codec, size and frame rate, for example "JPG, 320 x 240, 12.00".
// Without a track or video info the base class supplies the text.
const char* CVideoOutput2Controller::GetText() {
    CVideoOutput2* track = GetVideoTrack();
    if (!track || !mVideoInfo)
        return CObjectController2::GetText();
    CString text = track->GetDisplayName();
    text += ", ";
    text += track->GetKeepSize() ? CString(kOriginalSizeText)
                                 : GetFixedSizeText(mVideoInfo->GetWidth(), mVideoInfo->GetHeight());
    text += ", ";
    text += track->GetKeepFrameRate() ? CString(kOriginalFrameRateText)
                                      : GetFrameRateText(mVideoInfo->GetFrameRate());
    // The local string is destroyed on return, so a pointer into it would dangle; the text is
    // handed to UStringBuffer instead.
    return UStringBuffer::Text(text);
}

bool CVideoOutput2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == static_cast<CBroadcaster*>(mVideoInfo)) {
        switch (code) {
        case CImageInfo2::kImageInfoWidthChanged:
            // The fixed-size combo shows width and height together, so it is updated along with
            // the single field.
            ReflectSize();
            ReflectWidth();
            return true;
        case CImageInfo2::kImageInfoHeightChanged:
            ReflectSize();
            ReflectHeight();
            return true;
        case CVideoInfo2::kVideoInfoFrameRateChanged:
            ReflectFrameRate();
            return true;
        default:
            break;
        }
    }
    if (sender && sender == static_cast<CBroadcaster*>(mTrack)) {
        switch (code) {
        case CTrackOutput::kTrackOutputDisplayNameChanged:
            // The track's display name identifies its codec. ReflectCodec may change the TV type,
            // on which the default size depends, so it runs first. The bit-rate type comes last,
            // as the new codec may not offer the one in use.
            ReflectCodec();
            SetDefaultSize();
            SetDefaultBitrateType();
            return true;
        case CVideoOutput2::kVideoOutputKeepSizeChanged:
            ReflectKeepSize();
            return true;
        case CVideoOutput2::kVideoOutputKeepFrameRateChanged:
            ReflectKeepFrameRate();
            return true;
        case CVideoOutput2::kVideoOutputRegulateTimecodeChanged:
            ReflectRegulateTimecode();
            return true;
        case CVideoOutput2::kVideoOutputSettingsChanged:
            GetDefaultOutputSettings();
            return true;
        default:
            break;
        }
    }
    // Reached for other senders and for codes that neither switch handles.
    return CTrackOutputController::Respond(code, sender, p1, p2);
}
