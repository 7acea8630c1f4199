#pragma once

#include <windows.h>

#include "basicutils/framework/CPersistList.h"

class CFilterCheck;

// What the process has learnt about creating filters, by class id, so that a
// filter shared by several output formats is created only once. Never saved.
class CFilterTracker {
public:
    CFilterTracker();
    virtual ~CFilterTracker();

    // The first item of the id; null when none.
    CFilterCheck* Find(GUID id);
    // False when the id is unknown; otherwise its installed flag goes to installed.
    bool IsTested(GUID id, bool& installed);
    // Appends an item; the caller checks for duplicates.
    void Add(GUID id, bool installed);

    int GetItemCount() const { return mChecks.GetItemCount(); }

    // The process's tracker, built on first use.
    static CFilterTracker& sFilterTracker();

private:
    CFilterTracker(const CFilterTracker&) = delete;
    CFilterTracker& operator=(const CFilterTracker&) = delete;

    CPersistList mChecks;
};
