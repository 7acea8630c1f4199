/*
 * Drives the audio settings of an output: codec, sample rate, channels, bits per sample and bit
 * rate, each limited by the level above. Lookups walk from the TV option or codec to a rate entry,
 * then a channel entry, then a bits entry that holds the bit rates. Populate and Reflect methods
 * run down that chain to redraw, and SetDefault methods run down it to move the settings to
 * offered values. Enter methods write the user's pick to the model, whose broadcasts reach
 * Respond; it redraws first and then applies the defaults below the changed level.
 */
#include "encodingui/settings/output/CAudioOutput2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CTrackOutput.h"
#include "mfcutils/app/UWindowsUtils.h"

#include <cstdlib>
#include <cstring>

namespace {

struct SValueText {
    ULONG value;
    const char* text;
};

const SValueText kSampleRateTexts[] = {
    {8000, CAudioOutput2Controller::k8khzText},   {11025, CAudioOutput2Controller::k11khzText},
    {16000, CAudioOutput2Controller::k16khzText}, {22050, CAudioOutput2Controller::k22khzText},
    {24000, CAudioOutput2Controller::k24khzText}, {32000, CAudioOutput2Controller::k32khzText},
    {44100, CAudioOutput2Controller::k44khzText}, {48000, CAudioOutput2Controller::k48khzText},
    {96000, CAudioOutput2Controller::k96khzText}};

const SValueText kChannelTexts[] = {{1, CAudioOutput2Controller::kMonoText},
                                    {2, CAudioOutput2Controller::kStereoText}};

const SValueText kBitsTexts[] = {{0, CAudioOutput2Controller::k0bitText},
                                 {8, CAudioOutput2Controller::k8bitText},
                                 {16, CAudioOutput2Controller::k16bitText},
                                 {24, CAudioOutput2Controller::k24bitText}};

// A value without a row falls back to its plain number, so a rate of 12000 still gets a label,
// "12000", that ValueOf can read back.
template <size_t N> CString TextOf(const SValueText (&table)[N], ULONG value) {
    for (const SValueText& entry : table)
        if (entry.value == value)
            return entry.text;
    CString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}

// The reverse of TextOf. Labels are compared before atoi is tried, because a label need not begin
// with its value. Null, or text with no leading number, gives 0.
template <size_t N> ULONG ValueOf(const SValueText (&table)[N], const char* text) {
    if (!text)
        return 0;
    for (const SValueText& entry : table)
        if (strcmp(entry.text, text) == 0)
            return entry.value;
    return static_cast<ULONG>(atoi(text));
}

// TV types 1 and 2 rule out automatic settings; other values, such as 0, leave them allowed.
bool IsTvStandard(LONG tv) { return tv == 1 || tv == 2; }

} // namespace

CAudioOutput2Controller::CAudioOutput2Controller()
    : mLameCodec(nullptr), mAudioInfo(nullptr), mAutomaticRadio(nullptr), mSpecifyRadio(nullptr),
      mChannelCombo(nullptr), mSampleRateCombo(nullptr), mBitsCombo(nullptr), mSettingsLabel(nullptr),
      mSampleRateLabel(nullptr), mChannelLabel(nullptr), mBitsLabel(nullptr) {
    // Using the audio codec list here is what GetAudioCodec relies on for its unchecked cast.
    SetCodecsInfo(CAudioCodecsInfo::sInfo);
    if (mCodecs) {
        // The destructor undoes this registration and the one on the LAME codec. Either pointer
        // can be null and is tested there as well.
        mCodecs->AddListener(this);
        // Switching the LAME encoder on or off changes what MP3 outputs get.
        mLameCodec = mCodecs->FindCodec(kSplitterWav, kLameDllText);
        if (mLameCodec)
            mLameCodec->AddListener(this);
    }
}

CAudioOutput2Controller::CAudioOutput2Controller(const CAudioOutput2Controller& other)
    : CTrackOutputController(other), mLameCodec(other.mLameCodec), mAudioInfo(other.mAudioInfo),
      mAutomaticRadio(other.mAutomaticRadio), mSpecifyRadio(other.mSpecifyRadio),
      mChannelCombo(other.mChannelCombo), mSampleRateCombo(other.mSampleRateCombo),
      mBitsCombo(other.mBitsCombo), mSettingsLabel(other.mSettingsLabel),
      mSampleRateLabel(other.mSampleRateLabel), mChannelLabel(other.mChannelLabel),
      mBitsLabel(other.mBitsLabel) {}

