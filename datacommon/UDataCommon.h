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

    // The property pattern: stores value and notifies code when it differs
    // from member, then runs the owner's side effect; true on a change.
    template <class O, class T>
    static bool Change(O& owner, T& member, const T& value, LONG code, void (O::*sideEffect)()) {
        if (member == value)
            return false;
        member = value;
        owner.Notify(code, 0, 0);
        (owner.*sideEffect)();
        return true;
    }

    // A text of any length; a missing value reads as empty, whatever the text
    // held before (the XML reader leaves the buffer alone for missing keys,
    // and empty texts are never written).
    static void LoadText(CPersistStorage& storage, const char* key, CString& text);

    // A null text is empty.
    static CString Text(const char* text) { return text ? CString(text) : CString(); }
};
