#include "graphengine/inputs/CFileInputFilters2.h"

#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/CMultiOutputFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/inputs/CFileSourceFilter.h"
#include "graphengine/registries/CSplitterInfo.h"
#include "windowsutils/UFileUtils.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

const GUID kAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
const GUID kWmMediaSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
const GUID k3ivxSplitter = {0x52B63861, 0xDC93, 0x11CE, {0xA0, 0x99, 0x00, 0xAA, 0x00, 0x47, 0x9A, 0x58}};

CFileFilterData* Registry() {
    return CSplitterInfo::sSplitterInfo ? &CSplitterInfo::sSplitterInfo->GetFilterData() : nullptr;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the lower-cased text holds the word at the place (or anywhere, at npos).
bool Holds(const std::string& lower, const char* word, size_t at = std::string::npos) {
    const std::string key = Lower(word);
    return at == std::string::npos ? lower.find(key) != std::string::npos
                                   : lower.compare(at, key.size(), key) == 0;
}

// The file's first bytes, up to the size; false when it cannot be read.
bool ReadHead(const char* path, std::string& head, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    head.resize(size);
    DWORD read = 0;
    const bool ok = ReadFile(file, &head[0], size, &read, nullptr) != FALSE;
    CloseHandle(file);
    head.resize(ok ? read : 0);
    return ok;
}

bool IsAsfSource(const GUID& id) { return id == kAsfReader || id == kWmMediaSource; }

// The boxes of an MPEG-4 or QuickTime file, read in place: a header of a
// 32-bit size and a type, the size 1 followed by a 64-bit size, 0 to the
// end of the enclosing box.
struct SBox {
    ULONGLONG body = 0;
    ULONGLONG end = 0;
    char type[5] = {};
};

// The most boxes looked at in one box: a movie has a few dozen.
const int kMostBoxes = 4096;

bool ReadAt(HANDLE file, ULONGLONG offset, unsigned char* data, DWORD size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, data, size, &read, nullptr) &&
           read == size;
}

ULONGLONG BigEndian(const unsigned char* bytes, int size) {
    ULONGLONG value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The box at `at`, which lies whole before `end`; false past the last one or
// on bytes that are no box.
bool ReadBox(HANDLE file, ULONGLONG at, ULONGLONG end, SBox& box) {
    unsigned char header[16];
    if (at >= end || end - at < 8 || !ReadAt(file, at, header, 8))
        return false;
    ULONGLONG size = BigEndian(header, 4);
    box.body = at + 8;
    if (size == 1) {
        if (end - at < 16 || !ReadAt(file, at + 8, header + 8, 8))
            return false;
        size = BigEndian(header + 8, 8);
        box.body = at + 16;
    } else if (size == 0) {
        size = end - at;
    }
    if (size < box.body - at || size > end - at)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (header[4 + i] < 0x20 || header[4 + i] > 0x7E)
            return false;
        box.type[i] = static_cast<char>(header[4 + i]);
    }
    box.end = at + size;
    return true;
}

// Whether a track box (trak) holds video whose media header (mdia > mdhd)
// gives a time scale of 0.
bool IsUntimedVideoTrack(HANDLE file, const SBox& track) {
    SBox media;
    int boxes = 0;
    for (ULONGLONG at = track.body; boxes < kMostBoxes && ReadBox(file, at, track.end, media);
         at = media.end, ++boxes) {
        if (std::strcmp(media.type, "mdia") != 0)
            continue;
        bool video = false, untimed = false;
        SBox part;
        int parts = 0;
        for (ULONGLONG in = media.body; parts < kMostBoxes && ReadBox(file, in, media.end, part);
             in = part.end, ++parts) {
            unsigned char bytes[24] = {};
            if (std::strcmp(part.type, "hdlr") == 0 && part.end - part.body >= 12 &&
                ReadAt(file, part.body, bytes, 12))
                video = std::memcmp(bytes + 8, "vide", 4) == 0;
            // Version and flags, the creation and change times (32 or 64
            // bits each by the version), then the time scale.
            if (std::strcmp(part.type, "mdhd") == 0 && part.end - part.body >= 24 &&
                ReadAt(file, part.body, bytes, 24))
                untimed = BigEndian(bytes + (bytes[0] == 1 ? 20 : 12), 4) == 0;
        }
        if (video && untimed)
            return true;
    }
    return false;
}

} // namespace

