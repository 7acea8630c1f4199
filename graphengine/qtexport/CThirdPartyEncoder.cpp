/*
 * Keeps an encoder's output path in a fixed buffer, which stays empty when no path, or one too
 * long, was given.
 */
#include "graphengine/qtexport/CThirdPartyEncoder.h"

#include <cstring>

CThirdPartyEncoder::CThirdPartyEncoder() { mFilePath[0] = 0; }

CThirdPartyEncoder::~CThirdPartyEncoder() {}

bool CThirdPartyEncoder::SetFilePath(const char* path) {
    mFilePath[0] = 0;
    if (!path)
        return true;
    size_t length = std::strlen(path);
    if (length > kMaxPathLength)
        return false;
    // The extra byte takes the terminator along; 1023 characters just fill the 1024-byte array.
    std::memcpy(mFilePath, path, length + 1);
    return true;
}

void CThirdPartyEncoder::GetFilePath(char* buffer) const {
    if (buffer)
        std::memcpy(buffer, mFilePath, std::strlen(mFilePath) + 1);
}
