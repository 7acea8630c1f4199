/*
 * Keeps a set of dialog controls and a screen source in step, in both directions. The Reflect
 * methods copy a value from the source to its control, and the Enter methods copy a control's
 * value to the source and reflect the old one back when the setter returns false. Respond turns
 * the source's change codes into Reflect calls, while ListenToMessage turns committed entries and
 * a picked window into changes of the source. The recorder controller wraps the source controller,
 * hands it the recorder's source, and handles only the audio switch itself.
 */
#include "encodingui/settings/input/CScreenSource2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CLiveRecorder2.h"
#include "mediadata/CScreenSource2.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/CWindowPicker.h"

#include <cstdlib>
#include <cstring>

namespace {

struct SCaptureText {
    LONG capture;
    const char* text;
};

// One table serves three uses: the order of the items in the mode combo, the text for a mode and
// the mode for a text. The texts must stay distinct, because GetCapture takes the first match.
const SCaptureText kCaptureTexts[] = {{kCaptureScreen, CScreenSource2Controller::kCaptureScreenText},
                                      {kCaptureRegion, CScreenSource2Controller::kCaptureRectText},
                                      {kCaptureWindow, CScreenSource2Controller::kCaptureWindowText},
                                      {kCaptureCursorRegion, CScreenSource2Controller::kCaptureCursorText}};
// These are only the rates offered in the list; EnterFrameRateByEditing passes on other typed
// rates too.
const double kFrameRates[] = {1, 2, 3, 4, 5, 8, 10, 12, 15};

} // namespace

CScreenSource2Controller::CScreenSource2Controller()
    : mModeCombo(nullptr), mXField(nullptr), mYField(nullptr), mWidthField(nullptr), mHeightField(nullptr),
      mFrameRateCombo(nullptr), mPickButton(nullptr), mPicker(nullptr), mWindowTitle(nullptr),
      mCaptureCursorCheck(nullptr), mXLabel(nullptr), mYLabel(nullptr), mWidthLabel(nullptr),
      mHeightLabel(nullptr) {
    // Source() casts the object without a check of its own, so it relies on this expected type.
    SetExpectedType(CScreenSource2::kScreenSourceType);
}

CScreenSource2Controller::~CScreenSource2Controller() {
    // Passing null everywhere unsubscribes from the picker, which would otherwise keep a listener
    // pointer to a destroyed controller.
    SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Gives null while no object is set, so callers test the result before using it.
CScreenSource2* CScreenSource2Controller::Source() { return static_cast<CScreenSource2*>(GetObjectA()); }

const char* CScreenSource2Controller::GetCaptureText(LONG capture) {
    for (const SCaptureText& entry : kCaptureTexts)
        if (entry.capture == capture)
            return entry.text;
    return "";
}

// The match is exact and case-sensitive: "Region" gives kCaptureRegion, while "region", null or
// any other unknown text falls back to kCaptureScreen.
LONG CScreenSource2Controller::GetCapture(const char* text) {
    for (const SCaptureText& entry : kCaptureTexts)
        if (std::strcmp(entry.text, text ? text : "") == 0)
            return entry.capture;
    return kCaptureScreen;
}

// Two decimals are kept, so 12 becomes "12.00" and 23.976 becomes "23.98". List items and the
// current rate both pass through here, which keeps their texts comparable.
CString CScreenSource2Controller::GetFrameRateText(double rate) {
    CString text;
    text.Format("%.2f", rate);
    return text;
}

// atof reads the leading number and ignores the rest: "12 fps" gives 12, and text without a number
// gives 0. No range is applied here, so the source's setter receives the value as typed.
double CScreenSource2Controller::GetFrameRate(const char* text) { return atof(text ? text : ""); }

// May be called again with other controls or with null. The entry fields and the rate combo go
// through FollowEntry because their commits arrive in ListenToMessage; the remaining pointers
// except the picker are simply stored.
void CScreenSource2Controller::SetControls(CComboBox* modeCombo, CEntryField* xField, CEntryField* yField,
                                           CEntryField* widthField, CEntryField* heightField,
                                           CEntryCombo* frameRateCombo, CButton* pickButton,
                                           CWindowPicker* picker, CStatic* windowTitle,
                                           CButton* captureCursorCheck) {
    mModeCombo = modeCombo;
    UControlUtils::FollowEntry(this, mXField, xField);
    UControlUtils::FollowEntry(this, mYField, yField);
    UControlUtils::FollowEntry(this, mWidthField, widthField);
    UControlUtils::FollowEntry(this, mHeightField, heightField);
    UControlUtils::FollowEntry(this, mFrameRateCombo, frameRateCombo);
    mPickButton = pickButton;
    // The old picker must lose this listener before its pointer is overwritten. Passing the same
    // picker again changes nothing, so it is not subscribed twice.
    if (mPicker != picker) {
        if (mPicker)
            mPicker->RemoveListener(this);
        mPicker = picker;
        if (mPicker)
            mPicker->AddListener(this);
    }
    mWindowTitle = windowTitle;
    mCaptureCursorCheck = captureCursorCheck;
}

// The labels are only shown and hidden along with their fields. Nothing here listens to them, so
// they must exist for as long as ReflectCapture may run.
void CScreenSource2Controller::SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel,
                                          CStatic* heightLabel) {
    mXLabel = xLabel;
    mYLabel = yLabel;
    mWidthLabel = widthLabel;
    mHeightLabel = heightLabel;
}

