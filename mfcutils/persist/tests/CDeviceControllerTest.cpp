/*
 * Feeds a CDeviceController made-up WM_DEVICECHANGE messages through its own hidden window, so no
 * real device is needed. Inject sends one notification, Pump runs this thread's message loop so
 * that the controller can deliver, and a CRecorder added as a listener notes what arrives and
 * when. Delivery happens only while messages are pumped, so a test injects first, then pumps, and
 * then looks at the recorder.
 */
#include "platform/gtest/WineGTest.h"

#include "mfcutils/persist/CDeviceController.h"

#include <dbt.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One broadcast as the listener got it. The time is read from GetTickCount on receipt, so that the
// gaps between deliveries can be measured.
struct SDelivery {
    WPARAM code;
    DWORD type;
    std::string name;
    DWORD time;
};

class CRecorder : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        // Any other message gets the base class's answer, so the recorder holds device events
        // alone.
        if (message != CDeviceController::kDeviceChangedMessage)
            return CListener::ListenToMessage(message, p, q);
        const DEV_BROADCAST_DEVICEINTERFACE_A* data = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(q);
        // The event code travels as the pointer value p itself, not as something p points to. The
        // name is copied into a std::string, so the record does not depend on the block after this
        // call.
        mDeliveries.push_back(
            {reinterpret_cast<WPARAM>(p), data->dbcc_devicetype, data->dbcc_name, GetTickCount()});
        return true;
    }
    std::vector<SDelivery> mDeliveries;
};

// A notification as the system sends it: the header's size covers the name.
void Inject(HWND window, WPARAM event, DWORD type, const char* name) {
    // The 64 extra bytes are for the name, which lstrcpyA copies without a length check, so test
    // names must stay shorter than that.
    BYTE block[sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) + 64] = {};
    DEV_BROADCAST_DEVICEINTERFACE_A* data = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(block);
    // The name starts at offset 28, so "camera" gives 28 + 6 + 1 = 35 bytes, the ending zero
    // included.
    data->dbcc_size =
        static_cast<DWORD>(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + lstrlenA(name) + 1);
    data->dbcc_devicetype = type;
    lstrcpyA(data->dbcc_name, name);
    // SendMessageA returns only after the window has handled the message, which is why a block on
    // the stack will do and can be overwritten straight afterwards.
    SendMessageA(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(data));
    std::memset(block, 0xCC, sizeof block); // the window must have kept its own copy
}

// Runs the message loop of this thread for ms milliseconds, or until the
// recorder holds that many deliveries.
void Pump(DWORD ms, const CRecorder* recorder = nullptr, size_t deliveries = 0) {
    DWORD start = GetTickCount();
    // The unsigned difference stays right even when the tick count wraps round to zero between the
    // two readings.
    while (GetTickCount() - start < ms) {
        // Checked once per round, after the queue was emptied; without a recorder the loop runs
        // for the full time.
        if (recorder && recorder->mDeliveries.size() >= deliveries)
            return;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Sleeps until a message comes but at most 10 ms, so the loop neither spins nor misses its
        // time limit on an idle thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Constructing the controller is enough to create the window and set sController; there is no
// separate start call.
TEST(CDeviceController, OwnsAHiddenWindowNamedDevices) {
    CDeviceController controller;
    EXPECT_EQ(&controller, CDeviceController::sController);
    HWND window = controller.GetWindow();
    ASSERT_NE(nullptr, window);
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ("Devices", title);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(20, r.right - r.left);
    EXPECT_EQ(20, r.bottom - r.top);
    // A copy does not share the window, so the handle keeps a single owner.
    CDeviceController copy(controller);
    EXPECT_EQ(nullptr, copy.GetWindow());
}

TEST(CDeviceController, EventsReachListenersOneEveryHalfSecondInArrivalOrder) {
    CDeviceController controller;
    CRecorder recorder;
    controller.AddListener(&recorder);
    // Taken before the first injection, so that the first gap measures the wait for the first
    // tick.
    DWORD start = GetTickCount();
    Inject(controller.GetWindow(), DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "camera one");
    Inject(controller.GetWindow(), DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, "camera two");
    Inject(controller.GetWindow(), DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "microphone");
    EXPECT_TRUE(recorder.mDeliveries.empty()); // nothing before the first tick
    // Three events at half-second steps need about 1.5 seconds; 8000 is only the limit for a slow
    // machine, as Pump returns at the third delivery.
    Pump(8000, &recorder, 3);
    Pump(700); // and nothing more
    const struct {
        WPARAM code;
        const char* name;
    } expected[] = {{DBT_DEVICEARRIVAL, "camera one"},
                    {DBT_DEVICEREMOVECOMPLETE, "camera two"},
                    {DBT_DEVICEARRIVAL, "microphone"}};
    // Stops the test here on a wrong count, since the loop below indexes three deliveries.
    ASSERT_EQ(3u, recorder.mDeliveries.size());
    DWORD previous = start;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].code, recorder.mDeliveries[i].code);
        EXPECT_EQ(expected[i].name, recorder.mDeliveries[i].name);
        DWORD gap = recorder.mDeliveries[i].time - previous;
        EXPECT_GE(gap, 400u);
        EXPECT_LE(gap, 1500u); // a loaded machine may deliver a tick late
        previous = recorder.mDeliveries[i].time;
    }
}