CAudioOutput2Controller& CAudioOutput2Controller::operator=(const CAudioOutput2Controller& other) {
    if (this == &other)
        return *this;
    CTrackOutputController::operator=(other);
    mLameCodec = other.mLameCodec;
    mAudioInfo = other.mAudioInfo;
    mAutomaticRadio = other.mAutomaticRadio;
    mSpecifyRadio = other.mSpecifyRadio;
    mChannelCombo = other.mChannelCombo;
    mSampleRateCombo = other.mSampleRateCombo;
    mBitsCombo = other.mBitsCombo;
    mSettingsLabel = other.mSettingsLabel;
    mSampleRateLabel = other.mSampleRateLabel;
    mChannelLabel = other.mChannelLabel;
    mBitsLabel = other.mBitsLabel;
    return *this;
}

CAudioOutput2Controller::~CAudioOutput2Controller() {
    // Unbinds while this class's overrides can still run, which they no longer could from a base
    // class destructor. SetOutput(nullptr) also ends the listening to mAudioInfo.
    SetObject(nullptr, false);
    SetOutput(nullptr);
    if (mLameCodec)
        mLameCodec->RemoveListener(this);
    if (mCodecs)
        mCodecs->RemoveListener(this);
}

CAudioOutput2* CAudioOutput2Controller::GetAudioTrack() const { return static_cast<CAudioOutput2*>(mTrack); }

CAudioCodecInfo* CAudioOutput2Controller::GetAudioCodec() {
    return static_cast<CAudioCodecInfo*>(GetCodec());
}

bool CAudioOutput2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied) {
        // Compared as CBroadcaster pointers, because the address of that base part may differ from
        // the address of the whole object. Clearing the member keeps SetAudioInfo and the
        // destructor from calling RemoveListener on a dead object.
        if (mAudioInfo && p == static_cast<CBroadcaster*>(mAudioInfo))
            mAudioInfo = nullptr;
        if (mLameCodec && p == static_cast<CBroadcaster*>(mLameCodec))
            mLameCodec = nullptr;
    }
    return CTrackOutputController::ListenToMessage(message, p, q);
}

void CAudioOutput2Controller::SetObjectSelf(CPersistObject* object) {
    CTrackOutputController::SetObjectSelf(object);
    // An object that yields no media output unbinds the track, and with it the audio info.
    SetOutput(GetMediaOutput() ? &GetMediaOutput()->GetAudioOutput() : nullptr);
}

void CAudioOutput2Controller::SetOutput(CTrackOutput* track) {
    CTrackOutputController::SetOutput(track);
    // Reads mTrack, so the base call that binds the track has to come first.
    SetAudioInfo(mTrack ? &GetAudioTrack()->GetAudioInfo() : nullptr);
}

void CAudioOutput2Controller::SetAudioInfo(CAudioInfo2* info) {
    // Rebinding the same info is a no-op, so the listener is not removed and added again.
    if (info == mAudioInfo)
        return;
    if (mAudioInfo)
        mAudioInfo->RemoveListener(this);
    mAudioInfo = info;
    if (mAudioInfo)
        mAudioInfo->AddListener(this);
}

void CAudioOutput2Controller::SetMoreControls(CButton* automaticRadio, CButton* specifyRadio,
                                              CComboBox* sampleRateCombo, CComboBox* channelCombo,
                                              CComboBox* bitsCombo) {
    mAutomaticRadio = automaticRadio;
    mSpecifyRadio = specifyRadio;
    mSampleRateCombo = sampleRateCombo;
    mChannelCombo = channelCombo;
    mBitsCombo = bitsCombo;
}

void CAudioOutput2Controller::SetMoreStatics(CStatic* settingsLabel, CStatic* sampleRateLabel,
                                             CStatic* channelLabel, CStatic* bitsLabel) {
    mSettingsLabel = settingsLabel;
    mSampleRateLabel = sampleRateLabel;
    mChannelLabel = channelLabel;
    mBitsLabel = bitsLabel;
}

CString CAudioOutput2Controller::GetSampleRateText(ULONG rate) { return TextOf(kSampleRateTexts, rate); }

