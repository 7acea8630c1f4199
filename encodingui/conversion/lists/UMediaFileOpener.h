#pragma once

// Opens an input with the program the desktop registers for its type. Lists
// are loaded from files anyone may have written, so only an existing file
// whose extension the file-type registry knows as media is handed to the
// shell: never a folder, a program or a link that a list happens to name.
class UMediaFileOpener {
public:
    static bool CanOpen(const char* path);
    // False, and nothing opened, when CanOpen refuses.
    static bool Open(const char* path);
};