// Handles a committed entry, a picked window and the death of a followed control. The first two
// end here with true; a death is passed on to the base class as well, after the local pointers are
// cleared.
bool CScreenSource2Controller::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        // Pairs each followed control with the method that reads it. The matches are worked out
        // against the current pointers on each commit, and the first match runs; a commit from
        // another sender goes on to the checks below.
        struct {
            bool match;
            void (CScreenSource2Controller::*enter)();
        } const entries[] = {
            {UControlUtils::IsSender(p, mXField), &CScreenSource2Controller::EnterX},
            {UControlUtils::IsSender(p, mYField), &CScreenSource2Controller::EnterY},
            {UControlUtils::IsSender(p, mWidthField), &CScreenSource2Controller::EnterWidth},
            {UControlUtils::IsSender(p, mHeightField), &CScreenSource2Controller::EnterHeight},
            {UControlUtils::IsSender(p, mFrameRateCombo),
             &CScreenSource2Controller::EnterFrameRateByEditing}};
        for (const auto& entry : entries)
            if (entry.match) {
                (this->*entry.enter)();
                return true;
            }
    }
    // p is an untyped pointer, so the picker is converted to its CBroadcaster base before the
    // comparison; with several base classes that address can differ from the picker's own.
    if (message == CWindowPicker::kWindowPicked && mPicker && p == static_cast<CBroadcaster*>(mPicker)) {
        if (CScreenSource2* source = Source())
            source->SetWindow(mPicker->GetWindow());
        return true;
    }
    // Forgetting the dead control keeps later Reflect calls and the destructor from using it.
    if (message == kMessageBroadcasterDied) {
        UControlUtils::ForgetEntry(p, mXField);
        UControlUtils::ForgetEntry(p, mYField);
        UControlUtils::ForgetEntry(p, mWidthField);
        UControlUtils::ForgetEntry(p, mHeightField);
        UControlUtils::ForgetEntry(p, mFrameRateCombo);
        if (mPicker && p == static_cast<CBroadcaster*>(mPicker))
            mPicker = nullptr;
    }
    return CObjectController2::ListenToMessage(message, p, q);
}

// Clearing the list first lets Refresh run repeatedly without doubling the items. It also loses
// the selection, so ReflectCapture has to follow.
void CScreenSource2Controller::PopulateCaptureCombo() {
    if (!UControlUtils::HasWindow(mModeCombo))
        return;
    UControlUtils::ResetContent(mModeCombo);
    for (const SCaptureText& entry : kCaptureTexts)
        UControlUtils::AddItem(mModeCombo, entry.text);
}

void CScreenSource2Controller::PopulateFrameRateCombo() {
    if (!UControlUtils::HasWindow(mFrameRateCombo))
        return;
    UControlUtils::ResetContent(mFrameRateCombo);
    for (double rate : kFrameRates)
        UControlUtils::AddItem(mFrameRateCombo, GetFrameRateText(rate));
}

