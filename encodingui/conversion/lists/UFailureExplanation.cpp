/*
 * Chooses the sentence that tells the user why a file could not be added. GetFailureExplanation is
 * the entry point: it prefers the engine's read error, then a text based on the filters that
 * opened the file, then one based on the file's extension, and last a general sentence. The
 * helpers return format strings with one %s for the file name, or an empty string for "nothing to
 * say", which sends the caller on to its next choice. The name is put in once, at the end.
 */
#include "encodingui/conversion/lists/UFailureExplanation.h"

#include "basicutils/framework/UGuidUtils.h"
#include "mediadata/CMediaFile2.h"
#include "windowsutils/UFileUtils.h"

#include <cstring>

namespace {

// The file sources and splitters the explanations tell apart.
enum EParser {
    kQuickTimeDecoder,
    kAudioCdReader,
    kWavParse,
    kRealMediaSplitter,
    kMainConceptMpeg2,
    kElecardMpeg2,
    kMatroskaSplitter,
    kAc3Splitter,
    k3ivxSplitter,
    kWmMediaSource,
    kRadLightTta,
    kRadLightOptimFrog,
    kRadLightMpc,
    kRadLightApe,
    kCoreFlac,
    kOggSplitter,
    kMpeg2Splitter,
    kMpeg2Demultiplexer,
    kAsfReader,
    kAviSplitter,
    kMpeg1Splitter,
    // Has to stay last: it sizes kParserIds and the cache in Is, and ends the loop that fills the
    // cache.
    kParserCount
};

// Entry n belongs to the EParser value n, so a new parser needs its identifier at the same
// position in both lists. An identifier in the wrong place would make Is match the wrong filter,
// and a missing one would leave a null pointer at the end of the table.
const char* const kParserIds[kParserCount] = {
    "14574638-37E2-4CDB-88AF-9B4E3C337460", "A5243ECF-C4AB-42CB-9A4B-EAC90CE0DB19",
    "D51BD5A1-7548-11CF-A520-0080C77EF58A", "E21BE468-5C18-43EB-B0CC-DB93A847D769",
    "2BE4D120-6F2E-4B3A-B0BD-E880917238DC", "731B8592-4001-46D4-B1A5-33EC792B4501",
    "149D2E01-C32E-4939-80F6-C07B81015A7A", "280A3020-86CF-11D1-ABE6-00A0C905F375",
    "52B63861-DC93-11CE-A099-00AA00479A58", "6B6D0800-9ADA-11D0-A520-00A0D10129C0",
    "30349568-DAB5-4FA9-B254-4D3BA77C7952", "68D6728A-D715-492A-A57B-8DDA01F4921F",
    "876B9304-359C-42E2-864E-B98B03F33C9D", "41FAF0F4-DCEC-4F6A-82D2-56E100F2A8E5",
    "51D9596F-50F7-483D-934F-746378AA8CCC", "F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB",
    "3AE86B20-7BE8-11D1-ABE6-00A0C905F375", "AFB6C280-2C41-11D3-8A60-0000F81E0E4A",
    "187463A0-5BB7-11D3-ACBE-0080C75E246E", "1B544C20-FD0B-11CE-8C63-00AA0044B51E",
    "336475D0-942A-11CE-A870-00AA002FEAB5"};

// The texts are converted to GUIDs on the first call and kept in static storage, so later calls
// only compare. The whole table is parsed at once, whichever parser is asked for first.
bool Is(const GUID& id, EParser parser) {
    static GUID sIds[kParserCount];
    static bool sParsed = false;
    if (!sParsed) {
        for (int i = 0; i < kParserCount; ++i)
            sIds[i] = UGuidUtils::GuidFromString(kParserIds[i]);
        sParsed = true;
    }
    return IsEqualGUID(id, sIds[parser]) != FALSE;
}

bool IsMpeg2(const GUID& id) {
    return Is(id, kElecardMpeg2) || Is(id, kMainConceptMpeg2) || Is(id, kMpeg2Splitter) ||
           Is(id, kMpeg2Demultiplexer);
}

// Lower case is needed because the extension is compared exactly with lower-case texts: "WAV"
// would not match "wav". The file must not be null; the callers test that first.
CString ExtensionOf(CMediaFile2* file) {
    CString extension = UFileUtils::GetFileExtension(file->GetFilePath().GetFilePath());
    extension.MakeLower();
    return extension;
}

// One row per extension, with the text for each kind of failure. Null and an empty string differ:
// null falls back to the text in both, while an empty string is returned as it is and lets the
// caller use its general sentence. A text that is not empty is a format with a single %s, so a
// literal percent sign would have to be doubled.
struct SExtensionTexts {
    const char* extension;
    const char* both;
    const char* video; // null: as both
    const char* audio; // null: as both
};

// Extensions are written in lower case and without a dot, as ExtensionOf's result is compared with
// them. The first matching row wins, so a second row for the same extension would never be
// reached.
const SExtensionTexts kExtensionTexts[] = {
    {"sd2", "%s appears to be a Sound Designer 2 audio file.", nullptr,
     "%s appears to be a Sound Designer 2 audio file. Please make sure the latest QuickTime is installed and "
     "the "
     "file can be played in QT Player."},
    {"shn", "%s appears to be a Shortened WAV Format audio file. Please install DirectShow SHN Filter.",
     "%s appears to be a Shortened WAV Format audio file.", nullptr},
    {"aif", "%s appears to be an AIFF audio file.", nullptr,
     "%s appears to be an AIFF audio file. Please make sure the latest QuickTime is installed."},
    {"aiff", "%s appears to be an AIFF audio file.", nullptr,
     "%s appears to be an AIFF audio file. Please make sure the latest QuickTime is installed."},
    {"aifc", "%s appears to be an AIFC audio file.", nullptr,
     "%s appears to be an AIFC audio file. Please make sure the latest QuickTime is installed."},
    {"amr", "%s appears to be an AMR audio file.", nullptr,
     "%s appears to be an AMR audio file. Please make sure the latest QuickTime is installed."},
    {"au", "%s appears to be an Unix audio file.", nullptr,
     "%s appears to be an Unix audio file. Please make sure the latest QuickTime is installed."},
    {"midi", "%s appears to be a MIDI audio file.", nullptr,
     "%s appears to be a MIDI audio file. We cannot decode MIDI audio."},
    {"m4a", "%s appears to be a MPEG-4 audio file.", nullptr,
     "%s appears to be a MPEG-4 audio file. Please make sure the latest QuickTime is installed."},
    {"m4p", "%s appears to be a encrypted iTune MPEG-4 audio file.", nullptr,
     "%s appears to be a encrypted iTune MPEG-4 audio file. We cannot decode protected iTune files."},
    {"mp4", "%s appears to be a MPEG-4 video file. Please make sure the latest QuickTime is installed.",
     nullptr, nullptr},
    {"asf", "%s appears to be a ASF file. Please make sure the latest DirectX is installed.", nullptr,
     nullptr},
    {"wma", "%s appears to be a Windows Media Audio file.", nullptr,
     "%s appears to be a Windows Media Audio file. Please make sure the latest DirectX is installed."},
    {"wmv", "%s appears to be a Windows Media Video file. Please make sure the latest DirectX is installed.",
     nullptr, nullptr},
    {"cda", "%s appears to be an audio CD track.", nullptr, nullptr},
    {"flac", "%s appears to be a FLAC audio file.", nullptr,
     "%s appears to be a FLAC audio file. Please make sure CoreFLAC is installed."},
    {"ape", "%s appears to be a Monkey Audio file.", nullptr,
     "%s appears to be a Monkey Audio file. Please make sure RadLight APE DirectShow Filter is installed."},
    {"mpc", "%s appears to be a MPEG Plus audio file.", nullptr,
     "%s appears to be a MPEG Plus audio file. Please make sure RadLight MPC DirectShow Filter is "
     "installed."},
    {"ofr", "%s appears to be an OptimFROG audio file.", nullptr,
     "%s appears to be an OptimFROG audio file. Please make sure RadLight OptimFROG DirectShow Filter is "
     "installed."},
    {"tta", "%s appears to be a TTA audio file.", nullptr,
     "%s appears to be a TTA audio file. Please make sure RadLight TTA DirectShow Filter is installed"},
    {"avi", "%s appears to be a corrupted AVI file.", nullptr,
     "%s appears to be a AVI file with video only."},
    {"wav", "%s appears to be a WAV audio file.", nullptr,
     "%s appears to be a WAV audio file. Please make sure the latest DirectX is installed."},
    {"ra", "%s appears to be a RealAudio file.", nullptr,
     "%s appears to be a RealAudio file. Please make sure Real Alternative is installed."},
    {"rm", "%s appears to be a RealMedia file. Please make sure Real Alternative is installed.", nullptr,
     nullptr},
    {"ram", "%s appears to be a RealMedia file. Please make sure Real Alternative is installed.", nullptr,
     nullptr},
    {"rmvb", "%s appears to be a RealMedia file. Please make sure Real Alternative is installed.", nullptr,
     nullptr},
    {"mka", "%s appears to be a Matroska Audio file.", nullptr,
     "%s appears to be a Matroska Audio file. Please make sure Matroska Pack is installed."},
    {"mkv", "%s appears to be a Matroska Video file. Please make sure Matroska Pack is installed.", nullptr,
     nullptr},
    {"ogg", "%s appears to be an OGG Audio file.", nullptr,
     "%s appears to be an OGG Audio file. Please make sure OGG DirectShow Filters are installed."},
    {"ogm", "%s appears to be an OGG Media file. Please make sure OGG DirectShow Filters are installed.",
     nullptr, nullptr},
    {"ac3", "%s appears to be a Dolby Digital AC-3 audio file.", nullptr,
     "%s appears to be a Dolby Digital AC-3 audio file. Please make sure the AC-3 Decoder Filter is "
     "installed"},
    {"mpa", "%s appears to be a MPEG Audio file.", nullptr, ""},
    {"mpv", "%s appears to be a MPEG file.",
     "%s appears to be a MPEG file. MPEG-2 is not an officially supported format at this moment.", nullptr},
    {"mpg", "%s appears to be a MPEG file.",
     "%s appears to be a MPEG file. MPEG-2 is not an officially supported format at this moment.", nullptr},
};

const char* const kMpeg2Text =
    "%s is a MPEG-2 file. MPEG-2 is not an officially supported format at this moment.";

// One filter opens many kinds of file, so the extension decides the wording here. It has to be in
// lower case already. An extension not listed, such as "mov", gets the general sentence at the
// end.
const char* QuickTimeAudioText(const CString& extension) {
    if (extension == "sd2")
        return "%s is a Sound Designer 2 audio file.";
    if (extension == "aif" || extension == "aiff")
        return "%s is an AIFF audio file.";
    if (extension == "aifc")
        return "%s is an AIFC audio file.";
    if (extension == "amr")
        return "%s is an AMR audio file.";
    if (extension == "au")
        return "%s is an Unix audio file.";
    if (extension == "midi")
        return "%s is a MIDI audio file.";
    if (extension == "m4a")
        return "%s is a MPEG-4 audio file.";
    return "%s is an QuickTime file with audio only.";
}

// The source filter is tested before the splitter, so a recognised source settles the text
// whatever splitter follows it. An empty result means neither was recognised, and
// GetFailureExplanation then turns to the extension.
const char* VideoSourceText(const GUID& source, const GUID& splitter) {
    if (Is(source, kAsfReader))
        return "%s is a ASF video file. We cannot decode the video";
    if (Is(source, kWmMediaSource))
        return "%s is a Windows Media Video file. We cannot decode the video.";
    if (Is(splitter, kAviSplitter))
        return "%s is an AVI file. We cannot decode the video.";
    if (Is(splitter, kRealMediaSplitter))
        return "%s is a RealMedia file. We cannot decode the video.";
    if (Is(splitter, kMatroskaSplitter))
        return "%s is a Matroska Video file. We cannot decode the video.";
    if (Is(splitter, kOggSplitter))
        return "%s is an OGG Media file. We cannot decode the video.";
    if (IsMpeg2(splitter))
        return kMpeg2Text;
    if (Is(splitter, k3ivxSplitter))
        return "%s is a MPEG-4 file. We cannot decode the video.";
    return "";
}

const char* AudioSourceText(const GUID& source, const GUID& splitter, const CString& extension) {
    // These sources need nothing but their own identifier to pick a text. The QuickTime source is
    // kept out of the table because its text depends on the extension too.
    struct {
        EParser parser;
        const char* text;
    } const sources[] = {
        {kAsfReader, "%s is a ASF Audio file without video."},
        {kWmMediaSource, "%s is a Windows Media Audio file without video."},
        {kAudioCdReader, "%s is an audio CD track."},
        {kCoreFlac, "%s is a FLAC audio file without video."},
        {kRadLightApe, "%s is a Monkey Audio file without video."},
        {kRadLightMpc, "%s is a MPEG Plus audio file without video."},
        {kRadLightOptimFrog, "%s is an OptimFROG audio file without video."},
        {kRadLightTta, "%s is a TTA audio file without video."},
    };
    if (Is(source, kQuickTimeDecoder))
        return QuickTimeAudioText(extension);
    for (const auto& s : sources)
        if (Is(source, s.parser))
            return s.text;
    if (Is(splitter, kAviSplitter))
        return "%s is an AVI file. We cannot find a recognizable video track.";
    if (Is(splitter, kWavParse))
        return "%s is a WAV audio file.";
    // Containers that hold either sound or video are told apart by extension: "ra" is reported as
    // plain audio, while another extension with the same splitter is said to lack a recognizable
    // video track.
    if (Is(splitter, kRealMediaSplitter))
        return extension == "ra" ? "%s is a RealAudio file."
                                 : "%s is a RealMedia file. We cannot find a recognizable video track.";
    if (Is(splitter, kMatroskaSplitter))
        return extension == "mka" ? "%s is a Matroska Audio file."
                                  : "%s is a Matroska Video file. We cannot find a recognizable video track.";
    if (Is(splitter, kOggSplitter))
        return extension == "ogg" ? "%s is an OGG Audio file."
                                  : "%s is an OGG Media file. We cannot find a recognizable video track.";
    if (Is(splitter, kAc3Splitter))
        return "%s is a Dolby Digital AC-3 audio file.";
    if (IsMpeg2(splitter))
        return extension == "mpa" ? "%s is a MPEG Audio file." : kMpeg2Text;
    if (Is(splitter, k3ivxSplitter))
        return "%s is a MPEG-4 file. We cannot find a recognizable video track.";
    return "";
}

bool IsVideoWithoutAudio(CMediaFile2* file) {
    return file->GetVideoTrackCount() > 0 && file->GetAudioTrackCount() == 0;
}

} // namespace

