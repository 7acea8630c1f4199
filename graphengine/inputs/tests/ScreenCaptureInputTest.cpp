/*
 * Checks the screen capture source with real pixels: a window painted in known colours is captured
 * through the input chain into a test renderer, and the colours are looked for in the frame that
 * arrives. The fixture registers the capture module found beside the test program, then creates a
 * graph without a reference clock. Samples and the test meet only in the catcher, whose lock
 * guards the frame, its header and the count. A second test drives the source's settings directly
 * through its COM interface, without a graph.
 */
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterInterfaces.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CCaptureInputFilters2.h"
#include "platform/dshowbase/CBaseRenderer.h"
#include "platform/dshowbase/CMediaType.h"
#include "windowsutils/CScreenCapture.h"
#include "windowsutils/tests/BitmapFixtures.h"
#include "windowsutils/tests/ScreenFixtures.h"

#include <uuids.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pattern: four quadrants of distinct colours.
const COLORREF kQuadrants[4] = {RGB(230, 20, 20), RGB(20, 200, 40), RGB(30, 40, 220), RGB(240, 220, 30)};
// Side of the pattern window in pixels; each quadrant is half of it, 32, so a quadrant's centre
// lies 16 pixels in from its edges.
const int kSize = 64;

LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and the next one the row, the same order the test uses
        // to look the colours up: i = 3 gives the rectangle from (32, 32) to (64, 64).
        RECT quadrant = {(i % 2) * kSize / 2, (i / 2) * kSize / 2, (i % 2 + 1) * kSize / 2,
                         (i / 2 + 1) * kSize / 2};
        HBRUSH brush = CreateSolidBrush(kQuadrants[i]);
        FillRect(dc, &quadrant, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
    return 0;
}

// A borderless topmost window showing the pattern at a known place.
class CPatternWindow {
public:
    CPatternWindow(int x, int y) {
        WNDCLASSA type = {};
        type.lpfnWndProc = PatternProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "EngineCapturePattern";
        RegisterClassA(&type);
        mWindow = CreateWindowExA(WS_EX_TOPMOST, type.lpszClassName, "pattern", WS_POPUP | WS_VISIBLE, x, y,
                                  kSize, kSize, nullptr, nullptr, type.hInstance, nullptr);
        // Sends the WM_PAINT straight to PatternProc, so the quadrants are drawn before any
        // capture starts.
        UpdateWindow(mWindow);
        ColouredWindow::Settle();
    }
    ~CPatternWindow() {
        DestroyWindow(mWindow);
        // Windows refuses to unregister a class that still has a window, so this must follow
        // DestroyWindow. The next pattern window registers the same name again.
        UnregisterClassA("EngineCapturePattern", GetModuleHandleA(nullptr));
        ColouredWindow::Settle();
    }
    HWND Handle() const { return mWindow; }

private:
    HWND mWindow;
};

// A renderer that keeps the latest frame it was given, at once, without a clock.
class CFrameCatcher : public CBaseRenderer {
public:
    explicit CFrameCatcher(HRESULT* hr) : CBaseRenderer(GUID_NULL, TEXT("Frame Catcher"), nullptr, hr) {}

    // The length is checked here because SetMediaType casts the format block to VIDEOINFOHEADER
    // without a further look.
    HRESULT CheckMediaType(const CMediaType* type) override {
        return *type->Type() == MEDIATYPE_Video && *type->FormatType() == FORMAT_VideoInfo &&
                       type->FormatLength() >= sizeof(VIDEOINFOHEADER)
                   ? S_OK
                   : E_FAIL;
    }
    HRESULT SetMediaType(const CMediaType* type) override {
        CAutoLock lock(&mFrameLock);
        mHeader = reinterpret_cast<const VIDEOINFOHEADER*>(type->Format())->bmiHeader;
        return S_OK;
    }
    HRESULT GetSampleTimes(IMediaSample*, REFERENCE_TIME*, REFERENCE_TIME*) override { return S_FALSE; }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        BYTE* data = nullptr;
        // A sample without readable data is skipped and not counted; returning S_OK lets the
        // stream go on.
        if (FAILED(sample->GetPointer(&data)))
            return S_OK;
        CAutoLock lock(&mFrameLock);
        // Takes the actual data length, which may be less than the size of the sample's buffer.
        mFrame.assign(data, data + sample->GetActualDataLength());
        ++mFrames;
        return S_OK;
    }
    int Frames() {
        CAutoLock lock(&mFrameLock);
        return mFrames;
    }
    // Copies the header and the frame under one lock, so that neither changes between the two
    // reads. The result is empty if no sample has come yet.
    std::vector<BYTE> Frame(BITMAPINFOHEADER& header) {
        CAutoLock lock(&mFrameLock);
        header = mHeader;
        return mFrame;
    }

