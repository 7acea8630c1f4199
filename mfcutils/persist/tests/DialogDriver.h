#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Answers the next dialog of this process with the given title from a thread
// of its own: notes the filters the file dialog shows, may pick another one,
// types the file name and presses OK, or presses Cancel when the name is null.
class DialogDriver {
public:
    DialogDriver(const char* title, const char* fileName, int selectFilter = -1);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Waits for the answer; false when no such dialog appeared.
    bool Answered();
    // The filter titles shown and the one selected (0-based) when it came up.
    const std::vector<std::string>& Filters() const { return mFilters; }
    int SelectedFilter() const { return mSelectedFilter; }

private:
    static DWORD WINAPI Run(void* self);
    void Answer(HWND dialog);

    std::string mTitle;
    bool mCancel;
    std::string mFileName;
    int mSelect;
    std::vector<std::string> mFilters;
    int mSelectedFilter;
    HANDLE mThread;
    volatile LONG mAnswered;
};