bool CFileInputFilters2::HasUntimedVideoTrack(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER length = {};
    bool untimed = false;
    if (GetFileSizeEx(file, &length)) {
        const ULONGLONG end = static_cast<ULONGLONG>(length.QuadPart);
        SBox top;
        int boxes = 0;
        for (ULONGLONG at = 0; !untimed && boxes < kMostBoxes && ReadBox(file, at, end, top);
             at = top.end, ++boxes) {
            if (std::strcmp(top.type, "moov") != 0)
                continue;
            SBox track;
            int tracks = 0;
            for (ULONGLONG in = top.body;
                 !untimed && tracks < kMostBoxes && ReadBox(file, in, top.end, track);
                 in = track.end, ++tracks)
                untimed = std::strcmp(track.type, "trak") == 0 && IsUntimedVideoTrack(file, track);
        }
    }
    CloseHandle(file);
    return untimed;
}

CString CFileInputFilters2::GetRefusal(const char* path) {
    CString name = path ? path : "";
    if (name.Find("://") >= 0)
        return kNotAFileText;
    if (NamesOtherMedia(name))
        return kNamesOtherMediaText;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(name, GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !data.nFileSizeHigh && !data.nFileSizeLow)
        return kEmptyFileText;
    if (HasUntimedVideoTrack(name))
        return kUntimedVideoText;
    return CString();
}

bool CFileInputFilters2::IsAsfFile(const char* path) {
    // The header object's id opens every ASF file.
    static const unsigned char kHeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    std::string head;
    return ReadHead(path, head, sizeof kHeaderObject) && head.size() == sizeof kHeaderObject &&
           head.compare(0, head.size(), reinterpret_cast<const char*>(kHeaderObject), sizeof kHeaderObject) ==
               0;
}

bool CFileInputFilters2::NamesOtherMedia(const char* path) {
    std::string head;
    if (!ReadHead(path, head, 4096))
        return false;
    head = Lower(head);
    size_t at = Holds(head, "\xEF\xBB\xBF", 0) ? 3 : 0;
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
        ++at;
    // Text playlists, and session descriptions of network streams.
    for (const char* word : {"#EXTM3U", "[playlist]", "[Reference]"})
        if (Holds(head, word, at))
            return true;
    // A list of addresses ("http://...", "rtsp://..."), as plain playlists are.
    size_t scheme = at;
    while (scheme < head.size() && scheme - at < 8 && std::isalpha(static_cast<unsigned char>(head[scheme])))
        ++scheme;
    if (scheme > at && Holds(head, "://", scheme))
        return true;
    if (Holds(head, "v=0", at) && Holds(head, "\nm="))
        return true;
    // Manifests and playlists in XML.
    if (!Holds(head, "<", at))
        return false;
    for (const char* element : {"<MPD", "<SmoothStreamingMedia", "<smil", "<asx", "<playlist"})
        if (Holds(head, element))
            return true;
    return false;
}

CFileInputFilters2::CFileInputFilters2(CDirectShowGraph* graph)
    : CSplitterInputFilters2(graph), mQuickTimeBlock(true) {}

CFileInputFilters2::CFileInputFilters2(const CFileInputFilters2& other)
    : CSplitterInputFilters2(other), mFilePath(other.mFilePath), mQuickTimeBlock(other.mQuickTimeBlock) {}

CFileInputFilters2& CFileInputFilters2::operator=(const CFileInputFilters2& other) {
    if (this != &other) {
        CSplitterInputFilters2::operator=(other);
        mFilePath = other.mFilePath;
        mQuickTimeBlock = other.mQuickTimeBlock;
    }
    return *this;
}