// Selects the mode in the combo and shows just the controls that mode uses. In window mode, for
// example, the coordinate fields and the pick button are hidden while the title and the picker
// appear; in screen mode all of these are hidden.
void CScreenSource2Controller::ReflectCapture() {
    CScreenSource2* source = Source();
    if (!source)
        return;
    LONG capture = source->GetCapture();
    if (UControlUtils::HasWindow(mModeCombo))
        UControlUtils::SelectExact(mModeCombo, GetCaptureText(capture));
    // Both region modes have a size, so they share the four fields and their labels; only the
    // plain region lets X and Y be edited.
    bool area = capture == kCaptureRegion || capture == kCaptureCursorRegion;
    // The casts give the list a single element type, CWnd*, which the loop needs for its mix of
    // fields and labels.
    for (CWnd* control :
         {static_cast<CWnd*>(mXField), static_cast<CWnd*>(mYField), static_cast<CWnd*>(mWidthField),
          static_cast<CWnd*>(mHeightField), static_cast<CWnd*>(mXLabel), static_cast<CWnd*>(mYLabel),
          static_cast<CWnd*>(mWidthLabel), static_cast<CWnd*>(mHeightLabel)})
        UWindowsUtils::ShowWindow(control, area);
    // The cursor area follows the cursor: its corner is not typed.
    UWindowsUtils::EnableWindow(mXField, capture == kCaptureRegion);
    UWindowsUtils::EnableWindow(mYField, capture == kCaptureRegion);
    UWindowsUtils::ShowWindow(mPickButton, capture == kCaptureRegion);
    UWindowsUtils::ShowWindow(mWindowTitle, capture == kCaptureWindow);
    UWindowsUtils::ShowWindow(mPicker, capture == kCaptureWindow);
}

void CScreenSource2Controller::ReflectX() {
    if (CScreenSource2* source = Source())
        UControlUtils::SetNumber(mXField, source->GetX());
}

void CScreenSource2Controller::ReflectY() {
    if (CScreenSource2* source = Source())
        UControlUtils::SetNumber(mYField, source->GetY());
}

void CScreenSource2Controller::ReflectWidth() {
    if (CScreenSource2* source = Source())
        UControlUtils::SetNumber(mWidthField, source->GetWidth());
}

void CScreenSource2Controller::ReflectHeight() {
    if (CScreenSource2* source = Source())
        UControlUtils::SetNumber(mHeightField, source->GetHeight());
}

// The rate is formatted the same way as the list items, so a preset of 12 is looked up as "12.00".
void CScreenSource2Controller::ReflectFrameRate() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mFrameRateCombo))
        UControlUtils::SelectOrShow(mFrameRateCombo, GetFrameRateText(source->GetFrameRate()));
}

// Shows the chosen window's title. This text is also what GetText reports in window mode, so it
// has to be current before that call.
void CScreenSource2Controller::ReflectWindow() {
    CScreenSource2* source = Source();
    if (!source || !UControlUtils::HasWindow(mWindowTitle))
        return;
    HWND window = source->GetWindow();
    // A hidden window, or a handle whose window has since closed, counts as no selection, because
    // IsWindowVisible returns false for both.
    if (window && ::IsWindowVisible(window)) {
        // The buffer starts zeroed and holds 127 characters plus the terminator; longer titles are
        // cut. If no title can be read, the first character stays zero and the fallback text is
        // used.
        char title[128] = {0};
        ::GetWindowTextA(window, title, sizeof title);
        UControlUtils::SetText(mWindowTitle, title[0] ? title : "Unnamed window selected");
    } else {
        UControlUtils::SetText(mWindowTitle, "No window selected");
    }
}

void CScreenSource2Controller::ReflectCaptureCursor() {
    if (CScreenSource2* source = Source())
        UWindowsUtils::SetCheck(mCaptureCursorCheck, source->GetCaptureCursor());
}

// Looks up the selected text with GetCapture and offers that mode to the source. If SetCapture
// returns false, ReflectCapture restores the combo to the mode the source still has. The other
// Enter methods follow the same pattern.
void CScreenSource2Controller::EnterCapture() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mModeCombo) &&
        !source->SetCapture(
            static_cast<EScreenCapture>(GetCapture(UControlUtils::GetSelectedText(mModeCombo)))))
        ReflectCapture();
}

namespace {

// Reads a number from a field and limits it to minimum..65535 before narrowing. With a minimum of
// 32, "10" gives 32, and text without a number also gives 32 because atoi returns 0. "70000" gives
// 65535; without the upper limit the cast would wrap it to 4464.
unsigned short AtLeast(CWnd* field, int minimum) {
    int value = atoi(UControlUtils::GetText(field));
    if (value < minimum)
        value = minimum;
    return static_cast<unsigned short>(value > 65535 ? 65535 : value);
}

} // namespace

// A negative X becomes 0, the lowest value the unsigned type can hold; EnterY does the same.
void CScreenSource2Controller::EnterX() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mXField) && !source->SetX(AtLeast(mXField, 0)))
        ReflectX();
}

void CScreenSource2Controller::EnterY() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mYField) && !source->SetY(AtLeast(mYField, 0)))
        ReflectY();
}