private:
    // Guards the three members below, which the rendering side writes while the test polls
    // Frames().
    CCritSec mFrameLock;
    BITMAPINFOHEADER mHeader = {};
    std::vector<BYTE> mFrame;
    int mFrames = 0;
};

std::string ModulePath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    // Keeps the folder with its last backslash and swaps the file name: C:\out\tests.exe becomes
    // C:\out\screencapture.dll.
    return s.substr(0, s.find_last_of('\\') + 1) + "screencapture.dll";
}

HRESULT RegisterModule(HMODULE module, bool registering) {
    typedef HRESULT(STDAPICALLTYPE * Entry)();
    Entry entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(
        GetProcAddress(module, registering ? "DllRegisterServer" : "DllUnregisterServer")));
    // A module without the wanted entry point counts as a failed registration.
    return entry ? entry() : E_FAIL;
}

class ScreenCaptureInputTest : public ::testing::Test {
protected:
    // COM must be up before the module registers itself and the graph is created. A failed
    // assertion here skips the test's body, but TearDown still runs, which is why it checks
    // mModule.
    void SetUp() override {
        CoInitialize(nullptr);
        mModule = LoadLibraryA(ModulePath().c_str());
        ASSERT_NE(nullptr, mModule) << ModulePath();
        ASSERT_EQ(S_OK, RegisterModule(mModule, true));
        ASSERT_TRUE(mGraph.Create());
        mGraph.TurnOffReferenceClock();
    }
    void TearDown() override {
        // The graph goes first, while COM is still initialised and the filters' module is still
        // registered.
        mGraph.Release();
        if (mModule)
            RegisterModule(mModule, false);
        CoUninitialize();
    }
    // Runs the chain into a frame catcher until a few frames have come.
    std::vector<BYTE> CatchFrame(CScreenCaptureInputFilters2& input, BITMAPINFOHEADER& header) {
        std::vector<BYTE> frame;
        HRESULT hr = S_OK;
        CFrameCatcher* catcher = new CFrameCatcher(&hr);
        // A reference of our own keeps the catcher alive after the graph drops it in RemoveFilter;
        // it is given back at the end.
        catcher->NonDelegatingAddRef();
        CFilterPin* video = input.GetVideoPin(kOutputProcessing, 0);
        // ConnectDirect puts no converter in between, so the frame has the very format the chain
        // delivers. Without a pin or a connection the returned frame stays empty, which the caller
        // asserts against.
        if (video && video->GetPin() && SUCCEEDED(mGraph.GetGraph()->AddFilter(catcher, L"Frame Catcher")) &&
            SUCCEEDED(mGraph.GetGraph()->ConnectDirect(video->GetPin(), catcher->GetPin(0), nullptr))) {
            mGraph.Play(hr);
            // Ends at the third frame, or after 300 rounds if the source delivers too little, so a
            // silent source cannot hang the test.
            for (int i = 0; i < 300 && catcher->Frames() < 3; ++i)
                ColouredWindow::Settle();
            // Stopped before the frame is read and the catcher removed, so no sample arrives
            // during either step.
            mGraph.Stop();
            frame = catcher->Frame(header);
            mGraph.GetGraph()->RemoveFilter(catcher);
        }
        catcher->NonDelegatingRelease();
        return frame;
    }

    HMODULE mModule = nullptr;
    CDirectShowGraph mGraph;
};

} // namespace

