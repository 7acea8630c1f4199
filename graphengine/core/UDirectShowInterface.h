#pragma once

// The start-up check of the installed DirectX (and, when asked, Windows Media
// Format) version.
class UDirectShowInterface {
public:
    enum : unsigned long { kMinimumDxVersion = 0x800, kMinimumWmfVersion = 0x900 };

    // Warns about an old version and opens its download address. The warning
    // waits for the user on a thread of its own, so start-up goes on at once;
    // always true.
    static bool CheckValidVersion(bool checkWindowsMedia);

    // Replaces the warning box (tests): called on the caller's thread, the
    // download address opened after it returns. Null restores the box.
    typedef void (*TWarning)(const char* text);
    static TWarning SetWarning(TWarning warning);

    static const char* const kDxWarning;
    static const char* const kWmfWarning;
};
