/*
 * Keeps one ini path in a fixed buffer; lstrcpynA cuts a longer path to 1023 characters plus the
 * terminating zero, and a null path is stored as empty.
 */
#include "windowsutils/CIniProfile.h"

#include "basicutils/framework/UStringBuffer.h"

CIniProfile::CIniProfile() { mPath[0] = 0; }

CIniProfile::CIniProfile(const CIniProfile& other) { lstrcpynA(mPath, other.mPath, kMaxPath); }

CIniProfile& CIniProfile::operator=(const CIniProfile& other) {
    if (this != &other)
        lstrcpynA(mPath, other.mPath, kMaxPath);
    return *this;
}

CIniProfile::~CIniProfile() {}

void CIniProfile::SetIniFile(const char* path) { lstrcpynA(mPath, path ? path : "", kMaxPath); }

char* CIniProfile::GetInitFile() const { return UStringBuffer::Text(mPath); }
