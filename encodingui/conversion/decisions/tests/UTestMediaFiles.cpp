/*
 * Builds media files in memory for the tests and reads back what a folder on disk holds. Fill sets
 * the path, the duration with its slice and the requested tracks, where a null description leaves
 * that track out. FolderContents walks a real folder with the Windows search functions.
 */
#include "encodingui/conversion/decisions/tests/UTestMediaFiles.h"

#include "basicutils/framework/CHandle.h"
#include "windowsutils/UFileUtils.h"

void UTestMediaFiles::Fill(CMediaFile2& file, const char* path, double seconds, const STestVideo* video,
                           const STestAudio* audio) {
    file.GetFilePath().SetFilePath(path);
    file.SetDuration(seconds);
    // UEstimateSize adds up the slices and not the file's own duration, so the slice must cover
    // the full length.
    CSliceDuration2* slice = file.GetSlice();
    slice->SetMax(seconds);
    slice->SetEnd(seconds);
    if (video) {
        CVideoTrack* track = new CVideoTrack;
        track->GetVideoInfo().SetWidth(video->width);
        track->GetVideoInfo().SetHeight(video->height);
        track->GetVideoInfo().SetFrameRate(video->frameRate);
        track->GetAspectRatio().SetOriginal(video->aspect);
        // The input ratio is the one the iPod decision reads.
        track->GetAspectRatio().SetInput(video->aspect);
        file.AddVideoTrack(track);
    }
    if (audio) {
        CAudioTrack* track = new CAudioTrack;
        track->GetAudioInfo().SetSampleRate(audio->sampleRate);
        track->GetAudioInfo().SetChannel(audio->channels);
        track->GetAudioInfo().SetBitsPerSample(audio->bits);
        file.AddAudioTrack(track);
    }
}

std::map<std::string, std::string> UTestMediaFiles::FolderContents(const std::string& folder) {
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA found;
    // The pattern is appended directly, so the folder must end with a backslash.
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Here continue goes to the loop condition, so the search still moves on.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CHandle data;
        std::string path = folder + found.cFileName;
        // A file that cannot be read is listed with empty content, just like an empty file.
        files[found.cFileName] =
            UFileUtils::ReadFile(path.c_str(), data)
                ? std::string(reinterpret_cast<const char*>(data.GetBuffer()), data.GetSize())
                : std::string();
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}
