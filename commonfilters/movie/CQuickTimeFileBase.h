#pragma once

// A file path of up to 1024 bytes, for the movie reader and the exporter.
class CQuickTimeFileBase {
public:
    CQuickTimeFileBase();
    virtual ~CQuickTimeFileBase();
    CQuickTimeFileBase(const CQuickTimeFileBase&) = delete;
    CQuickTimeFileBase& operator=(const CQuickTimeFileBase&) = delete;

    // Both return the length with the terminator; a longer text is cut.
    virtual int SetPath(const char* path);
    virtual int GetPath(char* path) const;
    const char* Path() const { return mPath; }

    static const int kPathSize = 1024;

private:
    char mPath[kPathSize];
};
