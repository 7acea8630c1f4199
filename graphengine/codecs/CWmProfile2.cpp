/*
 * Wraps a Windows Media profile and its manager, reads the profile's name and stream kinds into
 * the base class, and makes altered copies. Copying goes through text: SaveText turns the runtime
 * profile into a string, and CloneProfile has the manager load that string as an independent
 * profile. The clone variants then edit only the new object, stream by stream, down to the video
 * format header. Dump writes the same text to a file. COM references are counted by hand, so each
 * new path through the code has to balance them.
 */
#include "graphengine/codecs/CWmProfile2.h"

#include "basicutils/framework/UStringBuffer.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <dshow.h>

#include <cstring>
#include <vector>

namespace {

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
template <class T> void Release(T*& p) {
    if (p)
        p->Release();
    p = nullptr;
}

// A stream whose type cannot be read counts as not video, so MakeVideoOnly removes it and Modify
// leaves it alone.
bool IsVideo(IWMStreamConfig* stream) {
    GUID type = GUID_NULL;
    return stream && SUCCEEDED(stream->GetStreamType(&type)) && IsEqualGUID(type, MEDIATYPE_Video);
}

// A profile name as a file name: characters that would leave the folder or
// are not allowed in a name become '_'.
CString FileNameOf(const char* name) {
    CString file = name ? name : "";
    // "Video 9: 1/2" becomes "Video 9_ 1_2". The cast to unsigned char keeps characters above 127,
    // which would be negative as signed char and so pass for control characters.
    for (int i = 0; i < file.GetLength(); ++i)
        if (std::strchr("\\/:*?\"<>|", file[i]) || static_cast<unsigned char>(file[i]) < 32)
            file.SetAt(i, '_');
    // These names contain no character that the loop replaces, so they need a test of their own.
    if (file.IsEmpty() || file == "." || file == "..")
        file = "_";
    return file;
}

} // namespace

// Only the manager gets an AddRef; the profile's reference is adopted, and the destructor releases
// both. The caller must not release the profile afterwards.
CWmProfile2::CWmProfile2(IWMProfileManager* manager, IWMProfile* profile)
    : mManager(manager), mProfile(profile) {
    if (mManager)
        mManager->AddRef();
    GetProfileInfo();
}

// Shares the same runtime profile with the source, so edits through one object reach the other;
// CloneProfile gives a separate one.
CWmProfile2::CWmProfile2(const CWmProfile2& other)
    : CMediaProfile(other), mManager(other.mManager), mProfile(other.mProfile) {
    if (mManager)
        mManager->AddRef();
    if (mProfile)
        mProfile->AddRef();
}

CWmProfile2& CWmProfile2::operator=(const CWmProfile2& other) {
    CMediaProfile::operator=(other);
    // References first, releases after: the source may be this object or hold
    // the only other references.
    IWMProfileManager* manager = other.mManager;
    IWMProfile* profile = other.mProfile;
    if (manager)
        manager->AddRef();
    if (profile)
        profile->AddRef();
    Release(mManager);
    Release(mProfile);
    mManager = manager;
    mProfile = profile;
    return *this;
}

CWmProfile2::~CWmProfile2() {
    Release(mProfile);
    Release(mManager);
}

void CWmProfile2::GetProfileInfo() {
    if (!mProfile)
        return;
    DWORD length = 0;
    if (SUCCEEDED(mProfile->GetName(nullptr, &length)) && length) {
        // The first GetName call only asks for the length. The extra zeroed element keeps the name
        // terminated whatever the second call writes.
        std::vector<WCHAR> name(length + 1, 0);
        if (SUCCEEDED(mProfile->GetName(name.data(), &length)))
            SetName(UStringBuffer::ToMultiByte(name.data()));
    }
    DWORD count = 0;
    if (FAILED(mProfile->GetStreamCount(&count)))
        return;
    for (DWORD i = 0; i < count; ++i) {
        IWMStreamConfig* stream = nullptr;
        if (FAILED(mProfile->GetStream(i, &stream)) || !stream)
            continue;
        GUID type = GUID_NULL;
        if (SUCCEEDED(stream->GetStreamType(&type))) {
            if (IsEqualGUID(type, MEDIATYPE_Video))
                SetHasVideo(true);
            else if (IsEqualGUID(type, MEDIATYPE_Audio))
                SetHasAudio(true);
        }
        DWORD bitrate = 0;
        if (SUCCEEDED(stream->GetBitrate(&bitrate)))
            SetBitrate(bitrate);
        // GetStream hands out a reference per call, which has to be given back before the next
        // pass overwrites the pointer.
        stream->Release();
    }
}

// On success the caller owns the text and frees it with delete[]. On failure the text is null and
// there is nothing to free.
bool CWmProfile2::SaveText(IWMProfileManager* manager, IWMProfile* profile, WCHAR*& text, DWORD& length) {
    text = nullptr;
    length = 0;
    if (!manager || !profile || FAILED(manager->SaveProfile(profile, nullptr, &length)) || length == 0)
        return false;
    text = new (std::nothrow) WCHAR[length + 1];
    if (!text)
        return false;
    // The second call may change the size it is given, so it gets a copy; length stays the
    // allocated bound that the terminator below relies on.
    DWORD size = length;
    if (FAILED(manager->SaveProfile(profile, text, &size)) || size > length) {
        delete[] text;
        text = nullptr;
        return false;
    }
    text[length] = 0;
    return true;
}

