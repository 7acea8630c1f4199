#pragma once

#include "graphengine/inputs/CSplitterInputFilters2.h"

// The input of a media file. Without a source id it tries the sources the
// file-type registry lists for the file's extension, then every registered
// source, until one yields audio or video pins.
class CFileInputFilters2 : public CSplitterInputFilters2 {
public:
    // Why a playlist or streaming manifest is refused: the sources would
    // fetch what it names, over the network, instead of reading the file.
    static constexpr const char* kNamesOtherMediaText =
        "The file is a playlist or a streaming manifest, not a movie: it only names media kept elsewhere.";
    // Why an address is refused: a file the user chose is read, nothing that
    // a source would fetch over the network.
    static constexpr const char* kNotAFileText = "The name is a network address, not a file.";
    static constexpr const char* kEmptyFileText = "The file is empty: it holds no picture and no sound.";
    // The sources would read the track's times as seconds: hours of a clip
    // of seconds, at no frame rate.
    static constexpr const char* kUntimedVideoText =
        "The movie's video track has a media time scale of 0: the times of its pictures cannot be read.";
    // Whether the file's first bytes make it a playlist, streaming manifest
    // or session description rather than media.
    static bool NamesOtherMedia(const char* path);
    // Whether the file is an MPEG-4 or QuickTime movie with a video track
    // whose media header gives a time scale of 0.
    static bool HasUntimedVideoTrack(const char* path);
    // Why the file is refused before any source opens it (one of the texts
    // above); empty when nothing refuses it.
    static CString GetRefusal(const char* path);
    // Whether the file begins with the header object of the ASF container.
    static bool IsAsfFile(const char* path);

    explicit CFileInputFilters2(CDirectShowGraph* graph);
    CFileInputFilters2(const CFileInputFilters2& other);
    CFileInputFilters2& operator=(const CFileInputFilters2& other);
    ~CFileInputFilters2() override;

    void SetFilePath(const char* path) override { mFilePath = path ? path : ""; }
    bool CreateAndConnect() override;
    bool CreateInput() override;
    bool DynamicConnectInput() override;
    bool DynamicConnectFileSource(CFilterData* source) override;

    virtual bool DynamicConnectInputPreferedPath();
    virtual bool DynamicConnectInputAllPath();
    // Seeks through the audio of the sources whose video pin does not seek.
    virtual void ReconnectSeeker();

    void SetQuickTimeBlock(bool block) { mQuickTimeBlock = block; }
    const CString& GetFilePath() const { return mFilePath; }

protected:
    CString mFilePath;
    bool mQuickTimeBlock;
};
