#pragma once

#include <windows.h>

#include <string>

// Answers the next file dialog of this process with the given title from a
// thread of its own: types the file name and presses OK, or presses Cancel
// when the name is empty.
class DialogDriver {
public:
    DialogDriver(const char *title, const std::string &fileName);
    ~DialogDriver();
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    // Whether a dialog with the title appeared.
    bool Answered();

private:
    static DWORD WINAPI Run(void *self);

    std::string mTitle;
    std::string mFileName;
    HANDLE mThread;
    volatile LONG mAnswered;
};
