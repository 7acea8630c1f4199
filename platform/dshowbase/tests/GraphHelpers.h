// Helpers of the graph tests: the test module, pins by name and a notify
// window that collects the graph's events.
#pragma once

#include <control.h>
#include <strmif.h>
#include <windows.h>

#include "platform/gtest/WineGTest.h"

#include <string>
#include <vector>

// Tests that create the test module's filters through COM: the module is
// registered for the suite and removed again after it.
class RegisteredModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

// The test module's path beside the test program.
std::string TestModulePath();
// Runs "regsvr32 /s [/u] <module>" and returns its exit code.
DWORD RunRegsvr32(const std::string& module, bool unregister);

IBaseFilter* CreateFilter(REFCLSID clsid);
// The filter's pin of that name (one reference), or null.
IPin* FindPinByName(IBaseFilter* filter, LPCWSTR name);
// Whether the graph holds a filter of that class.
bool GraphHasFilterOfClass(IFilterGraph* graph, REFCLSID clsid);

// A message-only window that receives the graph's event notifications.
class CGraphEvents {
public:
    explicit CGraphEvents(IGraphBuilder* graph);
    ~CGraphEvents();

    // Pumps messages until the event has arrived count times in all, or
    // the time runs out.
    bool WaitFor(LONG code, DWORD timeoutMs, int count = 1);
    // Pumps messages for a while, collecting what arrives.
    void Drain(DWORD ms);
    int Count(LONG code) const;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Collect();

    IMediaEventEx* m_events;
    HWND m_hwnd;
    std::vector<LONG> m_codes;
};