CString CAudioOutput2Controller::GetChannelText(unsigned short channels) {
    return TextOf(kChannelTexts, channels);
}

CString CAudioOutput2Controller::GetBitsPerSampleText(unsigned short bits) {
    return TextOf(kBitsTexts, bits);
}

ULONG CAudioOutput2Controller::GetSampleRate(const char* text) { return ValueOf(kSampleRateTexts, text); }

unsigned short CAudioOutput2Controller::GetChannel(const char* text) {
    return static_cast<unsigned short>(ValueOf(kChannelTexts, text));
}

unsigned short CAudioOutput2Controller::GetBitsPerSample(const char* text) {
    return static_cast<unsigned short>(ValueOf(kBitsTexts, text));
}

// Finds the entry for the model's current sample rate, in the TV option if one applies and
// otherwise in the codec. With ignoreTv the codec's own table is used regardless, which the bit
// rate methods need. Null covers a missing info or codec as well as a rate that is not offered.
CAudioCodecSampleRate* CAudioOutput2Controller::GetAudioCodecSampleRate(bool ignoreTv) {
    if (!mAudioInfo)
        return nullptr;
    CTvCodecOption* tv = ignoreTv ? nullptr : GetTvOption();
    if (tv)
        return tv->Find(mAudioInfo->GetSampleRate());
    CAudioCodecInfo* codec = GetAudioCodec();
    return codec ? codec->Find(mAudioInfo->GetSampleRate()) : nullptr;
}

// Builds on the rate lookup, so a null there gives null here. GetAudioCodecBitsPerSample continues
// from this method in the same way.
CAudioCodecChannel* CAudioOutput2Controller::GetAudioCodecChannel(bool ignoreTv) {
    CAudioCodecSampleRate* rate = GetAudioCodecSampleRate(ignoreTv);
    return rate && mAudioInfo ? rate->Find(mAudioInfo->GetChannel()) : nullptr;
}

CAudioCodecBitsPerSample* CAudioOutput2Controller::GetAudioCodecBitsPerSample(bool ignoreTv) {
    CAudioCodecChannel* channel = GetAudioCodecChannel(ignoreTv);
    return channel && mAudioInfo ? channel->Find(mAudioInfo->GetBitsPerSample()) : nullptr;
}

ULONG CAudioOutput2Controller::FindBestFit(ULONG& sampleRate, unsigned short& channels, unsigned short& bits,
                                           unsigned char quality) {
    CAudioCodecInfo* codec = GetAudioCodec();
    if (!codec)
        return 0;
    // The caller's three references go to the codec along with a bit rate that starts at 0.
    // Without a codec they keep their values and the result is 0.
    ULONG bitrate = 0;
    codec->FindBestFit(sampleRate, channels, bits, bitrate, quality);
    return bitrate;
}

bool CAudioOutput2Controller::IsCodecSupported(CCodecInfo* codec, CFormatType* format) {
    // The base check runs first and can end the test before the cast. A codec without sample rates
    // is refused, since every lower level hangs off a rate.
    return CTrackOutputController::IsCodecSupported(codec, format) &&
           static_cast<CAudioCodecInfo*>(codec)->GetSampleRateCount() > 0;
}

bool CAudioOutput2Controller::AllowAutomatic(LONG, DWORD) {
    // Decided by the TV type alone, so the format's flags are ignored. Without a media output,
    // automatic is not allowed.
    return GetMediaOutput() && !IsTvStandard(GetMediaOutput()->GetTvType());
}

bool CAudioOutput2Controller::AllowChangeBitrate(LONG, DWORD) {
    CAudioCodecBitsPerSample* bits = GetAudioCodecBitsPerSample(false);
    // The 128000 is only a probe: a nonzero answer means that the current rate, channel and bits
    // combination has a bit rate to choose, whatever the track's own bit rate is.
    return bits && bits->FindBestFitBitrate(128000) != 0;
}

