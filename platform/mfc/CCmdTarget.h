// Objects that receive commands through a message map, and the map itself.
#pragma once

#include "platform/mfc/afx.h"

class CCmdTarget;
class CCmdUI;

typedef void (CCmdTarget::*AFX_PMSG)();

// How a message-map entry's handler is called.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,        // void ()
    AfxSig_bv,        // BOOL ()
    AfxSig_vw,        // void (UINT)
    AfxSig_bw,        // BOOL (UINT)
    AfxSig_cmdui,     // void (CCmdUI*)
    AfxSig_cmduiw,    // void (CCmdUI*, UINT)
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDRpl,  // BOOL (NMHDR*, LRESULT*)
    AfxSig_vwNMHDRpl, // void (UINT, NMHDR*, LRESULT*)
    AfxSig_bwNMHDRpl, // BOOL (UINT, NMHDR*, LRESULT*)
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)
    AfxSig_is,        // int (LPCREATESTRUCT)
    AfxSig_vwii,      // void (UINT, int, int)
    AfxSig_vii,       // void (int, int)
    AfxSig_bD,        // BOOL (CDC*)
    AfxSig_vt,        // void (UINT_PTR)
    AfxSig_vW,        // void (CWnd*)
    AfxSig_vwp,       // void (UINT, CPoint)
    AfxSig_vwww,      // void (UINT, UINT, UINT)
    AfxSig_vwl,       // void (UINT, LPARAM)
    AfxSig_vbw,       // void (BOOL, UINT)
    AfxSig_vPOS,      // void (WINDOWPOS*)
    AfxSig_vCALC,     // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_lp,        // LRESULT (CPoint)
    AfxSig_hDWw,      // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_hDw,       // HBRUSH (CDC*, UINT)
    AfxSig_vh,        // void (HDROP)
    AfxSig_bwl,       // BOOL (UINT, DWORD_PTR)
    AfxSig_vOWNER,    // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vMEASURE,  // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_vwwS,      // void (UINT, UINT, CScrollBar*)
    AfxSig_vWp,       // void (CWnd*, CPoint)
    AfxSig_bWww,      // BOOL (CWnd*, UINT, UINT)
    AfxSig_vMMI,      // void (MINMAXINFO*)
    AfxSig_vwWb,      // void (UINT, CWnd*, BOOL)
    AfxSig_vb,        // void (BOOL)
    AfxSig_hv,        // HCURSOR ()
    AfxSig_vMwb,      // void (CMenu*, UINT, BOOL)
    AfxSig_wv,        // UINT ()
    AfxSig_bwsp,      // BOOL (UINT, short, CPoint)
    AfxSig_vwwh,      // void (UINT, UINT, HMENU)
    AfxSig_iwWw,      // int (CWnd*, UINT, UINT)
    AfxSig_vws,       // void (UINT, LPSTR), WM_SETTINGCHANGE
    AfxSig_vwwx,      // void (UINT, UINT), WM_HSCROLL reflected to a control
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, or a reflected one (WM_REFLECT_BASE + message)
    UINT nCode;    // control or notification code (16 bits)
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range
    UINT nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled in, instead of calling the handler, when a caller only asks whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// What OnCmdMsg receives as pExtra for WM_NOTIFY routing.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Command codes: CN_COMMAND for menu commands and control notifications,
// CN_UPDATE_COMMAND_UI when the state of a command's user interface is asked.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define WM_REFLECT_BASE 0xBC00
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

// Handlers are stored untyped and called through their own type again, so the
// casts between member-function types are intended.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wcast-function-type\"")                \
        const AFX_MSGMAP*                                                                                    \
        theClass::GetMessageMap() const {                                                                    \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG) nullptr }                                                           \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }                                                                                                        \
    _Pragma("GCC diagnostic pop")

// Checks the handler's signature against the entry's, then stores it untyped.
#define AFX_CMD_HANDLER(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks the command up in this object's message map; nCode is CN_COMMAND, a
    // control notification code, CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY)
    // (and the WM_REFLECT_BASE forms) with an AFX_NOTIFY in pExtra.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

public:
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                    UINT nID);
    // Calls a command, update or notification handler by its signature.
    static BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                               UINT nSig, AFX_CMDHANDLERINFO* pHandlerInfo);

    const AFX_MSGMAP* GetRuntimeMessageMap() const { return GetMessageMap(); }
};

// Shows the wait cursor for a scope.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();

private:
    HCURSOR m_hPrevious;
};