TEST(CDeviceController, OnlyInterfaceArrivalsAndRemovalsAreDelivered) {
    CDeviceController controller;
    CRecorder recorder;
    controller.AddListener(&recorder);
    DWORD start = GetTickCount();
    Inject(controller.GetWindow(), DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, "volume");
    Inject(controller.GetWindow(), DBT_DEVNODES_CHANGED, DBT_DEVTYP_DEVICEINTERFACE, "not queued");
    Inject(controller.GetWindow(), DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_DEVICEINTERFACE, "not queued");
    // Second in the queue behind the volume, so it is due at the second tick, about 1000 ms after
    // start; the check at the end asks for at least 900.
    Inject(controller.GetWindow(), DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "camera");
    Pump(8000, &recorder, 1);
    Pump(700);
    ASSERT_EQ(1u, recorder.mDeliveries.size());
    EXPECT_EQ("camera", recorder.mDeliveries[0].name);
    // The volume took the first tick without being broadcast.
    EXPECT_GE(recorder.mDeliveries[0].time - start, 900u);
}

TEST(CDeviceController, StoppingOrDestroyingDropsQueuedEvents) {
    // Both ways of ending are run with an event still queued. The recorder is declared before the
    // controller exists and so outlives it.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        CRecorder recorder;
        CDeviceController* controller = new CDeviceController;
        controller->AddListener(&recorder);
        HWND window = controller->GetWindow();
        Inject(window, DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "camera");
        if (destroy) {
            delete controller;
            // Makes the delete at the end of the loop do nothing in this round, while the other
            // round still needs it.
            controller = nullptr;
            EXPECT_EQ(nullptr, CDeviceController::sController);
        } else {
            controller->Stop();
            EXPECT_EQ(nullptr, controller->GetWindow());
        }
        EXPECT_FALSE(IsWindow(window));
        // Twice the delivery interval, so an event that had survived would have had its tick.
        Pump(1000);
        EXPECT_TRUE(recorder.mDeliveries.empty());
        delete controller;
    }
}

TEST(CDeviceController, AWindowClosedByOthersIsForgotten) {
    CRecorder recorder;
    CDeviceController controller;
    controller.AddListener(&recorder);
    HWND window = controller.GetWindow();
    Inject(window, DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, "camera");
    // The window is closed behind the controller's back; it must drop both its handle and the
    // queued event.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, controller.GetWindow());
    Pump(800);
    EXPECT_TRUE(recorder.mDeliveries.empty());
    controller.Stop(); // nothing left to destroy
}

} // namespace