CCodecInfo* CAudioOutput2Controller::GetDefaultCodec() {
    if (!mCodecs)
        return nullptr;
    ESplitterType type = GetSplitterType();
    CCodecInfo* preferred = nullptr;
    // Three container types look for a particular codec by part of its name. The others look for
    // PCM, first as an exact name and then as part of one.
    switch (type) {
    case kSplitterMp3:
        preferred = mCodecs->FindCodecPartialName(type, kLameDllText);
        break;
    case kSplitterQuickTime:
        preferred = mCodecs->FindCodecPartialName(type, "IMA 4:1");
        break;
    case kSplitterOgg:
        preferred = mCodecs->FindCodecPartialName(type, "Vorbis Encoder");
        break;
    default:
        preferred = mCodecs->FindCodec(type, "PCM");
        if (!preferred)
            preferred = mCodecs->FindCodecPartialName(type, "PCM");
        break;
    }
    // A preferred codec that is missing or not activated gives way to the list's own choice for
    // the type.
    if (preferred && preferred->IsActivated())
        return preferred;
    return mCodecs->FindCodec(type);
}

void CAudioOutput2Controller::SetDefault() {
    // The codec comes first because the search for a rate depends on it. SetDefaultSampleRate then
    // goes on by itself through channels and bits to the bit rate.
    SetDefaultCodec();
    SetDefaultAutoSetting();
    SetDefaultSampleRate();
}

void CAudioOutput2Controller::SetDefaultAutoSetting() {
    // Only switches automatic off, and only under a TV option; otherwise the track keeps its
    // setting.
    if (GetTvOption() && GetAudioTrack())
        GetAudioTrack()->SetAutoSettings(false);
}

CAudioCodecSampleRate* CAudioOutput2Controller::GetDefaultSampleRate() {
    if (!mAudioInfo)
        return nullptr;
    CTvCodecOption* tv = GetTvOption();
    if (tv) {
        // Keeps the current rate if the TV option has it, and otherwise takes the last one listed:
        // with three rates, the one at index 2. A TV option without rates gives null.
        CAudioCodecSampleRate* rate = tv->Find(mAudioInfo->GetSampleRate());
        if (!rate && tv->GetSampleRateCount() > 0)
            rate = tv->GetSampleRate(tv->GetSampleRateCount() - 1);
        return rate;
    }
    CAudioCodecInfo* codec = GetAudioCodec();
    if (!codec)
        return nullptr;
    // The search gets a local copy, so the model's rate changes only through SetDefaultSampleRate.
    ULONG rate = mAudioInfo->GetSampleRate();
    return codec->FindBestFit(rate);
}

void CAudioOutput2Controller::SetDefaultSampleRate() {
    CAudioCodecSampleRate* rate = GetDefaultSampleRate();
    if (!rate || !mAudioInfo)
        return;
    // Must be stored before the next call, which looks up channels under the model's current rate.
    // That direct call runs the rest of the chain even when the rate was already right. If no rate
    // is found, the chain stops and the lower settings stay as they are.
    mAudioInfo->SetSampleRate(rate->GetSampleRate());
    SetDefaultChannel();
}

CAudioCodecChannel* CAudioOutput2Controller::GetDefaultChannel() {
    CAudioCodecSampleRate* rate = GetAudioCodecSampleRate(false);
    if (!rate || !mAudioInfo)
        return nullptr;
    unsigned short channels = mAudioInfo->GetChannel();
    return rate->FindBestFit(channels);
}

void CAudioOutput2Controller::SetDefaultChannel() {
    CAudioCodecChannel* channel = GetDefaultChannel();
    if (!channel || !mAudioInfo)
        return;
    // Stored first for the same reason: the bits entries are looked up under the model's current
    // channel count.
    mAudioInfo->SetChannel(channel->GetChannel());
    SetDefaultBitsPerSample();
}

CAudioCodecBitsPerSample* CAudioOutput2Controller::GetDefaultBitsPerSample() {
    CAudioCodecChannel* channel = GetAudioCodecChannel(false);
    if (!channel || !mAudioInfo)
        return nullptr;
    unsigned short bits = mAudioInfo->GetBitsPerSample();
    return channel->FindBestFit(bits);
}

void CAudioOutput2Controller::SetDefaultBitsPerSample() {
    CAudioCodecBitsPerSample* bits = GetDefaultBitsPerSample();
    if (!bits || !mAudioInfo)
        return;
    // The bit rate entry is found through this value, so it too has to be in the model before the
    // next step.
    mAudioInfo->SetBitsPerSample(bits->GetBitsPerSample());
    SetDefaultBitrate();
}