// Used when video was wanted. If the file has video tracks, the text says the video cannot be
// decoded; if it has audio tracks alone, it describes an audio file. With neither there is nothing
// to say about the filters, so the result is empty. Only the first splitter is looked at.
const char* UFailureExplanation::GetSourceText(CMediaFile2* file) {
    if (!file)
        return "";
    GUID source = file->GetFileSourceId();
    GUID splitter = file->GetSplitterId(0);
    if (file->GetVideoTrackCount() > 0)
        return VideoSourceText(source, splitter);
    if (file->GetAudioTrackCount() == 0)
        return "";
    return AudioSourceText(source, splitter, ExtensionOf(file));
}

// Used when audio was wanted but the file has video tracks alone; for other files the result is
// empty. As in VideoSourceText, the source is tested before the splitter.
const char* UFailureExplanation::GetVideoWithoutAudioText(CMediaFile2* file) {
    if (!file || !IsVideoWithoutAudio(file))
        return "";
    GUID source = file->GetFileSourceId();
    GUID splitter = file->GetSplitterId(0);
    // A GIF opened through QuickTime counts as video without audio, so the extension is needed to
    // call it an image.
    if (Is(source, kQuickTimeDecoder))
        return ExtensionOf(file) == "gif" ? "%s is a GIF image file."
                                          : "%s is an QuickTime file with video only.";
    if (Is(source, kAsfReader))
        return "%s is a ASF video file without audio.";
    if (Is(source, kWmMediaSource))
        return "%s is a Windows Media Video file without audio.";
    if (Is(splitter, kAviSplitter))
        return "%s is an AVI file. We cannot find a recognizable audio track.";
    if (Is(splitter, kRealMediaSplitter))
        return "%s is a RealMedia file. We cannot find a recognizable audio track.";
    if (Is(splitter, kMatroskaSplitter))
        return "%s is a Matroska Video file. We cannot find a recognizable audio track.";
    if (Is(splitter, kOggSplitter))
        return "%s is an OGG Media file. We cannot find a recognizable audio track.";
    if (IsMpeg2(splitter))
        return "%s is a MPEG file. We cannot find a recognizable audio track.";
    if (Is(splitter, k3ivxSplitter))
        return "%s is a MPEG-4 file. We cannot find a recognizable audio track.";
    return "";
}

