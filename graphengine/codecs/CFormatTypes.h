/*
 * Holds the output formats as a pointer list and answers questions about one of them, whether it
 * is named by index, by ESplitterType id, by display text or by a QuickTime type code. A caller
 * gets the shared registry from sFormatTypes, AddSpecialTypes adds the edition's formats, and the
 * finders then search what has been added so far. Because the order of entries decides between
 * equal matches, the order of the add calls is part of the result.
 */
#pragma once

#include "basicutils/framework/CPointerList.h"
#include "graphengine/codecs/CFormatType.h"

class CFilePrompter;

// The registry of output formats: the fixed formats of the engine, then the
// edition's own (AddSpecialTypes). Lookups walk from the first entry; the
// first match wins.
class CFormatTypes {
public:
    enum : DWORD { kQuilloVideoApplicationId = 63387 };

    // Where one of these texts is registered as a name, it is also the key that FindFileType and
    // GetFileTypeFromName are asked with, so changing its wording changes what callers must pass.
    static constexpr const char* kVideoGsmText = "3GP - 3GPP GSM Mobile Phone Video";
    static constexpr const char* kVideoCdmaText = "3G2 - 3GPP2 CDMA Mobile Phone Video";
    static constexpr const char* kAudioAiffText = "AIF - Audio Interchanged File Format";
    static constexpr const char* kVideoAnimatedGifText = "Animated GIF";
    static constexpr const char* kVideoAviText = "AVI - Audio Video Interleave";
    static constexpr const char* kAudioAviText = "AVI (Audio Only)";
    static constexpr const char* kVideoAviDvText = "AVI-DV (Type-1)";
    static constexpr const char* kVideoDivxText = "DivX ;)";
    // This text is also the beginning of the next one, so a search has to compare whole texts to
    // keep the two apart.
    static constexpr const char* kVideoDvText = "DV - Digital Video";
    static constexpr const char* kVideoQuickTimeDvText = "DV - Digital Video (QuickTime codec)";
    static constexpr const char* kVideoQuickTimeDvProText = "DVPRO - Digital Video (QuickTime codec)";
    static constexpr const char* kVideoQuickTimeFlcText = "FLC - FLIC Animation";
    static constexpr const char* kVideoImageFilesText = "Image Files";
    static constexpr const char* kVideoImageUploadText = "FTP - Image Upload";
    static constexpr const char* kVideoMatroskaText = "MKV - Matroska Video";
    static constexpr const char* kAudioMkaText = "MKA - Matroska Audio";
    static constexpr const char* kAudioMp3Text = "MP3 - MPEG Layer-3";
    static constexpr const char* kVideoMpeg4Text = "MP4 - MPEG-4";
    static constexpr const char* kAudioMpeg4Text = "M4A - MPEG-4 Audio";
    static constexpr const char* kVideoOggText = "OGM - OGG Media";
    static constexpr const char* kAudioOggText = "OGG - OGG Audio";
    static constexpr const char* kVideoMovText = "MOV - QuickTime Movie";
    static constexpr const char* kAudioMovText = "MOV - QuickTime Audio";
    static constexpr const char* kVideoRealMediaText = "RM - RealMedia";
    static constexpr const char* kAudioRealAudioText = "RA - RealAudio";
    static constexpr const char* kAudioWavText = "WAV - Waveform";
    static constexpr const char* kVideoWmvText = "WMV - Windows Media Video";
    static constexpr const char* kAudioWmaText = "WMA - Windows Media Audio";
    static constexpr const char* kVideoWmvProfileText = "WMV - Windows Media Video (Profile)";
    static constexpr const char* kAudioWmaProfileText = "WMA - Windows Media Audio (Profile)";
    // Equal to kVideoWmvProfileText, so the text alone cannot tell the two apart; code that must
    // distinguish them needs the id.
    static constexpr const char* kVideoWmvProfileResizedText = "WMV - Windows Media Video (Profile)";
    static constexpr const char* kVideoXvidText = "XviD";
    static constexpr const char* kVideoffMpeg4PspText = "MP4 - MPEG-4 (PSP)";
    static constexpr const char* kVideoMpeg1Text = "MPG - MPEG-1";
    static constexpr const char* kVideoMpeg1VcdText = "DAT - MPEG-1 (VCD)";
    static constexpr const char* kVideoMpeg2Text = "MPG - MPEG-2";
    static constexpr const char* kVideoMpeg2SvcdText = "DAT - MPEG-2 (SVCD)";
    static constexpr const char* kVideoMpeg2DvdText = "VOB - MPEG-2 (DVD)";
    // The same text as kVideoMpeg4Text. If both are on offer, a search by this name ends at the
    // entry added earlier.
    static constexpr const char* kVideo3ivxText = "MP4 - MPEG-4";
    static constexpr const char* kVideoFlashText = "SWF - Flash";
    static constexpr const char* kVideoAvi3dText = "V3D - Selvane 3D Video";
    static constexpr const char* kVideoffMpeg1Text = "MPG - MPEG-1 (ffMPEG)";
    static constexpr const char* kAudioMpeg1Text = "MPA - MPEG Layer-2";
    static constexpr const char* kAudio3ivxText = "MP4 - MPEG-4 Audio";

