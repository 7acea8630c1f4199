/*
 * Owns a hidden device window, listens to it and passes its device events on under the
 * controller's own message code. The window deletes itself when it is destroyed, so the controller
 * only keeps a pointer and clears it when the window goes.
 */
#include "mfcutils/persist/CDeviceController.h"

#include "mfcutils/persist/CDeviceWindow.h"

CDeviceController* CDeviceController::sController = nullptr;

CDeviceController::CDeviceController() : mWindow(new CDeviceWindow) {
    mWindow->AddListener(this);
    if (!mWindow->CreateHidden())
        mWindow = nullptr; // destroyed with its window
    sController = this;
}

CDeviceController::CDeviceController(const CDeviceController& other)
    : CBroadcaster(other), CListener(other), mWindow(nullptr) {}

CDeviceController& CDeviceController::operator=(const CDeviceController& other) {
    CBroadcaster::operator=(other);
    CListener::operator=(other);
    return *this;
}

CDeviceController::~CDeviceController() {
    // A later controller may have replaced this one in sController; its entry is then left alone.
    if (sController == this)
        sController = nullptr;
    Stop();
    StopListening();
    StopBroadcasting();
}

void CDeviceController::Stop() {
    // The member is cleared before the message is sent, so the window's farewell during
    // SendMessage finds nothing left to forget. The send returns only after the window was
    // destroyed.
    CDeviceWindow* window = mWindow;
    mWindow = nullptr;
    if (window && window->GetSafeHwnd())
        window->SendMessage(CDeviceWindow::kDestroyMessage);
}

HWND CDeviceController::GetWindow() const { return mWindow ? mWindow->GetSafeHwnd() : nullptr; }

bool CDeviceController::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CDeviceWindow::kDeviceEventMessage) {
        Broadcast(kDeviceChangedMessage, p, q);
        return true;
    }
    // The window may be closed by others than this controller: forget it then.
    if (message == kMessageBroadcasterDied && mWindow && p == static_cast<CBroadcaster*>(mWindow))
        mWindow = nullptr;
    return CListener::ListenToMessage(message, p, q);
}
