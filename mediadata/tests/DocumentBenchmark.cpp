// Times saving and loading a conversion document of 1000 items through the
// XML storage, as the main panel does with "Data.xml" at start and end.

#include "basicutils/framework/UGuidUtils.h"
#include "mediadata/CQuilloVideoData.h"
#include "mediadata/UMediaData.h"
#include "mfcutils/persist/CXmlPersistStorage.h"
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const int kItems = 1000;
const int kRounds = 3;

// An item as the conversion application leaves it after a file check and
// the PSP format decision.
CMediaConversionData* MakeItem(int n) {
    CMediaConversionData* item = new CMediaConversionData;
    CMediaOutput2& output = item->GetMediaOutput();
    output.SetSplitterType(kSplitterPspMpeg4);
    output.GetVideoOutput().GetVideoInfo().SetWidth(320);
    output.GetVideoOutput().GetVideoInfo().SetHeight(240);
    output.GetVideoOutput().SetBitrate(768000);
    output.GetAudioOutput().GetAudioInfo().SetSampleRate(24000);
    char text[MAX_PATH];
    // With n from 0 to 999 the names run from M4V10000.MP4 to M4V10999.MP4; adding 10000 keeps
    // five digits in each, so these strings all have the same length.
    std::snprintf(text, sizeof text, "M4V%d.MP4", 10000 + n);
    item->GetFilePath().SetFilePath(text);

    CMediaFile2& input = item->GetInput();
    std::snprintf(text, sizeof text, "Z:\\home\\user\\Videos\\holiday clip %04d.avi", n);
    input.GetFilePath().SetFilePath(text);
    input.SetFileSourceId(UGuidUtils::GuidFromString("E436EBB5-524F-11CE-9F53-0020AF0BA770"));
    input.SetSplitterId(UGuidUtils::GuidFromString("1B544C20-FD0B-11CE-8C63-00AA0044B51E"), 0);
    // The remainder keeps durations between 60 and 359: item 299 gets 359 and item 300 starts
    // again at 60.
    input.SetDuration(60.0 + n % 300);
    CVideoTrack* video = new CVideoTrack;
    video->SetFourcc(0x44495658);
    video->SetDecoder(UGuidUtils::GuidFromString("64697678-0000-0010-8000-00AA00389B71"));
    video->GetVideoInfo().SetWidth(720);
    video->GetVideoInfo().SetHeight(480);
    video->GetVideoInfo().SetFrameRate(29.97);
    // The ratio is set on its own because it does not follow from the frame size: 720 by 480 is
    // 1.5, while the picture is meant to be shown at 4 to 3.
    video->GetAspectRatio().SetOriginal(4.0 / 3.0);
    input.AddVideoTrack(video);
    CAudioTrack* audio = new CAudioTrack;
    audio->SetDecoder(UGuidUtils::GuidFromString("38BE3000-DBF4-11D0-860E-00A024CFEF6D"));
    audio->GetAudioInfo().SetSampleRate(44100);
    audio->GetAudioInfo().SetChannel(2);
    audio->GetAudioInfo().SetBitsPerSample(16);
    input.AddAudioTrack(audio);
    input.GetSlice();
    return item;
}

// A steady clock cannot jump when the system time is adjusted, so a difference between two
// readings is never negative.
double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    UMediaData::Initialize();
    char folder[MAX_PATH];
    // Windows returns this folder with a trailing backslash, which is why the file name can be
    // appended directly.
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "qv-document-benchmark.xml";

    CQuilloVideoData document;
    document.GetFilePath().SetFilePath("Z:\\media\\psp");
    for (int i = 0; i < kItems; ++i)
        document.GetConversionList().AddFile(MakeItem(i));

    // The program saves its document once, at the end of a run: the first
    // round is the one a user waits for.
    double firstSave = 0, firstLoad = 0, bestSave = 1e9, bestLoad = 1e9;
    int loadedItems = 0;
    bool written = true;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        {
            // The inner block ends the storage's life before the clock is read, so whatever its
            // destructor does counts towards the save time.
            CXmlPersistStorage storage("Settings", path.c_str());
            document.Save("Settings", storage);
            // Once a round has failed to write, the flag stays false, even if later rounds
            // succeed.
            written = written && storage.IsWritten();
        }
        double save = Milliseconds(start);

        // A fresh document for each round means the item count comes from this round's file alone.
        // It is built before the clock restarts, so its construction is not timed.
        CQuilloVideoData loaded;
        start = std::chrono::steady_clock::now();
        {
            CXmlReaderPersistStorage storage("Settings", path.c_str());
            loaded.Load("Settings", storage);
        }
        double load = Milliseconds(start);
        loadedItems = loaded.GetConversionList().GetFileCount();
        std::printf("round %d: save %.1f ms, load %.1f ms\n", round + 1, save, load);
        if (round == 0) {
            firstSave = save;
            firstLoad = load;
        }
        // Both best times start at 1e9 milliseconds, far above a real round, so the first round
        // replaces them.
        bestSave = save < bestSave ? save : bestSave;
        bestLoad = load < bestLoad ? load : bestLoad;
    }

    // The structure is zeroed first, so a failed query prints a size of 0 instead of leftover
    // memory.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    std::printf("%d items, %lu bytes: save %.1f ms first, %.1f ms best; load %.1f ms first, %.1f ms best "
                "(goal under 1000 ms each)\n",
                kItems, static_cast<unsigned long>(data.nFileSizeLow), firstSave, bestSave, firstLoad,
                bestLoad);
    // The size has been read by now, and deleting before the check removes the file on the failure
    // path as well.
    DeleteFileA(path.c_str());
    // Only a failed write or a wrong item count in the last round makes the program fail; missing
    // the printed time goal does not change the exit code.
    if (!written || loadedItems != kItems) {
        std::printf("failed: written %d, %d items loaded\n", written ? 1 : 0, loadedItems);
        return 1;
    }
    return 0;
}
