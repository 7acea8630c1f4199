#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

class CPersistStorage;

// What every data class of this library shares: the registration of the
// classes, the property pattern of the setters and the reading of texts.
class UDataCommon {
public:
    // Registers every persisted class of the library. A module that only
    // creates these classes by type from a stored list calls it once, so that
    // the static library's objects, and with them the registrations, are linked.
    static bool Initialize();

    // Stores value and notifies code when it differs from member; true on a
    // change. The caller runs its side effect after a true result.
    template <class T> static bool Change(CPersistObject& owner, T& member, const T& value, LONG code) {
        if (member == value)
            return false;
        member = value;
        owner.Notify(code, 0, 0);
        return true;
    }

    // A text of any length; a missing value reads as empty, whatever the text
    // held before (the XML reader leaves the buffer alone for missing keys,
    // and empty texts are never written).
    static void LoadText(CPersistStorage& storage, const char* key, CString& text);

    // A null text is empty.
    static CString Text(const char* text) { return text ? CString(text) : CString(); }
};