CWmProfile2* CWmProfile2::CloneProfile() const {
    WCHAR* text = nullptr;
    DWORD length = 0;
    if (!SaveText(mManager, mProfile, text, length))
        return nullptr;
    IWMProfile* copy = nullptr;
    // The manager is known to be non-null here, since SaveText fails without one. The reference
    // returned in copy passes to the new object.
    HRESULT hr = mManager->LoadProfileByData(text, &copy);
    delete[] text;
    if (FAILED(hr) || !copy)
        return nullptr;
    return new (std::nothrow) CWmProfile2(mManager, copy);
}

CWmProfile2* CWmProfile2::CloneVideoOnly() const {
    CWmProfile2* clone = CloneProfile();
    if (clone)
        clone->MakeVideoOnly();
    return clone;
}

CWmProfile2* CWmProfile2::CloneWith(unsigned short width, unsigned short height, double frameRate,
                                    bool keepAudio) const {
    CWmProfile2* clone = CloneProfile();
    if (!clone)
        return nullptr;
    // Dropping the other streams first leaves Modify fewer to visit. This object's own profile is
    // not touched.
    if (!keepAudio)
        clone->MakeVideoOnly();
    clone->Modify(width, height, frameRate);
    return clone;
}

void CWmProfile2::MakeVideoOnly() {
    DWORD count = 0;
    if (!mProfile || FAILED(mProfile->GetStreamCount(&count)))
        return;
    // Runs from the last stream to the first because removal shifts the later indexes down. With
    // audio, video, audio, it removes 2, keeps 1 and removes 0; counting upwards would skip
    // streams. The test before the decrement also ends the unsigned loop correctly at zero.
    for (DWORD i = count; i-- > 0;) {
        IWMStreamConfig* stream = nullptr;
        if (FAILED(mProfile->GetStream(i, &stream)) || !stream)
            continue;
        if (!IsVideo(stream))
            mProfile->RemoveStream(stream);
        stream->Release();
    }
}

void CWmProfile2::Modify(unsigned short width, unsigned short height, double frameRate) {
    // Half a size counts as no size: 640x0 with rate 0 changes nothing, while 640x0 with rate 25
    // changes only the rate.
    if ((width == 0 || height == 0) && frameRate == 0)
        return;
    DWORD count = 0;
    if (!mProfile || FAILED(mProfile->GetStreamCount(&count)))
        return;
    for (DWORD i = 0; i < count; ++i) {
        IWMStreamConfig* stream = nullptr;
        if (FAILED(mProfile->GetStream(i, &stream)) || !stream)
            continue;
        if (IsVideo(stream))
            ModifyType(stream, width, height, frameRate);
        stream->Release();
    }
}

void CWmProfile2::ModifyType(IWMStreamConfig* stream, unsigned short width, unsigned short height,
                             double frameRate) {
    IWMMediaProps* props = nullptr;
    if (FAILED(stream->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props))) || !props)
        return;
    DWORD size = 0;
    if (SUCCEEDED(props->GetMediaType(nullptr, &size)) && size >= sizeof(WM_MEDIA_TYPE)) {
        // The block holds the media type together with the format bytes that pbFormat points to,
        // so it must outlive the SetMediaType call.
        std::vector<BYTE> block(size);
        WM_MEDIA_TYPE* type = reinterpret_cast<WM_MEDIA_TYPE*>(block.data());
        if (SUCCEEDED(props->GetMediaType(type, &size)) && IsEqualGUID(type->formattype, FORMAT_VideoInfo) &&
            type->pbFormat && type->cbFormat >= sizeof(VIDEOINFOHEADER)) {
            ModifyInfo(reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat), width, height, frameRate);
            // SetMediaType changes only the stream object; the profile takes the change over
            // through ReconfigStream.
            if (SUCCEEDED(props->SetMediaType(type)))
                mProfile->ReconfigStream(stream);
        }
    }
    props->Release();
}

void CWmProfile2::ModifyInfo(VIDEOINFOHEADER* info, unsigned short width, unsigned short height,
                             double frameRate) {
    if (width && height) {
        SetRect(&info->rcSource, 0, 0, width, height);
        SetRect(&info->rcTarget, 0, 0, width, height);
        info->bmiHeader.biWidth = width;
        // The sign of biHeight gives the row order, so it is kept: a new height of 480 turns -240
        // into -480 and 240 into 480.
        info->bmiHeader.biHeight = info->bmiHeader.biHeight < 0 ? -LONG(height) : LONG(height);
    }
    // The frame time is in units of 100 ns, rounded to the nearest: 23.976 frames per second gives
    // 417083.75, stored as 417084. Testing for zero also avoids the division by zero.
    if (frameRate != 0)
        info->AvgTimePerFrame = static_cast<REFERENCE_TIME>(10000000.0 / frameRate + 0.5);
}

bool CWmProfile2::Dump() const {
    WCHAR* text = nullptr;
    DWORD length = 0;
    if (!SaveText(mManager, mProfile, text, length))
        return false;
    CString folder = UDirectoryUtils::GetAppSubDirectory(kProfileFolder);
    UDirectoryUtils::CreateDirectoryIfNotExist(folder);
    CString path = folder + FileNameOf(GetName()) + kProfileExtension;
    // CREATE_ALWAYS replaces an existing file, so profiles whose names turn into the same file
    // name overwrite each other.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = false;
    if (file != INVALID_HANDLE_VALUE) {
        // The count leaves out the terminating zero: 1000 characters make 2000 bytes. A short
        // write counts as failure.
        DWORD bytes = static_cast<DWORD>(lstrlenW(text)) * sizeof(WCHAR), done = 0;
        written = WriteFile(file, text, bytes, &done, nullptr) && done == bytes;
        CloseHandle(file);
    }
    delete[] text;
    return written;
}
