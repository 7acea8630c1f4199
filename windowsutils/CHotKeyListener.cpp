/*
 * Registers system-wide hot keys and turns their presses into the caller's values. Add ties an id
 * to a value, and Process looks up the id of a pressed key and notifies with the value. An entry's
 * lifetime is that of its registration.
 */
#include "windowsutils/CHotKeyListener.h"

CHotKeyEntry::CHotKeyEntry(HWND window, WORD id, DWORD value) : mWindow(window), mId(id), mValue(value) {}

// The window and id have to be the pair used for registering, which is why the entry keeps both.
CHotKeyEntry::~CHotKeyEntry() { UnregisterHotKey(mWindow, mId); }

CHotKeyListener::CHotKeyListener() : mWindow(nullptr) {}

CHotKeyListener::~CHotKeyListener() { Reset(); }

void CHotKeyListener::Add(DWORD value, bool control, bool alt, bool shift, unsigned char virtualKey) {
    // An integer atom needs no table entry: it is the number itself, or 0
    // outside the integer range.
    WORD id = AddAtomA(reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(LOWORD(value))));
    UINT modifiers = (control ? MOD_CONTROL : 0) | (alt ? MOD_ALT : 0) | (shift ? MOD_SHIFT : 0);
    RegisterHotKey(mWindow, id, modifiers, virtualKey);
    mEntries.Add(new CHotKeyEntry(mWindow, id, value));
}

DWORD CHotKeyListener::GetFlagById(int id) const {
    for (int i = 0; i < mEntries.GetItemCount(); ++i) {
        CHotKeyEntry* entry = static_cast<CHotKeyEntry*>(mEntries.GetAt(i));
        if (entry->GetId() == id)
            return entry->GetValue();
    }
    // 0 stands for an unknown id, so Process does not report a key added with the value 0.
    return 0;
}

void CHotKeyListener::Process(int id) {
    DWORD value = GetFlagById(id);
    if (value != 0)
        Notify(kHotKeyPressed, static_cast<LPARAM>(value), 0);
}

void CHotKeyListener::Reset() {
    // Entries are deleted before the list is emptied, because their destructor unregisters the
    // keys.
    for (int i = mEntries.GetItemCount() - 1; i >= 0; --i)
        delete static_cast<CHotKeyEntry*>(mEntries.GetAt(i));
    mEntries.RemoveAll();
}
