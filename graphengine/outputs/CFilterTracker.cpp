/*
 * Keeps the results of filter checks in one list for the whole process. Add appends a result, and
 * IsTested reads it back through Find, which walks the list from the front.
 */
#include "graphengine/outputs/CFilterTracker.h"

#include "graphengine/outputs/CFilterCheck.h"

CFilterTracker::CFilterTracker() : mChecks(true) {}

CFilterTracker::~CFilterTracker() {}

CFilterTracker& CFilterTracker::sFilterTracker() {
    static CFilterTracker tracker;
    return tracker;
}

CFilterCheck* CFilterTracker::Find(GUID id) {
    for (int i = 0; i < mChecks.GetItemCount(); ++i) {
        // The cast holds because Add puts nothing but CFilterCheck objects into the list.
        CFilterCheck* check = static_cast<CFilterCheck*>(mChecks.GetAt(i));
        if (check && IsEqualGUID(check->GetId(), id))
            return check;
    }
    return nullptr;
}

bool CFilterTracker::IsTested(GUID id, bool& installed) {
    CFilterCheck* check = Find(id);
    if (!check)
        return false;
    // Written only on a hit.
    installed = check->GetInstalled();
    return true;
}

void CFilterTracker::Add(GUID id, bool installed) {
    CFilterCheck* check = new CFilterCheck;
    check->SetId(id);
    check->SetInstalled(installed);
    mChecks.Add(check);
}
