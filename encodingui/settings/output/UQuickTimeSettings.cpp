/*
 * Runs the QuickTime compressor and export dialogs for an output and stores what the user
 * confirmed. For a video track, the settings are first filled from the store by codec code, then
 * edited in a compressor session, written back to the track and stored again. For a whole output,
 * a preset is looked up by its track values, its blob goes through the export dialog, and the blob
 * is stored only after confirmation. Both paths depend on the engine's static loader and stores,
 * which are tested before use because they can be null.
 */
#include "encodingui/settings/output/UQuickTimeSettings.h"

#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/CVideoCodecInfo.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/CQuickTimeExportPersist.h"
#include "graphengine/system/CQuickTimePersist.h"
#include "graphengine/system/CQuickTimeVideoEncoder.h"
#include "graphengine/system/StQuickTimeLoader.h"
#include "graphengine/system/UQuickTimeUtils.h"
#include "mediadata/CMediaOutput2.h"

#include <new>

namespace {

// Returns null while the movie services are not loaded, so the callers' single null test on the
// table also covers that case.
StQtCodecs* CodecsOf(ESplitterType type) {
    if (!UQuickTimeSettings::IsQuickTimeLoaded())
        return nullptr;
    return StQuickTimeLoader::sLoader->GetSplitterCodecs(type);
}

// Settings are remembered per codec code; a name the table does not know has
// no code, and one shared entry for all of them would hand one codec's bytes
// to another.
ULONG FormatOf(StQtCodecs* codecs, CVideoOutput2* track) {
    // Both pointers are used unchecked, so callers must have tested them. The code is looked up
    // from the display name at each call, which is why a changed name yields a different code.
    return codecs->GetVideoCodecFormatByName(track->GetDisplayName());
}

// The routines take any stored object; only a media output has the tracks.
CMediaOutput2* MediaOutputOf(CPersistObject* output) {
    // The type test has to come before the cast: static_cast checks nothing at run time, so
    // another kind of object would be read as a media output. Null and foreign objects both come
    // out as null.
    return output && output->IsInstanceOf(CMediaOutput2::kMediaOutputType)
               ? static_cast<CMediaOutput2*>(output)
               : nullptr;
}

} // namespace

bool UQuickTimeSettings::IsQuickTimeLoaded() {
    return CDirectShowSystem2::sLoadQt && StQuickTimeLoader::sLoader;
}

void UQuickTimeSettings::ApplyQuickTimeVideoSettings(ESplitterType type, CVideoOutput2* track, bool prompt) {
    StQtCodecs* codecs = CodecsOf(type);
    if (!track || !codecs)
        return;
    // Only an empty blob is filled in; settings the track already has take precedence over the
    // remembered ones.
    if (track->GetSettings().GetSize() == 0 && CQuickTimePersist::sData) {
        ULONG format = FormatOf(codecs, track);
        // Format 0 means no code was found, so it is not looked up and the track keeps its empty
        // blob.
        CTaggedHandle* remembered =
            format ? CQuickTimePersist::sData->GetVideoData().FindTag(format) : nullptr;
        if (remembered)
            track->SetSettings(remembered->GetData());
    }
    // The order of the tests matters: the dialog runs before the store is checked, so without a
    // store the track still gets the confirmed settings and only the remembering is skipped.
    if (prompt && PromptQuickTimeVideoCodec(type, track) && CQuickTimePersist::sData) {
        // The dialog may have chosen another codec: remember under the new one.
        ULONG format = FormatOf(codecs, track);
        const CHandle& settings = track->GetSettings();
        if (format)
            CQuickTimePersist::sData->GetVideoData().AddTag(format, settings.GetBuffer(), settings.GetSize());
    }
}

bool UQuickTimeSettings::PromptQuickTimeVideoCodec(ESplitterType type, CVideoOutput2* track) {
    StQtCodecs* codecs = CodecsOf(type);
    if (!track || !codecs)
        return false;
    CQuickTimeVideoEncoder* encoder = new (std::nothrow) CQuickTimeVideoEncoder;
    if (!encoder)
        return false;
    // The track's values go in before the compressor is opened, so the dialog starts from them.
    // Quality is converted to the QuickTime scale here and back again after confirmation.
    encoder->SetFormat(FormatOf(codecs, track));
    encoder->SetFrameRate(track->GetVideoInfo().GetFrameRate());
    encoder->SetKeyFrame(static_cast<int>(track->GetKeyFrame()));
    encoder->SetQuality(UQuickTimeUtils::SelvaneToQuickTimeQuality(track->GetQuality()));
    encoder->SetBitrate(track->GetBitrate());
    encoder->SetSettings(track->GetSettings());
    // The dialog is shown only if the compressor opened. A failed open and a cancelled dialog both
    // give false and leave the track unchanged.
    bool confirmed = encoder->OpenCompressor() && encoder->Prompt();
    if (confirmed) {
        ULONG format = encoder->GetFormat();
        // The dialog can return a codec the table does not list. It is then added under the text
        // of its four-character code, used for both names, so that the track has a name that leads
        // back to this code.
        CVideoCodecInfo* codec = codecs->FindVideoCodec(format);
        if (!codec) {
            CString name = UQuickTimeUtils::FourccToText(format);
            codec = codecs->AddVideoCodec(name, name, format, 1, 32);
            if (codec && CDirectShowSystem2::sSystem)
                CDirectShowSystem2::sSystem->AddQuickTimeVideoCodec(codec, type);
        }
        // The name first: a new name empties the blob.
        if (codec)
            track->SetDisplayName(codec->GetDisplayName());
        track->GetVideoInfo().SetFrameRate(encoder->GetFrameRate());
        track->SetKeyFrame(static_cast<ULONG>(encoder->GetKeyFrame()));
        track->SetQuality(UQuickTimeUtils::QuickTimeToSelvaneQuality(encoder->GetQuality()));
        track->SetBitrate(encoder->GetBitrate());
        // Must stay after SetDisplayName, or the name change would discard the blob just written.
        track->SetSettings(encoder->GetSettings());
    }
    // Reached on success, cancel and failed open alike; an early return added above would leak the
    // encoder.
    encoder->CloseCompressor();
    delete encoder;
    return confirmed;
}