    // The process's registry, filled with the engine's fixed formats the
    // first time it is asked for.
    static CFormatTypes& sFormatTypes();

    CFormatTypes();
    // No copies: a registry is passed by reference, as sFormatTypes hands it out, so its users see
    // the same additions.
    CFormatTypes(const CFormatTypes&) = delete;
    CFormatTypes& operator=(const CFormatTypes&) = delete;
    virtual ~CFormatTypes();

    // Both overloads take four arguments; the type of the second one, a name or an id, picks
    // between a new format and an alias.
    CFormatType* AddFileType(ESplitterType id, const char* videoName, const char* audioName,
                             LONG interfaceType);
    // An alias of a listed format: its interface type and multiplexer; null
    // and nothing added when the aliased format is missing.
    CFormatType* AddFileType(ESplitterType id, ESplitterType alias, const char* videoName,
                             const char* audioName);
    CFormatType* CopyFileType(const CFormatType& entry);
    // The edition's own formats (for this product the PSP's MPEG-4), once.
    void AddSpecialTypes();
    void CleanFileTypes();

    int GetFileTypeCount() const { return mTypes.GetItemCount(); }
    // The cast is unchecked, which makes it a rule that mTypes holds CFormatType entries and
    // nothing else.
    CFormatType* GetFileType(int index) const { return static_cast<CFormatType*>(mTypes.GetAt(index)); }
    // Returns a changeable entry although the method is const, so a caller that alters it alters
    // it for later lookups too.
    CFormatType* FindFileType(ESplitterType id) const;
    // By video or audio name, among the formats the edition offers.
    CFormatType* FindFileType(const char* name) const;
    ESplitterType GetFileTypeFromName(const char* name) const;
    DWORD FindQuickTimeTypeFromSplitterType(ESplitterType id) const;
    // If two formats share a QuickTime type, the earlier entry answers, so going from id to type
    // and back can end at a different id.
    ESplitterType FindSplitterTypeFromQuickTimeType(DWORD type) const;
    CString GetFileTypeName(ESplitterType id, bool audio) const;
    CString GetFileExtension(ESplitterType id, bool audio, bool alternative) const;
    bool UseInterface(ESplitterType id, LONG mask) const;

    static bool SupportedByApp(ESplitterType id);
    // Adds the format's filter to a save prompt; false for an unknown id.
    static bool FillFileSavePrompter(CFilePrompter& prompter, bool audio, ESplitterType id, bool alternative);

private:
    void AddFixedTypes();

    CPointerList mTypes;
};
