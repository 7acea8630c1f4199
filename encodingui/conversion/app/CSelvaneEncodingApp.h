#pragma once

#include "graphengine/app/CSelvaneDirectShowApp2.h"

#ifndef ID_FILE_UPDATE
#define ID_FILE_UPDATE 0xE10A
#endif

// The application class of the conversion programs: it keeps the engine's
// codec testers busy in the background (once after start-up and after every
// reload of the LAME library), and offers the decoder and file-parser
// managers, the program options and the re-test of skipped codecs as
// commands. It listens to the codec and format system through the listener
// part it inherits: a second one would keep its own broadcaster list apart.
class CSelvaneEncodingApp : public CSelvaneDirectShowApp2 {
public:
    CSelvaneEncodingApp();
    ~CSelvaneEncodingApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;

    void ManageVideoDecoders();
    void ManageAudioDecoders();
    void ManageFileParsers();
    void Options();

    afx_msg void OnFileUpdate();
    afx_msg void OnUpdateFileUpdate(CCmdUI* pCmdUI);

    // The deferred codec loop: a is the application, b the prompt flag.
    static int DeferredLoopCodecs(LPARAM a, LPARAM b);

protected:
    // The codec loop runs from the message loop, never inside the caller.
    void ScheduleLoopCodecs(bool prompt);

    DECLARE_MESSAGE_MAP()

private:
    CSelvaneEncodingApp(const CSelvaneEncodingApp&) = delete;
    CSelvaneEncodingApp& operator=(const CSelvaneEncodingApp&) = delete;
};
