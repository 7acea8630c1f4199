#pragma once

// Opens a file, a folder or a web address with the shell.
class UShellUtils {
public:
    typedef void (*TOpener)(const char* text);

    // "open" with no parameters, no working folder and SW_SHOW; the result is not
    // examined. Null or empty text opens nothing.
    static void Open(const char* text);
    // Opens an existing folder in a window of the shell's file manager; the
    // name is handed over as a folder, so a program or document of that
    // name is never started. False when there is no such folder.
    static bool Explore(const char* folder);

    // Replaces the shell call (tests record what would be opened); null restores
    // it. Returns the previous opener.
    static TOpener SetOpener(TOpener opener);
};
