/*
 * Turns a media file's data into rows of name and value text. The overload for a file writes the
 * general rows, then walks the video and the audio tracks and calls the overload for each kind.
 * Those write a heading row and the indented details below it. Rows appear in the order of the
 * calls, so the order of the code is the order of the list.
 */
#include "mediadata/UMediaProperties.h"

#include "basicutils/framework/UGuidUtils.h"
#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/CPropertyList.h"
#include "mediadata/CMediaFile2.h"

namespace {

CString Number(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// Chosen by the single argument; the overload above needs a format as well.
CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Index 0 gives "Video 1" when numbered and plain "Video" when not.
CString Heading(const char* name, int index, bool numbered) {
    if (!numbered)
        return name;
    CString text;
    text.Format("%s %d", name, index + 1);
    return text;
}

} // namespace

void UMediaProperties::FillProperties(CPropertyList& list, CMediaFile2& file) {
    list.AddProperty("File Name", file.GetFilePath().GetFileNameOnly());
    list.AddProperty("Path", file.GetFilePath().GetPathOnly());
    list.AddProperty("Type", file.GetFileType());
    // Numbering starts with a second track. A track that comes back null is skipped but keeps its
    // number: with the middle one of three missing, the headings are "Video 1" and "Video 3".
    int videos = file.GetVideoTrackCount();
    for (int i = 0; i < videos; ++i)
        if (CVideoTrack* track = file.GetVideoTrack(i))
            FillProperties(list, *track, i, videos > 1);
    int audios = file.GetAudioTrackCount();
    for (int i = 0; i < audios; ++i)
        if (CAudioTrack* track = file.GetAudioTrack(i))
            FillProperties(list, *track, i, audios > 1);
    list.AddProperty("Subtitle", Number(file.GetSubtitleTrackCount()));
}

void UMediaProperties::FillProperties(CPropertyList& list, CVideoTrack& track, int index, bool numbered) {
    list.AddProperty(Heading("Video", index, numbered), "");
    // Both rows depend on the decoder: while it equals a default GUID, the compression is left out
    // too.
    if (track.GetDecoder() != GUID()) {
        list.AddProperty("  Compression", UStringBuffer::FourccToText(track.GetFourcc()));
        list.AddProperty("  Decoder", UGuidUtils::GuidToString(track.GetDecoder()));
    }
    const CVideoInfo2& info = track.GetVideoInfo();
    list.AddProperty("  Width", Number(info.GetWidth()));
    list.AddProperty("  Height", Number(info.GetHeight()));
    // Two decimals, rounded: 23.976 is shown as 23.98.
    list.AddProperty("  Frame Rate", Number("%.2f", info.GetFrameRate()));
    list.AddProperty("  Aspect Ratio", Number("%.2f", track.GetAspectRatio().GetOriginal()));
}

void UMediaProperties::FillProperties(CPropertyList& list, CAudioTrack& track, int index, bool numbered) {
    list.AddProperty(Heading("Audio", index, numbered), "");
    // An audio track has no compression row, just the decoder.
    if (track.GetDecoder() != GUID())
        list.AddProperty("  Decoder", UGuidUtils::GuidToString(track.GetDecoder()));
    const CAudioInfo2& info = track.GetAudioInfo();
    list.AddProperty("  Sample Rate", Number(static_cast<int>(info.GetSampleRate())));
    list.AddProperty("  Channel", Number(info.GetChannel()));
    list.AddProperty("  Bits/Sample", Number(info.GetBitsPerSample()));
}
