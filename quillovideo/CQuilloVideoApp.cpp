/*
 * Sets up the application and opens its main window. The constructor sets the engine's static
 * switches, so they already hold when InitInstance calls its base; the frame is made only after
 * that base call succeeds. The four menu handlers pass straight on to methods of the base class.
 */
#include "quillovideo/CQuilloVideoApp.h"

#include "graphengine/system/CDirectShowSystem2.h"
#include "platform/mfc/AfxMessageMacros.h"
#include "quillovideo/CQuilloVideoFrame.h"
#include "quillovideo/QuilloVideoResource.h"

BEGIN_MESSAGE_MAP(CQuilloVideoApp, CSelvaneEncodingApp)
ON_COMMAND(ID_ADVANCED_VIDEO_DECODERS, OnVideoDecoders)
ON_COMMAND(ID_ADVANCED_AUDIO_DECODERS, OnAudioDecoders)
ON_COMMAND(ID_ADVANCED_FILE_PARSERS, OnFileParsers)
ON_COMMAND(ID_HELP_WEBSITE, OnWeb)
END_MESSAGE_MAP()

CQuilloVideoApp::CQuilloVideoApp() {
    SetWantsDeviceNotification(false);
    CDirectShowSystem2::sCapturing = false;
    CDirectShowSystem2::sNeedsVideo = true;
    CDirectShowSystem2::sNeedsAudio = true;
    CDirectShowSystem2::sNeedsVideoCapture = false;
    CDirectShowSystem2::sNeedsPlimsa = false;
    mApplicationId.SetId(kApplicationId);
    CDirectShowSystem2::sLoadAvi = false;
    CDirectShowSystem2::sLoadQt = false;
    CDirectShowSystem2::sLoadWm = false;
    CDirectShowSystem2::sLoadRm = false;
    CDirectShowSystem2::sLoadff = true;
    mSplashBitmap = IDB_SPLASH;
}

CQuilloVideoApp::~CQuilloVideoApp() {}

BOOL CQuilloVideoApp::InitInstance() {
    if (!CSelvaneEncodingApp::InitInstance())
        return FALSE;
    CQuilloVideoFrame* frame = new CQuilloVideoFrame;
    // Set before LoadFrame, so code that runs during the frame's creation can already find the
    // main window. That is why the failure path has to clear it again.
    m_pMainWnd = frame;
    // A frame that cannot be made has deleted itself: nothing is left to show,
    // and the program ends instead of running without a window.
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    LPCSTR icon = MAKEINTRESOURCEA(IDR_MAINFRAME);
    // The icon name is a resource number packed into a pointer, not text. AfxFindResourceHandle
    // finds the module that holds it.
    HICON large = ::LoadIconA(AfxFindResourceHandle(icon, RT_GROUP_ICON), icon);
    frame->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

void CQuilloVideoApp::OnVideoDecoders() { ManageVideoDecoders(); }

void CQuilloVideoApp::OnAudioDecoders() { ManageAudioDecoders(); }

void CQuilloVideoApp::OnFileParsers() { ManageFileParsers(); }

void CQuilloVideoApp::OnWeb() { Web(); }
