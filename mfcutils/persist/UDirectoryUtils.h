#pragma once

#include <afx.h>

// The folders in which the programs of the system keep their files. Every
// folder text ends in a backslash.
class UDirectoryUtils {
public:
    static CString GetMyDocumentsDirectory();
    static CString GetMyDocumentsSubDirectory(const char* name);
    // <application data>\Selvane Z5\<short application name>\, "Common" in
    // place of the name while no application id is registered.
    static CString GetUserAppDataDirectory();
    // <common application data>\Selvane Z5\.
    static CString GetCommonAppDataDirectory();
    // The running executable's folder; empty when it cannot be read.
    static CString GetAppDirectory();
    static CString GetAppSubDirectory(const char* name);

    // A bare drive ("C:") exists without being touched; any other path exists
    // when it can be made the current directory (restored afterwards), so this
    // is for the user-interface thread only.
    static bool Exist(const char* path);
    // Creates one folder; a trailing backslash is allowed.
    static bool CreateDirectoryA(const char* path);
    // Creates the missing folders of path, parents first.
    static bool CreateDirectoryIfNotExist(const char* path);
    // Makes the folder part of a file path exist.
    static bool EstablishPath(const char* filePath);

    static const char* const kMakerFolder;
    static const char* const kCommonName;
    static const char* const kMyDocumentsFallback;
};
