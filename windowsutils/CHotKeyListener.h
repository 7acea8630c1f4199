#pragma once

#include "basicutils/framework/CBroadcaster.h"

// One registered hot key; unregisters it when deleted.
class CHotKeyEntry {
public:
    CHotKeyEntry(HWND window, WORD id, DWORD value);
    CHotKeyEntry(const CHotKeyEntry&) = delete;
    CHotKeyEntry& operator=(const CHotKeyEntry&) = delete;
    virtual ~CHotKeyEntry();

    HWND GetWindow() const { return mWindow; }
    WORD GetId() const { return mId; }
    DWORD GetValue() const { return mValue; }

private:
    HWND mWindow;
    WORD mId;
    DWORD mValue;
};

// Registers global hot keys for a window and broadcasts the caller's value of
// the key pressed. The window's owner passes each WM_HOTKEY identifier to
// Process.
class CHotKeyListener : public CBroadcaster {
public:
    enum : LONG { kHotKeyPressed = 43334953 };

    CHotKeyListener();
    CHotKeyListener(const CHotKeyListener&) = delete;
    CHotKeyListener& operator=(const CHotKeyListener&) = delete;
    ~CHotKeyListener() override;

    // The window for the keys added afterwards.
    void SetWindow(HWND window) { mWindow = window; }
    // The identifier is the value's low 16 bits when they form an integer
    // atom, else 0. A key the system refuses is kept without effect.
    void Add(DWORD value, bool control, bool alt, bool shift, unsigned char virtualKey);
    // The value of the first key with that identifier; 0 when none.
    DWORD GetFlagById(int id) const;
    void Process(int id);
    void Reset();

    int GetCount() const { return mEntries.GetItemCount(); }

private:
    HWND mWindow;
    CPointerList mEntries;
};