// Table 2 selects the video text, table 3 the audio text and another number the text in both. For
// "shn", table 2 gives the shorter video text, while table 3 finds null and gives the one in both.
// An extension without a row gives an empty string.
const char* UFailureExplanation::GetExtensionText(CMediaFile2* file, int table) {
    if (!file)
        return "";
    CString extension = ExtensionOf(file);
    for (const SExtensionTexts& row : kExtensionTexts) {
        if (extension != row.extension)
            continue;
        if (table == 2 && row.video)
            return row.video;
        if (table == 3 && row.audio)
            return row.audio;
        return row.both;
    }
    return "";
}

// The two add flags name the kind of track that was wanted, and each combination has its own chain
// of texts, from the most specific to the general. For song.mpa without any tracks and only
// addAudio set, GetVideoWithoutAudioText is empty, table 3 holds an empty string for "mpa", and
// the result is "song.mpa does not contain recognizable audio."
CString UFailureExplanation::GetFailureExplanation(CMediaFile2* file, bool addAudio, bool addVideo,
                                                   bool requireAudio) {
    if (!file)
        return "Unknown error";
    CString format;
    if (!file->GetReadError().IsEmpty()) {
        // The engine's own reason says more than the file's extension.
        CString text;
        text.Format(kRefusedFormat, static_cast<const char*>(file->GetFilePath().GetFileNameOnly()));
        // The read error is joined on after formatting, so a percent sign in it is not taken for a
        // format specifier.
        return text + file->GetReadError();
    }
    // With both kinds wanted, only the extension is consulted. Its text merely says what the file
    // appears to be, so the failure to decode is added to it; the general sentence needs no such
    // addition.
    if (addAudio && addVideo) {
        format = GetExtensionText(file, 1);
        if (!format.IsEmpty())
            format += " However, we failed to decode it.";
        else
            format = "%s does not contain recognizable video or audio.";
    } else if (addAudio) {
        // The filters come before the extension because they tell what was actually opened:
        // clip.gif read through QuickTime becomes "clip.gif is a GIF image file."
        format = GetVideoWithoutAudioText(file);
        if (format.IsEmpty())
            format = GetExtensionText(file, 3);
        if (format.IsEmpty())
            format = "%s does not contain recognizable audio.";
    } else if (addVideo) {
        // This has to come before GetSourceText, which for a file with video tracks would blame
        // the video, although the missing audio is the reason here. requireAudio has no effect in
        // the other branches.
        if (requireAudio && IsVideoWithoutAudio(file)) {
            format = "%s contains video but does not contain recognizable audio.";
        } else {
            format = GetSourceText(file);
            if (format.IsEmpty())
                format = GetExtensionText(file, 2);
            if (format.IsEmpty())
                format = "%s does not contain recognizable video.";
        }
    } else {
        // Neither kind was wanted, so there is no failure to describe, and the text goes back
        // without a file name.
        return "Unexpected error";
    }
    // The name goes in as an argument, never as part of the format.
    CString text;
    // Each path that gets here leaves a format with exactly one %s, which takes the one argument.
    // A text added to the tables has to keep to that.
    text.Format(format, static_cast<const char*>(file->GetFilePath().GetFileNameOnly()));
    return text;
}
