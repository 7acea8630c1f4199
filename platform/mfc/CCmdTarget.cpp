/*
 * Finds and calls the handler of a command, an update request or a notification. OnCmdMsg turns
 * the packed code into a message and a code, then walks the chain of static message maps from the
 * object's own class towards the root. FindMessageEntry searches one table, and DispatchCmdMsg
 * casts the stored pointer back to the type its signature names before calling it. The wait-cursor
 * functions stand apart from this and only change the system cursor.
 */
#include "platform/mfc/CCmdTarget.h"

// Handlers are called through the type their entry recorded.
#pragma GCC diagnostic ignored "-Wcast-function-type"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root table holds just the terminator and the map has no base, so a walk that matched
    // nothing ends here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// Being virtual, this makes OnCmdMsg start at the map of the object's real class.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match in table order wins, so a single id must stand before a range that contains it.
// Both ends of a range are included: 100 to 105 matches 105 but not 106. An entry for one id needs
// nLastID equal to nID.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                     UINT nID) {
    // Only nSig marks the end; a table without the AfxSig_end entry would be read past its last
    // element.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry)
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    return nullptr;
}

// Handlers returning void count as having handled the command; BOOL handlers give their own
// answer.
BOOL CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                UINT nSig, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The caller only asks whether a handler exists: it is reported and not run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
    // pExtra is really an AFX_NOTIFY only for the NMHDR signatures; the update cases cast it to
    // CCmdUI instead, so notify must not be read there.
    AFX_NOTIFY* notify = static_cast<AFX_NOTIFY*>(pExtra);
    switch (nSig) {
    case AfxSig_vv:
        (pTarget->*pfn)();
        return TRUE;
    case AfxSig_bv:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSig_vw:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSig_bw:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_cmdui:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(static_cast<CCmdUI*>(pExtra));
        return TRUE;
    case AfxSig_cmduiw:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(static_cast<CCmdUI*>(pExtra),
                                                                               nID);
        return TRUE;
    case AfxSig_vNMHDRpl:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                  notify->pResult);
        return TRUE;
    case AfxSig_bNMHDRpl:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                         notify->pResult);
    case AfxSig_vwNMHDRpl:
        (pTarget->*reinterpret_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, notify->pNMHDR,
                                                                                        notify->pResult);
        return TRUE;
    case AfxSig_bwNMHDRpl:
        return (pTarget->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
    // Signatures of window messages are not called from here.
    default:
        (void)nCode;
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT nMsg = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI has all bits set, so it is kept whole; splitting it would give 0xFFFF
    // for both message and code.
    if (code != CN_UPDATE_COMMAND_UI) {
        // With WM_NOTIFY (0x004E) and code 5, nCode is 0x004E0005 and splits into those two again.
        // A plain CN_COMMAND has a zero high word and falls back to WM_COMMAND.
        nMsg = HIWORD(code);
        code = LOWORD(code);
        if (nMsg == 0)
            nMsg = WM_COMMAND;
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // Each map offers at most its first match; after a handler declines, the search resumes in
        // the base map, not further down the same table.
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(map->lpEntries, nMsg, code, nID);
        if (entry) {
            // An _EX handler that declines lets the search go on in the base maps.
            BOOL handled = DispatchCmdMsg(this, nID, nCode, entry->pfn, pExtra, entry->nSig, pHandlerInfo);
            if (handled)
                return TRUE;
            // FALSE from a BOOL handler means "not mine"; FALSE for another signature means it
            // could not be called, which ends the search.
            bool declines = entry->nSig == AfxSig_bw || entry->nSig == AfxSig_bv ||
                            entry->nSig == AfxSig_bNMHDRpl || entry->nSig == AfxSig_bwNMHDRpl;
            if (!declines)
                return FALSE;
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() { SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT)); }

// No nesting is counted: one call shows the arrow, however often BeginWaitCursor ran.
void CCmdTarget::EndWaitCursor() { SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_ARROW)); }

void CCmdTarget::RestoreWaitCursor() { BeginWaitCursor(); }

// Keeps the cursor that was showing, so nested scopes each put back what they found.
CWaitCursor::CWaitCursor() : m_hPrevious(SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT))) {}

CWaitCursor::~CWaitCursor() { SetCursor(m_hPrevious); }

// Leaves m_hPrevious alone, so the destructor still returns to the cursor from before the scope.
void CWaitCursor::Restore() { SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT)); }