// The window case asks for 128 x 96 as well but must yield the window's own 64 x 64. The region
// starts 32 pixels left of the window and 16 above it, so the pattern's corner lies at (32, 16) in
// that frame.
TEST_F(ScreenCaptureInputTest, PatternOfAWindowIsFoundInTheCapturedFrame) {
    const int left = Left(), top = Top();
    CPatternWindow window(left, top);
    struct Case {
        const char* what;
        EScreenCapture capture;
        int x, y;   // the region asked
        int px, py; // where the pattern's corner lies in the frame
    } cases[] = {
        {"the window", kCaptureWindow, 0, 0, 0, 0},
        {"a region around it", kCaptureRegion, left - 32, top - 16, 32, 16},
    };
    for (const Case& c : cases) {
        CScreenCaptureInputFilters2 input(&mGraph);
        input.SetCapture(c.capture);
        input.SetWindow(c.capture == kCaptureWindow ? window.Handle() : nullptr);
        input.SetX(static_cast<WORD>(c.x));
        input.SetY(static_cast<WORD>(c.y));
        input.SetWidth(128);
        input.SetHeight(96);
        // A mouse pointer resting over the pattern would otherwise change the pixels compared.
        input.SetCaptureCursor(false);
        input.SetFrameRate(20.0);
        ASSERT_TRUE(input.CreateAndConnect()) << c.what << ": " << (const char*)input.GetErrorText();
        EXPECT_EQ(0, input.GetTotalAudioPinCount());

        BITMAPINFOHEADER header = {};
        std::vector<BYTE> frame = CatchFrame(input, header);
        ASSERT_FALSE(frame.empty()) << c.what;
        // The pixel reads below count on four bytes per pixel.
        ASSERT_EQ(32, header.biBitCount);
        if (c.capture == kCaptureWindow) {
            EXPECT_EQ(kSize, header.biWidth);
            EXPECT_EQ(kSize, header.biHeight);
        } else {
            EXPECT_EQ(128, header.biWidth);
            EXPECT_EQ(96, header.biHeight);
        }
        ASSERT_GE(frame.size(), static_cast<size_t>(header.biWidth * header.biHeight * 4));
        for (int i = 0; i < 4; ++i) {
            // The centre of each quadrant, counted from the top of a bottom-up frame.
            int x = c.px + (i % 2) * kSize / 2 + kSize / 4;
            int y = c.py + (i / 2) * kSize / 2 + kSize / 4;
            // Row 0 of a bottom-up frame is the lowest line, so y is turned over. For the last
            // quadrant of the region, x is 32 + 32 + 16 = 80 and y is 16 + 32 + 16 = 64, which is
            // row 96 - 1 - 64 = 31.
            DWORD pixel = Rgb32At(frame.data(), header.biWidth, header.biHeight - 1 - y, x);
            COLORREF want = kQuadrants[i];
            // A COLORREF holds red in its low byte while the pixel holds blue there, so the
            // channels are put in the pixel's order: RGB(230, 20, 20) becomes 0xE61414.
            DWORD expected = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
            EXPECT_TRUE(Near(expected, pixel, 8)) << c.what << " quadrant " << i << ": " << std::hex << pixel;
        }
        // Both cases share the fixture's graph, so this chain is released before the next one is
        // built.
        input.Release();
    }
}

TEST_F(ScreenCaptureInputTest, SourceRefusesSettingsItCannotUse) {
    IScreenCaptureSource* source = nullptr;
    // Finds the class only because SetUp has registered the module.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ScreenCaptureSource, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IScreenCaptureSource, reinterpret_cast<void**>(&source)));
    // The lambdas capture nothing, so they convert to plain function pointers. For each setter the
    // refused values come before the last accepted one, which is what the getters must return at
    // the end.
    struct {
        HRESULT (*set)(IScreenCaptureSource*);
        HRESULT expected;
    } cases[] = {
        {[](IScreenCaptureSource* s) { return s->SetFrameRate(0.0); }, E_INVALIDARG},
        {[](IScreenCaptureSource* s) { return s->SetFrameRate(-5.0); }, E_INVALIDARG},
        {[](IScreenCaptureSource* s) { return s->SetFrameRate(12.5); }, S_OK},
        {[](IScreenCaptureSource* s) { return s->SetBlockSize(3); }, E_INVALIDARG},
        {[](IScreenCaptureSource* s) { return s->SetBlockSize(16); }, S_OK},
        {[](IScreenCaptureSource* s) { return s->SetCaptureMode(7); }, E_INVALIDARG},
        {[](IScreenCaptureSource* s) { return s->SetCaptureMode(kCaptureCursorRegion); }, S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.set(source));
    double rate = 0;
    SHORT block = 0;
    int mode = 0;
    source->GetFrameRate(&rate);
    source->GetBlockSize(&block);
    source->GetCaptureMode(&mode);
    EXPECT_EQ(12.5, rate);
    EXPECT_EQ(16, block);
    EXPECT_EQ(kCaptureCursorRegion, mode);
    source->Release();
}
