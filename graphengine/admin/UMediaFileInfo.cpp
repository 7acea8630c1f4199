/*
 * Answers questions about a media file from the filter chains that an administrator has already
 * built, without opening anything itself. The file format comes from the input chain, the tracks
 * from the decoding output that GetOutputFitlers finds. The queries cast to the chain type they
 * need, so an administrator with no such chain yields false or 0. Results go into the caller's
 * variables, which keep their old values when a query returns false.
 */
#include "graphengine/admin/UMediaFileInfo.h"

#include "graphengine/admin/CFileCheckAdministrator2.h"
#include "graphengine/chains/CTransformChain.h"
#include "graphengine/inputs/CSplitterInputFilters2.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"

namespace {

// Sets the values both kinds of track share to known empty ones before a chain fills them.
void ClearStreamType(GUID& subtype, ULONG& fourCC, bool& uncompressed, GUID& decoder, GUID& decoder2) {
    subtype = decoder = decoder2 = GUID_NULL;
    fourCC = 0;
    uncompressed = false;
}

} // namespace

bool UMediaFileInfo::GetFileFormat(CFileCheckAdministrator2* admin, GUID& sourceId, GUID& splitter1,
                                   GUID& splitter2, GUID& splitter3, GUID& splitter4, bool& chainSplitter,
                                   double& duration) {
    // A cast of null is null, so a missing input chain and one of another type end alike.
    CSplitterInputFilters2* input =
        admin ? dynamic_cast<CSplitterInputFilters2*>(admin->GetInputFilters()) : nullptr;
    if (!input)
        return false;
    sourceId = input->GetInputId();
    splitter1 = input->GetSplitterId(0);
    splitter2 = input->GetSplitterId(1);
    splitter3 = input->GetSplitterId(2);
    splitter4 = input->GetSplitterId(3);
    chainSplitter = input->GetChainSplitter();
    duration = admin->GetDuration();
    return true;
}

CDecodingOutputFilters* UMediaFileInfo::GetOutputFitlers(CFileCheckAdministrator2* admin) {
    if (!admin)
        return nullptr;
    // A processing output of another type gives null; the render output is not tried then.
    if (admin->GetProcessingOutputFilters())
        return dynamic_cast<CDecodingOutputFilters*>(admin->GetProcessingOutputFilters());
    return dynamic_cast<CDecodingOutputFilters*>(admin->GetRenderOutputFilters());
}

int UMediaFileInfo::GetVideoTrackCount(CFileCheckAdministrator2* admin) {
    CDecodingOutputFilters* output = GetOutputFitlers(admin);
    return output ? output->GetVideoChainCount() : 0;
}

int UMediaFileInfo::GetAudioTrackCount(CFileCheckAdministrator2* admin) {
    CDecodingOutputFilters* output = GetOutputFitlers(admin);
    return output ? output->GetAudioChainCount() : 0;
}

int UMediaFileInfo::GetSubtitleTrackCount(CFileCheckAdministrator2* admin) {
    CDecodingOutputFilters* output = GetOutputFitlers(admin);
    return output ? output->GetSubtitleTrackCount() : 0;
}

bool UMediaFileInfo::GetVideoTrackSettings(CFileCheckAdministrator2* admin, int index, GUID& subtype,
                                           ULONG& fourCC, bool& uncompressed, GUID& decoder, GUID& decoder2,
                                           unsigned short& width, unsigned short& height, double& frameRate,
                                           double& aspectRatio) {
    CDecodingOutputFilters* output = GetOutputFitlers(admin);
    // Valid indexes are 0 to count - 1: with two chains, 2 is refused before GetVideoChain is
    // asked.
    if (!output || index < 0 || index >= output->GetVideoChainCount())
        return false;
    CVideoTransformChain* chain = output->GetVideoChain(index);
    // Cleared after the index check, so whatever the chain leaves unset reads as null id, 0 or
    // false, not as an earlier track's value.
    ClearStreamType(subtype, fourCC, uncompressed, decoder, decoder2);
    width = height = 0;
    frameRate = aspectRatio = 0;
    chain->GetStreamType(subtype, fourCC, uncompressed, decoder, decoder2);
    chain->GetVideoSetting(width, height, frameRate, aspectRatio);
    return true;
}

bool UMediaFileInfo::GetAudioTrackSettings(CFileCheckAdministrator2* admin, int index, GUID& subtype,
                                           ULONG& fourCC, bool& uncompressed, GUID& decoder, GUID& decoder2,
                                           ULONG& sampleRate, unsigned short& channels,
                                           unsigned short& bitsPerSample) {
    CDecodingOutputFilters* output = GetOutputFitlers(admin);
    // Audio chains are counted on their own: index 0 is the first audio chain, whatever video
    // there is.
    if (!output || index < 0 || index >= output->GetAudioChainCount())
        return false;
    CAudioTransformChain* chain = output->GetAudioChain(index);
    ClearStreamType(subtype, fourCC, uncompressed, decoder, decoder2);
    sampleRate = 0;
    channels = bitsPerSample = 0;
    chain->GetStreamType(subtype, fourCC, uncompressed, decoder, decoder2);
    chain->GetAudioSettings(sampleRate, channels, bitsPerSample);
    return true;
}
