#pragma once

#include <windows.h>

// An encoder of an outside library that writes one output file.
class CThirdPartyEncoder {
public:
    enum { kMaxPathLength = 1023 };

    CThirdPartyEncoder();
    CThirdPartyEncoder(const CThirdPartyEncoder&) = delete;
    CThirdPartyEncoder& operator=(const CThirdPartyEncoder&) = delete;
    virtual ~CThirdPartyEncoder();

    // A longer path is refused and the path emptied: a cut path would name
    // another file.
    virtual bool SetFilePath(const char* path);
    // Copies the path into buffer, which holds at least kMaxPathLength + 1 bytes.
    virtual void GetFilePath(char* buffer) const;
    virtual bool Open() = 0;
    virtual void Close() = 0;

    const char* GetFilePath() const { return mFilePath; }

private:
    char mFilePath[kMaxPathLength + 1];
};