void CAudioOutput2Controller::SetDefaultBitrate() {
    // Bit rates come from the codec's own table even when a TV option limits the other settings.
    // If that table lacks the current combination, the track keeps its bit rate.
    CAudioCodecBitsPerSample* bits = GetAudioCodecBitsPerSample(true);
    if (bits && mTrack)
        mTrack->SetBitrate(bits->FindBestFitBitrate(mTrack->GetBitrate()));
}

void CAudioOutput2Controller::PopulateBitrateCombo() {
    if (!UControlUtils::HasWindow(mBitrateCombo))
        return;
    UControlUtils::ResetContent(mBitrateCombo);
    // Ignores the TV option as SetDefaultBitrate does, so the list and the default come from the
    // same table.
    CAudioCodecBitsPerSample* bits = GetAudioCodecBitsPerSample(true);
    if (!bits)
        return;
    for (int i = 0; i < bits->GetBitrateCount(); ++i)
        AddBitrateChoice(bits->GetBitrate(i));
}

void CAudioOutput2Controller::PopulateSampleRateCombo() {
    if (!UControlUtils::HasWindow(mSampleRateCombo))
        return;
    UControlUtils::ResetContent(mSampleRateCombo);
    CTvCodecOption* tv = GetTvOption();
    // A TV option replaces the codec's rates instead of adding to them. GetAudioCodecSampleRate
    // makes the same choice, so rates listed here can also be looked up.
    if (tv) {
        for (int i = 0; i < tv->GetSampleRateCount(); ++i)
            UControlUtils::AddItem(mSampleRateCombo,
                                   GetSampleRateText(tv->GetSampleRate(i)->GetSampleRate()));
        return;
    }
    CAudioCodecInfo* codec = GetAudioCodec();
    if (!codec)
        return;
    for (int i = 0; i < codec->GetSampleRateCount(); ++i)
        UControlUtils::AddItem(mSampleRateCombo, GetSampleRateText(codec->GetSampleRate(i)->GetSampleRate()));
}

void CAudioOutput2Controller::PopulateChannelCombo() {
    if (!UControlUtils::HasWindow(mChannelCombo))
        return;
    UControlUtils::ResetContent(mChannelCombo);
    // The choices depend on the model's current rate. If that rate is not offered, the combo stays
    // empty, as it has already been reset.
    CAudioCodecSampleRate* rate = GetAudioCodecSampleRate(false);
    if (!rate)
        return;
    for (int i = 0; i < rate->GetChannelCount(); ++i)
        UControlUtils::AddItem(mChannelCombo, GetChannelText(rate->GetChannel(i)->GetChannel()));
}

void CAudioOutput2Controller::PopulateBitsPerSampleCombo() {
    if (!UControlUtils::HasWindow(mBitsCombo))
        return;
    UControlUtils::ResetContent(mBitsCombo);
    // Depends on both the rate and the channel count in the model, so this list has to be refilled
    // after a change to either.
    CAudioCodecChannel* channel = GetAudioCodecChannel(false);
    if (!channel)
        return;
    for (int i = 0; i < channel->GetBitsPerSampleCount(); ++i)
        UControlUtils::AddItem(mBitsCombo,
                               GetBitsPerSampleText(channel->GetBitsPerSample(i)->GetBitsPerSample()));
}

void CAudioOutput2Controller::ReflectOutputType() {
    CFormatType* format = GetFormat();
    if (!format)
        return;
    // Each Allow test gets the format's flags, but AllowAutomatic and AllowChangeBitrate ignore
    // them and go by the TV type and the codec tables.
    LONG configure = format->GetConfigureFlag();
    DWORD flag1 = format->GetFlag1();
    UWindowsUtils::EnableWindow(mAutomaticRadio, AllowAutomatic(configure, flag1));
    UWindowsUtils::EnableWindow(mSampleRateCombo, AllowChangeSampleRate(configure, flag1));
    UWindowsUtils::EnableWindow(mChannelCombo, AllowChangeChannel(configure, flag1));
    UWindowsUtils::EnableWindow(mBitsCombo, AllowChangeBitsPerSample(configure, flag1));
    UWindowsUtils::EnableWindow(mBitrateCombo, AllowChangeBitrate(configure, flag1));
}

void CAudioOutput2Controller::ReflectTvType() {
    if (!GetObjectA())
        return;
    // Only the automatic radio is updated, since it is the one control here whose enabled state
    // follows directly from the TV type.
    CFormatType* format = GetFormat();
    if (format)
        UWindowsUtils::EnableWindow(mAutomaticRadio,
                                    AllowAutomatic(format->GetConfigureFlag(), format->GetFlag1()));
}