CFileInputFilters2::~CFileInputFilters2() {}

bool CFileInputFilters2::CreateAndConnect() {
    const CString refusal = GetRefusal(mFilePath);
    if (!refusal.IsEmpty()) {
        SetErrorText(refusal);
        return false;
    }
    if (CSplitterInputFilters2::CreateAndConnect())
        return true;
    SetErrorText("Unable to create file input filters.");
    return false;
}

bool CFileInputFilters2::CreateInput() {
    // The platform's ASF reader opens any file it is given on threads of its
    // own, which outlive the filter and keep the file open; on a damaged file
    // they can hang. Only an ASF file is offered to it.
    if (IsAsfSource(mInputId) && !IsAsfFile(mFilePath)) {
        SetErrorText("Unable to create file source.");
        DeleteInputFilter();
        return false;
    }
    if (!mInputFilter)
        mInputFilter = new CFileSourceFilter(mGraph, "File");
    mInputFilter->Release();
    mInputFilter->SetFilePath(mFilePath);
    mInputFilter->SetId(mInputId, false, false, false);
    if (mInputFilter->Create()) {
        IQuickTimeDecoderOption* option = nullptr;
        if (SUCCEEDED(mInputFilter->GetFilter()->QueryInterface(IID_IQuickTimeDecoderOption,
                                                                reinterpret_cast<void**>(&option)))) {
            option->SetOption(mQuickTimeBlock ? 1 : 0);
            option->Release();
        }
        ResetErrorText();
        return true;
    }
    SetErrorText("Unable to create file source.");
    DeleteInputFilter();
    return false;
}

bool CFileInputFilters2::DynamicConnectInput() {
    // A chain whose splitter leaves a stream it cannot type (a video the
    // splitter does not know) loses that stream: every other chain and source
    // comes first, and only when none delivers all is such a chain taken.
    mTakeUntyped = false;
    if (DynamicConnectInputPreferedPath() || DynamicConnectInputAllPath())
        return true;
    mTakeUntyped = true;
    bool result = DynamicConnectInputPreferedPath() || DynamicConnectInputAllPath();
    mTakeUntyped = false;
    return result;
}

bool CFileInputFilters2::DynamicConnectFileSource(CFilterData* source) {
    return CSplitterInputFilters2::DynamicConnectFileSource(source);
}

bool CFileInputFilters2::DynamicConnectInputPreferedPath() {
    CFileFilterData* registry = Registry();
    if (!registry)
        return false;
    CString extension = UFileUtils::GetFileExtension(mFilePath);
    extension.MakeLower();
    CFileExtensionFilterData* entry = registry->FindExtension(extension);
    if (!entry)
        return false;
    for (int i = 0; i < entry->GetFilterCount(); ++i)
        if (DynamicConnectFileSource(entry->GetFilter(i)))
            return true;
    return false;
}

bool CFileInputFilters2::DynamicConnectInputAllPath() {
    CFileFilterData* registry = Registry();
    if (!registry)
        return false;
    for (int i = 0; i < registry->GetFileSourceCount(); ++i)
        if (DynamicConnectFileSource(registry->GetFileSource(i)))
            return true;
    return false;
}

void CFileInputFilters2::ReconnectSeeker() {
    if (!mGraph)
        return;
    CFilterPin* video = GetVideoPin(kOutputProcessing, 0);
    CFilterPin* audio = GetAudioPin(kOutputProcessing, 0);
    bool audioSeeks = mInputFilter && GetAudioPinCount(kOutputProcessing) > 0 &&
                      (mInputFilter->GetId() == kAsfReader || mInputFilter->GetId() == kWmMediaSource ||
                       (mSplitters[0] && mSplitters[0]->GetId() == k3ivxSplitter));
    if (audioSeeks)
        mGraph->ReconnectSeeker(audio ? audio : video);
    else
        mGraph->ReconnectSeeker(video ? video : audio);
}
