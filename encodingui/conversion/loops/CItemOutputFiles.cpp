/*
 * Gives one conversion item a reserved temporary movie name, then either renames the written files
 * to their final names or deletes them. Open comes first, the caller writes to the temporary
 * paths, and Commit ends the item; Discard clears up whatever was not committed, also from the
 * destructor and the next Open. All objects of the process share one set of live temporary paths,
 * which RemoveLeftovers consults so that it deletes no file still being written here.
 */
#include "encodingui/conversion/loops/CItemOutputFiles.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/UFileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// The temporaries this process writes now, which its own clean-up keeps.
std::set<std::string>& LiveTemporaries() {
    static std::set<std::string> live;
    return live;
}

// Windows file names ignore case, so the key is upper case. It is still only text: a folder must
// be spelled alike in Open and RemoveLeftovers for the keys to match.
std::string Key(const char* path) {
    CString upper(path);
    upper.MakeUpper();
    return static_cast<const char*>(upper);
}

bool ProcessRunning(DWORD id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process)
        // A process that exists but may not be opened is still running.
        return GetLastError() == ERROR_ACCESS_DENIED;
    // A process that has ended can still be opened while others hold handles to it. Its handle is
    // signaled at exit, so only a wait that times out shows it running.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

CString WithBackslash(const char* folder) {
    CString text(folder ? folder : "");
    if (!text.IsEmpty() && text[text.GetLength() - 1] != '\\')
        text += "\\";
    return text;
}

// CreateFileA with CREATE_NEW and MoveFileA report a name in use with different codes.
bool IsNameTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

} // namespace

CItemOutputFiles::CItemOutputFiles(const char* thumbnailExtension)
    : mThumbnailExtension(thumbnailExtension ? thumbnailExtension : "") {}

CItemOutputFiles::~CItemOutputFiles() { Discard(); }

CString CItemOutputFiles::GetTemporaryThumbnail() const {
    if (mTemporaryMovie.IsEmpty() || mThumbnailExtension.IsEmpty())
        return CString();
    return UFileUtils::ReplaceExtension(mTemporaryMovie, mThumbnailExtension);
}

bool CItemOutputFiles::Open(const char* folder) {
    Discard();
    mErrorText.Empty();
    CString base = WithBackslash(folder);
    UDirectoryUtils::EstablishPath(base + "x");
    static DWORD sCounter = 0;
    CString path;
    // The counter is shared by all objects and rises with each try, so a taken name leads to the
    // next one. Process 420 starts with "~qv1A4_1.tmp", both numbers in hex. Any error other than
    // a taken name stops the tries, as another number would not help.
    for (int tries = 0; tries < 1000; ++tries) {
        path.Format("%s%s%lX_%lX.%s", static_cast<const char*>(base), kTemporaryPrefix,
                    static_cast<unsigned long>(GetCurrentProcessId()), static_cast<unsigned long>(++sCounter),
                    kTemporaryExtension);
        // CREATE_NEW tests and creates in one step, so two writers cannot get the same name. The
        // empty file stays behind to hold it.
        HANDLE file =
            CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            mTemporaryMovie = path;
            LiveTemporaries().insert(Key(path));
            return true;
        }
        if (!IsNameTaken(GetLastError()))
            break;
    }
    mErrorText.Format(kNotCreatedText, static_cast<const char*>(path));
    return false;
}

// After kNameTaken or kCommitFailed the temporary movie is kept and still counts as live, so the
// caller can try again with another path.
CItemOutputFiles::ECommit CItemOutputFiles::Commit(const char* moviePath) {
    mErrorText.Empty();
    if (mTemporaryMovie.IsEmpty() || !moviePath || !*moviePath) {
        mErrorText.Format(kNotRenamedText, moviePath ? moviePath : "");
        return kCommitFailed;
    }
    // The thumbnail first: a movie with its name is always a whole item, and
    // a thumbnail's name already taken turns the number down before the
    // movie is placed.
    CString thumbnail = GetTemporaryThumbnail();
    CString thumbnailPath;
    if (!thumbnail.IsEmpty() && UFileUtils::FileExist(thumbnail)) {
        thumbnailPath = UFileUtils::ReplaceExtension(moviePath, mThumbnailExtension);
        if (!MoveFileA(thumbnail, thumbnailPath)) {
            DWORD error = GetLastError();
            if (IsNameTaken(error))
                return kNameTaken;
            mErrorText.Format(kNotRenamedText, static_cast<const char*>(thumbnailPath));
            return kCommitFailed;
        }
    }
    if (!MoveFileA(mTemporaryMovie, moviePath)) {
        // Read before the thumbnail is moved back, because that call can overwrite the last error.
        DWORD error = GetLastError();
        if (!thumbnailPath.IsEmpty())
            MoveFileA(thumbnailPath, thumbnail);
        if (IsNameTaken(error))
            return kNameTaken;
        mErrorText.Format(kNotRenamedText, moviePath);
        return kCommitFailed;
    }
    // With the path empty, a later Discard does nothing.
    LiveTemporaries().erase(Key(mTemporaryMovie));
    mTemporaryMovie.Empty();
    return kCommitted;
}

void CItemOutputFiles::Discard() {
    if (mTemporaryMovie.IsEmpty())
        return;
    // Derived from the movie's path, so it must be fetched before that is emptied.
    CString thumbnail = GetTemporaryThumbnail();
    if (!thumbnail.IsEmpty())
        DeleteFileA(thumbnail);
    DeleteFileA(mTemporaryMovie);
    // The key goes even if a delete failed, which lets a later RemoveLeftovers try the file again.
    LiveTemporaries().erase(Key(mTemporaryMovie));
    mTemporaryMovie.Empty();
}

DWORD CItemOutputFiles::GetWriter(const char* name) {
    size_t prefix = std::strlen(kTemporaryPrefix);
    if (!name || std::strlen(name) <= prefix ||
        lstrcmpiA(std::string(name, prefix).c_str(), kTemporaryPrefix))
        return 0;
    char* end = nullptr;
    unsigned long id = std::strtoul(name + prefix, &end, 16);
    // "~qv1A4_1.tmp" gives 420; "~qv_1.tmp" has no digits and "~qvabc.tmp" no "_" after them, so
    // both give 0.
    return end != name + prefix && *end == '_' ? static_cast<DWORD>(id) : 0;
}

bool CItemOutputFiles::IsLive(const char* path) {
    DWORD writer = GetWriter(UFileUtils::GetFileNameOnly(path));
    // For this process's own id the set decides, so a file left by an earlier process with the
    // same id can still go. Only movie paths are in the set, hence a thumbnail is looked up under
    // its movie's extension.
    if (writer == GetCurrentProcessId())
        return LiveTemporaries().count(Key(UFileUtils::ReplaceExtension(path, kTemporaryExtension))) != 0;
    return ProcessRunning(writer);
}

void CItemOutputFiles::RemoveLeftovers(const char* folder) {
    CString base = WithBackslash(folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(base + kTemporaryPrefix + "*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The search pattern matches any name with the prefix, thumbnails included; GetWriter then
        // drops those that carry no process id.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || !GetWriter(found.cFileName))
            continue;
        CString path = base + found.cFileName;
        if (!IsLive(path))
            DeleteFileA(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
