#pragma once

#include "basicutils/framework/CBroadcaster.h"

class CDeviceWindow;

// Tells its listeners when a capture device is plugged in or removed, as the
// raw message kDeviceChangedMessage (p: DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE, q: the DEV_BROADCAST_DEVICEINTERFACE, valid during
// the call), one event per half second, on the user-interface thread.
class CDeviceController : public CBroadcaster, public CListener {
public:
    enum : LONG { kDeviceChangedMessage = 5677432 };

    CDeviceController();
    // A copy has the window of none.
    CDeviceController(const CDeviceController& other);
    CDeviceController& operator=(const CDeviceController& other);
    ~CDeviceController() override;

    // Destroys the window; no event is delivered afterwards.
    void Stop();
    bool ListenToMessage(LONG message, void* p, void* q) override;

    // The hidden window, or null after Stop or once it was destroyed.
    HWND GetWindow() const;

    static CDeviceController* sController;

private:
    CDeviceWindow* mWindow;
};
