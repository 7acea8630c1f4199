#pragma once

#include "graphengine/admin/CDirectShowAdministrator2.h"

// Opens a media file with the file input and a decoding test output: a file
// that creates can be read and every stream it counts can be decoded.
class CFileCheckAdministrator2 : public CDirectShowAdministrator2 {
public:
    CFileCheckAdministrator2();
    CFileCheckAdministrator2(const CFileCheckAdministrator2& other);
    CFileCheckAdministrator2& operator=(const CFileCheckAdministrator2& other);
    ~CFileCheckAdministrator2() override;

    bool CreateInputFilters() override;
    bool CreateProcessingOutputFilters() override;
    void Reset() override;

    void SetFilePath(const char* path) { mFilePath = path ? path : ""; }
    CString& GetFilePath() { return mFilePath; }
    // Seconds; 0 without a graph.
    double GetDuration();
    // The file name without folder and extension.
    CString GetVideoName();

protected:
    CString mFilePath;
};
