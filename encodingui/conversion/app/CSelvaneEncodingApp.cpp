/*
 * Schedules the engine's codec loop and opens the manager dialogs. InitInstance registers the
 * application as a listener of mSystem and schedules the first loop; ListenToMessage schedules
 * another for each LAME reload. Both go through ScheduleLoopCodecs, whose delayed call arrives in
 * DeferredLoopCodecs and from there reaches LoopCodecs.
 */
#include "encodingui/conversion/app/CSelvaneEncodingApp.h"

#include "encodingui/conversion/dialogs/CDecoderInfoDialog.h"
#include "encodingui/conversion/dialogs/CFileParserDialog.h"
#include "encodingui/conversion/dialogs/CProgramOptionsDialog.h"
#include "graphengine/registries/CDecoderInfo.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "mfcutils/app/CDelayedFunction.h"

BEGIN_MESSAGE_MAP(CSelvaneEncodingApp, CSelvaneDirectShowApp2)
ON_COMMAND(ID_FILE_UPDATE, OnFileUpdate)
ON_UPDATE_COMMAND_UI(ID_FILE_UPDATE, OnUpdateFileUpdate)
END_MESSAGE_MAP()

CSelvaneEncodingApp::CSelvaneEncodingApp() {}

CSelvaneEncodingApp::~CSelvaneEncodingApp() {}

BOOL CSelvaneEncodingApp::InitInstance() {
    // The base start-up comes first because mSystem is used right after it; if it fails, nothing
    // has been registered or scheduled here.
    if (!CSelvaneDirectShowApp2::InitInstance())
        return FALSE;
    if (mSystem)
        mSystem->AddListener(this);
    ScheduleLoopCodecs(true);
    return TRUE;
}

int CSelvaneEncodingApp::ExitInstance() {
    // The link is undone before the base class exits, since mSystem is null once that has run.
    if (mSystem)
        mSystem->RemoveListener(this);
    return CSelvaneDirectShowApp2::ExitInstance();
}

bool CSelvaneEncodingApp::ListenToMessage(LONG message, void* p, void* q) {
    if (message != CDirectShowSystem2::kLameReloaded)
        return CSelvaneDirectShowApp2::ListenToMessage(message, p, q);
    ScheduleLoopCodecs(false);
    return true;
}

// The application travels as a bare pointer in an LPARAM, so it must still exist when the delayed
// call arrives.
void CSelvaneEncodingApp::ScheduleLoopCodecs(bool prompt) {
    CDelayedFunction::Run(DeferredLoopCodecs, reinterpret_cast<LPARAM>(this), prompt ? 1 : 0);
}

int CSelvaneEncodingApp::DeferredLoopCodecs(LPARAM a, LPARAM b) {
    if (CSelvaneEncodingApp* app = reinterpret_cast<CSelvaneEncodingApp*>(a))
        app->LoopCodecs(b != 0);
    return 0;
}

void CSelvaneEncodingApp::ManageVideoDecoders() {
    CWaitCursor wait;
    CDecoderInfoDialog dialog(nullptr);
    dialog.SetDecoders(CVideoDecoderInfo::sDecoderInfo, false);
    dialog.DoModal();
}

void CSelvaneEncodingApp::ManageAudioDecoders() {
    CWaitCursor wait;
    CDecoderInfoDialog dialog(nullptr);
    dialog.SetDecoders(CAudioDecoderInfo::sDecoderInfo, true);
    dialog.DoModal();
}

void CSelvaneEncodingApp::ManageFileParsers() {
    CWaitCursor wait;
    CFileParserDialog dialog(nullptr);
    dialog.DoModal();
}

void CSelvaneEncodingApp::Options() { CProgramOptionsDialog::Prompt(); }

void CSelvaneEncodingApp::OnFileUpdate() { LoadSkippedCodecs(); }

// Ties the command's state to the skipped codecs, which are what OnFileUpdate loads again.
void CSelvaneEncodingApp::OnUpdateFileUpdate(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSkippedCodecs()); }
