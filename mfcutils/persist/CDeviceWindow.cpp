/*
 * Receives the system's device notifications in a hidden window, queues copies and broadcasts them
 * one per timer tick. OnCreate registers for the capture category, OnDeviceChange fills the queue
 * and starts the timer, and OnTimer empties the queue and stops the timer. Queue and timer id are
 * changed under mLock, and Shutdown releases the lot on each way out.
 */
#include "mfcutils/persist/CDeviceWindow.h"

#include "basicutils/framework/CHandle.h"

namespace {

// KSCATEGORY_CAPTURE
const GUID kCaptureCategory = {0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

struct SDeviceEvent {
    WPARAM code;
    CHandle data; // the notification as the system sent it
};

} // namespace

BEGIN_MESSAGE_MAP(CDeviceWindow, CFrameWnd)
ON_WM_CREATE()
ON_WM_DEVICECHANGE()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(CDeviceWindow::kDestroyMessage, OnDestroyRequest)
END_MESSAGE_MAP()

CDeviceWindow::CDeviceWindow() : mNotify(nullptr), mRegister(nullptr), mUnregister(nullptr), mTimer(0) {}

// Covers a window object whose handle was never created or is already gone.
CDeviceWindow::~CDeviceWindow() { Shutdown(); }

// Without WS_VISIBLE the window never shows, yet it is a real top-level window that can receive
// messages.
bool CDeviceWindow::CreateHidden() {
    return Create(nullptr, kTitle, WS_POPUP | WS_BORDER | WS_SYSMENU, CRect(0, 0, 20, 20), nullptr,
                  nullptr) != FALSE;
}

int CDeviceWindow::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    // Creation still succeeds when user32 or the register function is not found; the window then
    // just gets no registered notifications.
    if (!user32)
        return 0;
    // GetProcAddress answers a function of no arguments; the cast through a
    // generic function pointer says the real type is known.
    typedef void(WINAPI * TAnyFunction)();
    mRegister = reinterpret_cast<TRegister>(
        reinterpret_cast<TAnyFunction>(GetProcAddress(user32, "RegisterDeviceNotificationA")));
    mUnregister = reinterpret_cast<TUnregister>(
        reinterpret_cast<TAnyFunction>(GetProcAddress(user32, "UnregisterDeviceNotification")));
    if (!mRegister)
        return 0;
    DEV_BROADCAST_DEVICEINTERFACE_A filter = {};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kCaptureCategory;
    mNotify = mRegister(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return 0;
}

BOOL CDeviceWindow::OnDeviceChange(UINT nEventType, DWORD_PTR dwData) {
    const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    if ((nEventType == DBT_DEVICEARRIVAL || nEventType == DBT_DEVICEREMOVECOMPLETE) && header) {
        SDeviceEvent* entry = new SDeviceEvent;
        entry->code = nEventType;
        // At least a full header is copied, since OnTimer reads the device type from it: a stated
        // size of 4 becomes 12, while larger sizes are kept. The copy is needed because the
        // system's data is valid only during this call.
        DWORD size = header->dbch_size < sizeof *header ? sizeof *header : header->dbch_size;
        entry->data.Append(header, size);
        CSingleLock lock(&mLock, TRUE);
        mQueue.Add(entry);
        // A running timer is left as it is; setting it again would restart its period and delay
        // the events already waiting.
        if (!mTimer)
            mTimer = SetTimer(kTimerId, kTimerPeriod, nullptr);
    }
    return CFrameWnd::OnDeviceChange(nEventType, dwData);
}

void CDeviceWindow::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerId) {
        SDeviceEvent* entry = nullptr;
        {
            CSingleLock lock(&mLock, TRUE);
            // The timer stops one tick after the last entry: three queued events take three ticks,
            // and the fourth finds the queue empty and ends it.
            if (mQueue.GetItemCount() == 0) {
                KillTimer(kTimerId);
                mTimer = 0;
            } else {
                entry = static_cast<SDeviceEvent*>(mQueue.GetAt(0));
                mQueue.RemoveAt(0);
            }
        }
        // Broadcast outside the lock: a listener may look at devices for a while.
        if (entry) {
            const DEV_BROADCAST_HDR* header =
                reinterpret_cast<const DEV_BROADCAST_HDR*>(entry->data.GetBuffer());
            // Other device types are taken off the queue too, but without a broadcast.
            if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
                Broadcast(kDeviceEventMessage, reinterpret_cast<void*>(entry->code), entry->data.GetBuffer());
            // Listeners get a pointer into this entry, so it is freed only after the broadcast.
            delete entry;
        }
    }
    CFrameWnd::OnTimer(nIDEvent);
}

void CDeviceWindow::OnClose() {
    // The clean-up comes first, while the window handle still exists.
    Shutdown();
    CFrameWnd::OnClose();
}

void CDeviceWindow::OnDestroy() {
    Shutdown();
    CFrameWnd::OnDestroy();
}

LRESULT CDeviceWindow::OnDestroyRequest(WPARAM, LPARAM) {
    // The frame object deletes itself with its window, so no member may be touched after this
    // call.
    DestroyWindow();
    return 0;
}

// May run several times, from closing, destroying and the destructor: each handle is cleared once
// released, so a repeat finds nothing to do.
void CDeviceWindow::Shutdown() {
    if (mNotify && mUnregister)
        mUnregister(mNotify);
    mNotify = nullptr;
    // In the destructor the window handle can already be null, and its timers went with the
    // window.
    if (mTimer && m_hWnd)
        KillTimer(kTimerId);
    mTimer = 0;
    CSingleLock lock(&mLock, TRUE);
    // The queue holds plain pointers, so the entries are deleted before the list is emptied.
    for (int i = 0; i < mQueue.GetItemCount(); ++i)
        delete static_cast<SDeviceEvent*>(mQueue.GetAt(i));
    mQueue.RemoveAll();
}