// Widths below kMinimumSize are raised to it before the source sees them, so typing 5 asks for 32;
// EnterHeight does the same.
void CScreenSource2Controller::EnterWidth() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mWidthField) &&
        !source->SetWidth(AtLeast(mWidthField, kMinimumSize)))
        ReflectWidth();
}

void CScreenSource2Controller::EnterHeight() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mHeightField) &&
        !source->SetHeight(AtLeast(mHeightField, kMinimumSize)))
        ReflectHeight();
}

// Used when a list item is chosen. It reads the selected item and not the edit text, because a
// combo box still holds the old edit text while it reports a selection change.
void CScreenSource2Controller::EnterFrameRate() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mFrameRateCombo) &&
        !source->SetFrameRate(GetFrameRate(UControlUtils::GetSelectedText(mFrameRateCombo))))
        ReflectFrameRate();
}

// Used when typed text is committed, so it reads the edit text, which need not match a list item.
void CScreenSource2Controller::EnterFrameRateByEditing() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mFrameRateCombo) &&
        !source->SetFrameRate(GetFrameRate(UControlUtils::GetText(mFrameRateCombo))))
        ReflectFrameRate();
}

void CScreenSource2Controller::EnterCaptureCursor() {
    CScreenSource2* source = Source();
    if (source && UControlUtils::HasWindow(mCaptureCursorCheck) &&
        !source->SetCaptureCursor(UWindowsUtils::GetCheck(mCaptureCursorCheck)))
        ReflectCaptureCursor();
}

// Each combo is filled before its value is reflected, because filling it clears the selection.
void CScreenSource2Controller::Refresh() {
    PopulateCaptureCombo();
    ReflectCapture();
    ReflectX();
    ReflectY();
    ReflectWidth();
    ReflectHeight();
    PopulateFrameRateCombo();
    ReflectFrameRate();
    ReflectWindow();
    ReflectCaptureCursor();
}

// Reacts only to the current source and reflects just the value that changed. Unknown codes and
// other senders go to the base class.
bool CScreenSource2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The null test matters when no object is set: a null sender would otherwise equal the null
    // object and be taken for the source.
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CScreenSource2::kScreenSourceCaptureChanged:
            ReflectCapture();
            return true;
        case CScreenSource2::kScreenSourceXChanged:
            ReflectX();
            return true;
        case CScreenSource2::kScreenSourceYChanged:
            ReflectY();
            return true;
        case CScreenSource2::kScreenSourceWidthChanged:
            ReflectWidth();
            return true;
        case CScreenSource2::kScreenSourceHeightChanged:
            ReflectHeight();
            return true;
        case CScreenSource2::kScreenSourceFrameRateChanged:
            ReflectFrameRate();
            return true;
        case CScreenSource2::kScreenSourceCaptureCursorChanged:
            ReflectCaptureCursor();
            return true;
        case CScreenSource2::kScreenSourceWindowChanged:
            ReflectWindow();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// Builds a one-line summary of what is captured, or uses the base class's text when there is no
// source.
const char* CScreenSource2Controller::GetText() {
    CScreenSource2* source = Source();
    if (!source)
        return CObjectController2::GetText();
    CString text;
    switch (source->GetCapture()) {
    case kCaptureScreen:
        text = kCaptureScreenText;
        break;
    case kCaptureRegion:
        // The last two numbers are the right and bottom edges, not the size: X 100, Y 50, width
        // 640 and height 480 give "Region - (100, 50, 740, 530)".
        text.Format("Region - (%d, %d, %d, %d)", source->GetX(), source->GetY(),
                    source->GetX() + source->GetWidth(), source->GetY() + source->GetHeight());
        break;
    case kCaptureWindow:
        // The title comes from the control, as ReflectWindow last wrote it. The cast is needed
        // because a CString object must not be passed through a variable argument list as it is.
        text.Format("Window - %s", static_cast<const char*>(UControlUtils::GetText(mWindowTitle)));
        break;
    case kCaptureCursorRegion:
        // Only the size is given, since this area moves with the cursor and has no fixed corner.
        text.Format("Cursor - %d x %d", source->GetWidth(), source->GetHeight());
        break;
    default:
        break;
    }
    // The local string is destroyed on return, so its own buffer cannot be handed to the caller.
    return UStringBuffer::Text(text);
}

CScreenRecorder2Controller::CScreenRecorder2Controller()
    : mScreenSource(nullptr), mCaptureAudioCheck(nullptr), mAudioPanel(nullptr) {
    SetExpectedType(CScreenRecorder2::kScreenRecorderType);
}

