#include "windowsutils/CVersion.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstdio>
#include <vector>

CVersion::CVersion(const char* path) : mMajor(0), mMinor(0), mRelease(0), mBuild(0) {
    DWORD handle = 0;
    DWORD size = path ? GetFileVersionInfoSizeA(path, &handle) : 0;
    if (size == 0)
        return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data()))
        return;
    // Points into block after the query, so the parts must be copied out before block is
    // destroyed.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
        infoSize < sizeof(VS_FIXEDFILEINFO))
        return;
    // Each DWORD packs two parts, high word first: 0x00010003 gives major 1 and minor 3.
    mMajor = HIWORD(info->dwFileVersionMS);
    mMinor = LOWORD(info->dwFileVersionMS);
    mRelease = HIWORD(info->dwFileVersionLS);
    mBuild = LOWORD(info->dwFileVersionLS);
}

CVersion::~CVersion() {}

char* CVersion::GetVersionText() const {
    char* out = UStringBuffer::Reserve(128);
    std::snprintf(out, 128, "%d.%d.%d.%d", mMajor, mMinor, mRelease, mBuild);
    return out;
}

char* CVersion::GetSimpleVersionText() const {
    char* out = UStringBuffer::Reserve(128);
    if (mRelease != 0)
        std::snprintf(out, 128, "%d.%d.%d", mMajor, mMinor, mRelease);
    else
        std::snprintf(out, 128, "%d.%d", mMajor, mMinor);
    return out;
}
