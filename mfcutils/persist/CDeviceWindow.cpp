#include "mfcutils/persist/CDeviceWindow.h"

#include "basicutils/framework/CHandle.h"

namespace {

const char kClassName[] = "SelvaneDeviceWindow";

// KSCATEGORY_CAPTURE
const GUID kCaptureCategory = {0x65E8773D, 0x8F56, 0x11D0, {0xA3, 0xB9, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

struct SDeviceEvent {
    WPARAM code;
    CHandle data; // the notification as the system sent it
};

} // namespace

CDeviceWindow::CDeviceWindow()
    : mNotify(nullptr), mRegister(nullptr), mUnregister(nullptr), mTimer(0), mHwnd(nullptr) {}

CDeviceWindow::~CDeviceWindow() { Shutdown(); }

bool CDeviceWindow::Create() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!GetClassInfoA(instance, kClassName, &wc)) {
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);
    }
    return CreateWindowExA(0, kClassName, kTitle, WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 20, 20, nullptr,
                           nullptr, instance, this) != nullptr;
}

LRESULT CALLBACK CDeviceWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        CDeviceWindow *self =
            static_cast<CDeviceWindow *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        self->mHwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    CDeviceWindow *self = reinterpret_cast<CDeviceWindow *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->mHwnd = nullptr;
        delete self;
        return result;
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CDeviceWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate();
        break;
    case WM_DEVICECHANGE:
        OnDeviceChange(wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == kTimerId)
            OnTimer();
        break;
    case WM_CLOSE:
    case WM_DESTROY:
        Shutdown();
        break;
    case kDestroyMessage:
        DestroyWindow(mHwnd);
        return 0;
    }
    return DefWindowProcA(mHwnd, message, wParam, lParam);
}

void CDeviceWindow::OnCreate() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32)
        return;
    mRegister = reinterpret_cast<TRegister>(GetProcAddress(user32, "RegisterDeviceNotificationA"));
    mUnregister = reinterpret_cast<TUnregister>(GetProcAddress(user32, "UnregisterDeviceNotification"));
    if (!mRegister)
        return;
    DEV_BROADCAST_DEVICEINTERFACE_A filter = {};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kCaptureCategory;
    mNotify = mRegister(mHwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void CDeviceWindow::OnDeviceChange(WPARAM event, LPARAM data) {
    const DEV_BROADCAST_HDR *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(data);
    if ((event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) || !header)
        return;
    SDeviceEvent *entry = new SDeviceEvent;
    entry->code = event;
    DWORD size = header->dbch_size < sizeof *header ? sizeof *header : header->dbch_size;
    entry->data.Append(header, size);
    CSingleLock lock(&mLock, TRUE);
    mQueue.Add(entry);
    if (!mTimer)
        mTimer = SetTimer(mHwnd, kTimerId, kTimerPeriod, nullptr);
}

void CDeviceWindow::OnTimer() {
    SDeviceEvent *entry = nullptr;
    {
        CSingleLock lock(&mLock, TRUE);
        if (mQueue.GetItemCount() == 0) {
            KillTimer(mHwnd, kTimerId);
            mTimer = 0;
            return;
        }
        entry = static_cast<SDeviceEvent *>(mQueue.GetAt(0));
        mQueue.RemoveAt(0);
    }
    // Broadcast outside the lock: a listener may look at devices for a while.
    const DEV_BROADCAST_HDR *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(entry->data.GetBuffer());
    if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
        Broadcast(kDeviceEventMessage, reinterpret_cast<void *>(entry->code), entry->data.GetBuffer());
    delete entry;
}

void CDeviceWindow::Shutdown() {
    if (mNotify && mUnregister)
        mUnregister(mNotify);
    mNotify = nullptr;
    if (mTimer && mHwnd)
        KillTimer(mHwnd, kTimerId);
    mTimer = 0;
    CSingleLock lock(&mLock, TRUE);
    for (int i = 0; i < mQueue.GetItemCount(); ++i)
        delete static_cast<SDeviceEvent *>(mQueue.GetAt(i));
    mQueue.RemoveAll();
}