CScreenRecorder2Controller::~CScreenRecorder2Controller() {}

// The base class must store the object first, because GetObjectA is read right after it. A null
// recorder also clears the source, which detaches the inner controller.
void CScreenRecorder2Controller::SetObjectSelf(CPersistObject* object) {
    CObjectController2::SetObjectSelf(object);
    CScreenRecorder2* recorder = static_cast<CScreenRecorder2*>(GetObjectA());
    SetScreenSource(recorder ? &recorder->GetScreenSource() : nullptr);
}

// Moves the subscription from the old source to the new one and gives the new one to the inner
// controller. The early return keeps a repeated call from subscribing twice.
void CScreenRecorder2Controller::SetScreenSource(CScreenSource2* source) {
    if (source == mScreenSource)
        return;
    if (mScreenSource)
        mScreenSource->RemoveListener(this);
    mScreenSource = source;
    if (mScreenSource)
        mScreenSource->AddListener(this);
    mSourceController.SetObject(source, true);
}

void CScreenRecorder2Controller::SetControls(CComboBox* modeCombo, CEntryField* xField, CEntryField* yField,
                                             CEntryField* widthField, CEntryField* heightField,
                                             CEntryCombo* frameRateCombo, CButton* pickButton,
                                             CWindowPicker* picker, CStatic* windowTitle,
                                             CButton* captureCursorCheck, CButton* captureAudioCheck) {
    // The inner controller takes everything except the audio check box, which belongs to the
    // recorder and not to its source.
    mSourceController.SetControls(modeCombo, xField, yField, widthField, heightField, frameRateCombo,
                                  pickButton, picker, windowTitle, captureCursorCheck);
    mCaptureAudioCheck = captureAudioCheck;
}

void CScreenRecorder2Controller::SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel,
                                            CStatic* heightLabel) {
    mSourceController.SetStatics(xLabel, yLabel, widthLabel, heightLabel);
}

// The refresh applies the recorder's current audio state to the new panel, which would otherwise
// wait for the next change.
void CScreenRecorder2Controller::SetPanels(CPanel* audioPanel) {
    mAudioPanel = audioPanel;
    Refresh();
}

// Sets the check box and enables the audio panel from the same flag, so the audio settings can be
// edited only while audio is recorded.
void CScreenRecorder2Controller::ReflectCaptureAudio() {
    CLiveRecorder2* recorder = static_cast<CLiveRecorder2*>(GetObjectA());
    if (!recorder)
        return;
    UWindowsUtils::SetCheck(mCaptureAudioCheck, recorder->GetCaptureAudio());
    if (mAudioPanel)
        mAudioPanel->SetEnable(recorder->GetCaptureAudio());
}

// When SetCaptureAudio returns false, reflecting puts both the check box and the panel back to the
// recorder's state.
void CScreenRecorder2Controller::EnterCaptureAudio() {
    CLiveRecorder2* recorder = static_cast<CLiveRecorder2*>(GetObjectA());
    if (recorder && UControlUtils::HasWindow(mCaptureAudioCheck) &&
        !recorder->SetCaptureAudio(UWindowsUtils::GetCheck(mCaptureAudioCheck)))
        ReflectCaptureAudio();
}

void CScreenRecorder2Controller::Refresh() {
    ReflectCaptureAudio();
    mSourceController.Refresh();
}

// Only the audio code is handled here. Changes of the screen source are handled by
// mSourceController, whose object is that source.
bool CScreenRecorder2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == CLiveRecorder2::kLiveRecorderCaptureAudioChanged) {
        ReflectCaptureAudio();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

const char* CScreenRecorder2Controller::GetText() { return mSourceController.GetText(); }

// Needs both a recorder and its source. The -1 lets callers tell a missing recorder from a real
// mode.
LONG CScreenRecorder2Controller::GetCaptureMode() {
    return GetObjectA() && mScreenSource ? static_cast<LONG>(mScreenSource->GetCapture()) : -1;
}

// Writes the rectangle straight to the source without the limits of the Enter methods, so callers
// must pass values from 0 to 65535 and a sensible size. Does nothing without a recorder.
void CScreenRecorder2Controller::SetRegion(int x, int y, int width, int height) {
    if (!GetObjectA() || !mScreenSource)
        return;
    mScreenSource->SetX(static_cast<unsigned short>(x));
    mScreenSource->SetY(static_cast<unsigned short>(y));
    mScreenSource->SetWidth(static_cast<unsigned short>(width));
    mScreenSource->SetHeight(static_cast<unsigned short>(height));
}
