#pragma once

#include <windows.h>

class CPersistList;
class CPersistObject;

// What the media data classes share: their registration.
class UMediaData {
public:
    // Registers every persisted class of the library (and those of the data
    // classes it builds on). A module that only creates these classes by type
    // from a stored list (a document loader) calls it once, so that their
    // objects are linked.
    static bool Initialize();

    // Deletes the items of a loaded list that are not of the type: a stored
    // list may name any registered class, and the owners take every item for
    // one of theirs. Gives how many were dropped.
    static int DropForeignItems(CPersistList& list, LONG type);

    // How writers and batches check themselves before a conversion: their
    // own check, then the member they write to; each notifies its failure.
    static const char* ValidateWithMember(CPersistObject& owner, CPersistObject& member);
};
