/*
 * Derives a document's output type and path from its input, using the first splitter id to tell
 * MPEG-1 files from all others.
 */
#include "encodingui/conversion/loops/CTamsoly2Monitor.h"

#include "basicutils/framework/UGuidUtils.h"
#include "contracts/ESplitterType.h"
#include "mediadata/CTamsolyData.h"
#include "windowsutils/UFileUtils.h"

void CTamsoly2Monitor::Update(CTamsolyData& data) {
    CMediaFile2& input = data.GetInput();
    GUID splitter = input.GetSplitterId(0);
    GUID mpeg1Splitter = UGuidUtils::GuidFromString(kMpeg1SplitterId);
    bool mpeg1 = IsEqualGUID(splitter, mpeg1Splitter) != FALSE;
    ESplitterType type = mpeg1 ? kSplitterWav : kSplitterMp3;
    CMediaOutput2& output = data.GetMediaOutput();
    // An unchanged type keeps the chosen codec, so repeated updates do not reset it.
    if (output.GetSplitterType() != type) {
        // The codec chosen for the other type means nothing to this one.
        output.GetAudioOutput().SetDisplayName("");
        output.SetSplitterType(type);
    }
    CString inputPath = input.GetFilePath().GetFilePath();
    CString path = UFileUtils::ReplaceExtension(inputPath, mpeg1 ? "wav" : "mp3");
    // For an input "a.MP3" the new path is "a.mp3", which Windows treats as the same file, hence
    // the comparison without case.
    if (path.CompareNoCase(inputPath) != 0)
        data.GetFilePath().SetFilePath(path);
}