void CAudioOutput2Controller::ReflectCodec() {
    CTrackOutputController::ReflectCodec();
    // The new codec brings its own rates, so the list is refilled before ReflectSampleRate selects
    // in it and carries the redraw down to the bit rate.
    PopulateSampleRateCombo();
    ReflectSampleRate();
}

void CAudioOutput2Controller::ReflectAutoSettings() {
    CAudioOutput2* track = GetAudioTrack();
    if (!track)
        return;
    // Automatic mode shows the quality slider in place of the rate and channel controls; specify
    // mode does the reverse.
    bool automatic = track->GetAutoSettings();
    UWindowsUtils::SetCheck(mAutomaticRadio, automatic);
    UWindowsUtils::SetCheck(mSpecifyRadio, !automatic);
    UWindowsUtils::ShowWindow(mSampleRateLabel, !automatic);
    UWindowsUtils::ShowWindow(mSampleRateCombo, !automatic);
    UWindowsUtils::ShowWindow(mChannelLabel, !automatic);
    UWindowsUtils::ShowWindow(mChannelCombo, !automatic);
    UWindowsUtils::ShowWindow(mQualityLabel, automatic);
    UWindowsUtils::ShowWindow(mQualitySlider, automatic);
    UWindowsUtils::ShowWindow(mQualityText, automatic);
    // The bits and bit rate controls also depend on the codec tables, so their visibility is
    // worked out in this call and in the ReflectBitrate it leads to.
    ReflectBitsPerSample();
}

void CAudioOutput2Controller::ReflectSampleRate() {
    if (mAudioInfo && UControlUtils::HasWindow(mSampleRateCombo))
        UControlUtils::SelectExact(mSampleRateCombo, GetSampleRateText(mAudioInfo->GetSampleRate()));
    // Runs even when the rate combo has no window or there is no audio info, so the lower levels
    // are still redrawn.
    PopulateChannelCombo();
    ReflectChannel();
}

void CAudioOutput2Controller::ReflectChannel() {
    if (mAudioInfo && UControlUtils::HasWindow(mChannelCombo))
        UControlUtils::SelectExact(mChannelCombo, GetChannelText(mAudioInfo->GetChannel()));
    // The list must match the current channel count before a bits value is selected in it.
    PopulateBitsPerSampleCombo();
    ReflectBitsPerSample();
}

void CAudioOutput2Controller::ReflectBitsPerSample() {
    CAudioOutput2* track = GetAudioTrack();
    if (!track)
        return;
    CAudioCodecChannel* channel = GetAudioCodecChannel(false);
    // The bits controls appear only if 8, 16 or 24 is offered. A channel entry that lists just 0
    // bits keeps them hidden, even in specify mode.
    bool offered = channel && (channel->Find(8) || channel->Find(16) || channel->Find(24));
    bool shown = offered && !track->GetAutoSettings();
    UWindowsUtils::ShowWindow(mBitsLabel, shown);
    UWindowsUtils::ShowWindow(mBitsCombo, shown);
    if (mAudioInfo && UControlUtils::HasWindow(mBitsCombo))
        UControlUtils::SelectExact(mBitsCombo, GetBitsPerSampleText(mAudioInfo->GetBitsPerSample()));
    PopulateBitrateCombo();
    ReflectBitrate();
}

void CAudioOutput2Controller::ReflectBitrate() {
    CAudioOutput2* track = GetAudioTrack();
    if (!track)
        return;
    CTrackOutputController::ReflectBitrate();
    CFormatType* format = GetFormat();
    if (!format)
        return;
    // Adds the visibility rule to the base class's display: the bit rate shows only when the
    // current combination has one to choose and the settings are not automatic.
    bool shown =
        AllowChangeBitrate(format->GetConfigureFlag(), format->GetFlag1()) && !track->GetAutoSettings();
    UWindowsUtils::ShowWindow(mBitrateLabel, shown);
    UWindowsUtils::ShowWindow(mBitrateCombo, shown);
}

void CAudioOutput2Controller::EnterAutoSettings(bool automatic) {
    CAudioOutput2* track = GetAudioTrack();
    // After a false result the radios may no longer match the track, so they are set again from
    // it. Success is shown through Respond.
    if (track && !track->SetAutoSettings(automatic))
        ReflectAutoSettings();
}