bool UQuickTimeSettings::ConfigureQuickTimeExport(CPersistObject* output) {
    if (!IsQuickTimeLoaded() || !CQuickTimePersist::sData || !CQuickTimeExportPersist::sData)
        return false;
    CMediaOutput2* media = MediaOutputOf(output);
    if (!media)
        return false;
    CVideoOutput2* video = &media->GetVideoOutput();
    CAudioOutput2* audio = &media->GetAudioOutput();
    ESplitterType type = media->GetSplitterType();
    CQuickTimeExportTypePersist* entry = CQuickTimeExportPersist::sData->Add(type);
    if (!entry)
        return false;

    // These seven values identify a preset. The same locals serve the exact search, the rough
    // search and the new preset, so a later exact search with equal values can find what is stored
    // here.
    LONG tvType = media->GetTvType();
    CString videoName = video->GetDisplayName();
    CString audioName = audio->GetDisplayName();
    const CAudioInfo2& info = audio->GetAudioInfo();
    ULONG sampleRate = info.GetSampleRate();
    unsigned short channels = info.GetChannel();
    unsigned short bits = info.GetBitsPerSample();
    ULONG bitrate = audio->GetBitrate();

    CQtExportSettings* settings =
        entry->Find(tvType, videoName, audioName, sampleRate, channels, bits, bitrate);
    if (settings) {
        CHandle blob = settings->GetSettings();
        // The preset is written only after this returns true, so a cancel keeps its former
        // settings.
        if (!ShowQuickTimeExportDialog(output, blob))
            return false;
        settings->SetSettings(blob);
        return true;
    }

    // A new preset starts from the closest one; it is kept only when the
    // dialog is confirmed, so a cancelled dialog leaves the presets as they were.
    CQtExportSettings* rough =
        entry->RoughFind(tvType, videoName, audioName, sampleRate, channels, bits, bitrate);
    CQtExportSettings* created = new (std::nothrow) CQtExportSettings;
    if (!created)
        return false;
    created->SetTvType(tvType);
    created->SetVideoCodecName(videoName);
    created->SetAudioCodecName(audioName);
    created->SetAudioSampleRate(sampleRate);
    created->SetAudioChannel(channels);
    created->SetAudioBitsPerSample(bits);
    created->SetAudioBitrate(bitrate);
    CHandle blob;
    if (rough)
        blob = rough->GetSettings();
    // Until it is added to the entry, the new preset belongs to this routine, so a cancelled or
    // failed dialog has to delete it here.
    if (!ShowQuickTimeExportDialog(output, blob)) {
        delete created;
        return false;
    }
    created->SetSettings(blob);
    // Hands the preset over to the entry; it must not be deleted here afterwards.
    entry->AddExportSetting(created);
    return true;
}

bool UQuickTimeSettings::ShowQuickTimeExportDialog(CPersistObject* output, CHandle& settings) {
    CMediaOutput2* media = MediaOutputOf(output);
    if (!IsQuickTimeLoaded() || !media)
        return false;
    ESplitterType type = media->GetSplitterType();
    CFormatType* format = CFormatTypes::sFormatTypes().FindFileType(type);
    // Formats not flagged for QuickTime configuration are refused before an exporter is created.
    if (!format || format->GetConfigureFlag() != kConfigureQuickTime)
        return false;

    CQuickTimeDirectExporter exporter;
    OSType fileType = format->GetFlag1();
    exporter.SetFileType(fileType);
    if (!exporter.Open()) {
        exporter.Close();
        return false;
    }
    // The exporter owns its tracks and deletes them when it closes.
    CQuickTimeDirectTrackExport* tracks[] = {new (std::nothrow) CQuickTimeDirectVideoExport,
                                             new (std::nothrow) CQuickTimeDirectAudioExport};
    // A track whose allocation failed is skipped, and the dialog goes on with the other one. Each
    // track learns its exporter and file type before it is added.
    for (CQuickTimeDirectTrackExport* track : tracks) {
        if (!track)
            continue;
        track->SetMovieExporter(&exporter, fileType);
        exporter.AddTrack(track);
    }
    exporter.SetSettings(settings.GetBuffer(), settings.GetSize());
    bool confirmed = exporter.DoDialog();
    // The settings have to be read before Close ends the session. On a cancel this is skipped,
    // which keeps the caller's blob as it was.
    if (confirmed)
        exporter.GetSettings(settings);
    exporter.Close();
    return confirmed;
}