void CAudioOutput2Controller::EnterSampleRate() {
    if (!mAudioInfo || !UControlUtils::HasWindow(mSampleRateCombo))
        return;
    // The label goes back to a number before it is stored. A false result restores the combo, and
    // an accepted rate comes back through Respond, which also adjusts the channels.
    if (!mAudioInfo->SetSampleRate(GetSampleRate(UControlUtils::GetSelectedText(mSampleRateCombo))))
        ReflectSampleRate();
}

void CAudioOutput2Controller::EnterChannel() {
    if (!mAudioInfo || !UControlUtils::HasWindow(mChannelCombo))
        return;
    if (!mAudioInfo->SetChannel(GetChannel(UControlUtils::GetSelectedText(mChannelCombo))))
        ReflectChannel();
}

void CAudioOutput2Controller::EnterBitsPerSample() {
    if (!mAudioInfo || !UControlUtils::HasWindow(mBitsCombo))
        return;
    // Same pattern one level down: an accepted value leads Respond to pick a bit rate that suits
    // it.
    if (!mAudioInfo->SetBitsPerSample(GetBitsPerSample(UControlUtils::GetSelectedText(mBitsCombo))))
        ReflectBitsPerSample();
}

void CAudioOutput2Controller::Refresh() {
    ReflectOutputType();
    ReflectTvType();
    // The codec list has to be filled before ReflectCodec selects in it.
    PopulateCodecCombo();
    ReflectCodec();
    ReflectAutoSettings();
    ReflectQuality();
    PopulateSampleRateCombo();
    ReflectSampleRate();
}

const char* CAudioOutput2Controller::GetText() {
    CAudioOutput2* track = GetAudioTrack();
    if (!track || !mAudioInfo)
        return CObjectController2::GetText();
    CString text = track->GetDisplayName();
    text += ", ";
    // After the codec's display name comes either the automatic text or the rate and channels.
    // Bits and bit rate are left out of the summary.
    if (track->GetAutoSettings()) {
        text += kAutoText;
    } else {
        text += GetSampleRateText(mAudioInfo->GetSampleRate());
        text += " ";
        text += GetChannelText(mAudioInfo->GetChannel());
    }
    // The local string ends with this function, so its text is handed through UStringBuffer
    // instead of being returned directly.
    return UStringBuffer::Text(text);
}

bool CAudioOutput2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Each case redraws from the changed level down, then fits the next level to it. If the new
    // rate offers only mono while the model has stereo, SetDefaultChannel stores 1, and that
    // change arrives here as the channel case, which redraws and goes on to the bits.
    if (sender && sender == static_cast<CBroadcaster*>(mAudioInfo)) {
        switch (code) {
        case CAudioInfo2::kAudioInfoSampleRateChanged:
            ReflectSampleRate();
            SetDefaultChannel();
            return true;
        case CAudioInfo2::kAudioInfoChannelChanged:
            ReflectChannel();
            SetDefaultBitsPerSample();
            return true;
        case CAudioInfo2::kAudioInfoBitsPerSampleChanged:
            ReflectBitsPerSample();
            SetDefaultBitrate();
            return true;
        default:
            break;
        }
    }
    if (sender && sender == static_cast<CBroadcaster*>(mTrack)) {
        switch (code) {
        case CAudioOutput2::kAudioOutputAutoSettingsChanged:
            ReflectAutoSettings();
            return true;
        case CTrackOutput::kTrackOutputDisplayNameChanged:
            // A new display name is treated as a new codec, so its rates are listed first and the
            // settings are then moved to values it offers.
            ReflectCodec();
            SetDefaultSampleRate();
            return true;
        default:
            break;
        }
    }
    // Accepted from any sender, because both the codec list and the LAME codec are listened to.
    // Defaults come first, since activation can change the result of GetDefaultCodec: for MP3 an
    // inactive LAME encoder is passed over. The codec combo is then refilled and selected from the
    // settled choice.
    if (code == CDxDeviceInfo::kDxDeviceInfoActivatedChanged) {
        SetDefault();
        PopulateCodecCombo();
        ReflectCodec();
        return true;
    }
    // Reached by other senders and by codes the switches above do not handle, so the base class
    // still sees them.
    return CTrackOutputController::Respond(code, sender, p1, p2);
}
