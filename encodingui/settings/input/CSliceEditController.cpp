/*
 * Decides which preview buttons are usable at a playback position and carries out their actions on
 * the player and the media file. Update looks up the slice under the position and passes the
 * resulting conditions to the Reflect methods, each of which switches one group of buttons. The
 * Action methods read the player's position and then move the player or edit the slices. They do
 * not update the buttons themselves, so Update has to be called again after a change.
 */
#include "encodingui/settings/input/CSliceEditController.h"

#include "graphengine/admin/CFilePlaybackAdministrator2.h"
#include "mediadata/CMediaFile2.h"
#include "mfcutils/app/UWindowsUtils.h"

// The empty initializer sets every button pointer to null until SetControls fills them.
CSliceEditController::CSliceEditController() : mButtons() { SetExpectedType(CMediaFile2::kMediaFileType); }

CSliceEditController::~CSliceEditController() {}

CMediaFile2* CSliceEditController::File() { return static_cast<CMediaFile2*>(GetObjectA()); }

bool CSliceEditController::ListenToMessage(LONG message, void* p, void* q) {
    return CObjectController2::ListenToMessage(message, p, q);
}

// Taking a reference to an array of exactly kButtonCount makes the compiler reject a list of
// another length.
void CSliceEditController::SetControls(CButton* const (&buttons)[kButtonCount]) {
    for (int i = 0; i < kButtonCount; ++i)
        mButtons[i] = buttons[i];
}

// EButton values are used directly as indexes into mButtons, so the enum order and the array
// passed to SetControls must agree.
void CSliceEditController::Enable(std::initializer_list<EButton> buttons, bool on) {
    for (EButton button : buttons)
        UWindowsUtils::EnableWindow(mButtons[button], on);
}

void CSliceEditController::Refresh() {
    for (CButton* button : mButtons)
        UWindowsUtils::EnableWindow(button, false);
}

void CSliceEditController::Update(CFilePlaybackAdministrator2* player) {
    if (!player) {
        Update(0, false);
        return;
    }
    Update(player->GetPosition(), player->GetGraph() != nullptr);
}

// Without a file or a graph, all groups go off. Otherwise kSplit and kRemove are on inside a slice
// and kAdd is on outside one, so they are never on together.
void CSliceEditController::Update(double position, bool graph) {
    CMediaFile2* file = File();
    CSliceDuration2* slice = file && graph ? file->GetSlice(position) : nullptr;
    bool videoOn = file && graph;
    ReflectVideoOn(videoOn);
    ReflectOnClip(videoOn && slice);
    ReflectBetweenClips(videoOn && !slice);
    // The comparison is exact, so the move buttons come on only when the position equals a
    // boundary to the last bit.
    ReflectOnBoundary(videoOn && slice && (slice->GetStart() == position || slice->GetEnd() == position));
}

void CSliceEditController::ReflectVideoOn(bool on) {
    Enable({kPlay, kPause, kStop, kSkipBackward, kSkipForward, kTrimLeft, kTrimRight, kStepBackward,
            kStepForward, kCaptureFrame},
           on);
}

void CSliceEditController::ReflectOnClip(bool on) { Enable({kSplit, kRemove}, on); }

void CSliceEditController::ReflectBetweenClips(bool on) { Enable({kAdd}, on); }

void CSliceEditController::ReflectOnBoundary(bool on) { Enable({kMoveBackward, kMoveForward}, on); }

// With slices 2 to 5 and 8 to 10, t = 4 gives 2 and t = 6 gives 5. A boundary equal to t is passed
// over, since returning it would leave repeated skips stuck in place.
double CSliceEditController::SkipPrevious(double t) {
    CMediaFile2* file = File();
    if (!file)
        return 0;
    CSliceDuration2* slice = file->GetSlice(t);
    if (slice && slice->GetStart() != t)
        return slice->GetStart();
    CSliceDuration2* before = file->GetSliceBefore(t);
    if (!before)
        return 0;
    return before->GetEnd() != t ? before->GetEnd() : before->GetStart();
}

// Mirrors SkipPrevious: with the same slices, t = 6 gives 8 and t = 9 gives 10. After the last
// slice it gives the duration.
double CSliceEditController::SkipNext(double t, double duration) {
    CMediaFile2* file = File();
    if (!file)
        return duration;
    CSliceDuration2* slice = file->GetSlice(t);
    if (slice && slice->GetEnd() != t)
        return slice->GetEnd();
    CSliceDuration2* after = file->GetSliceAfter(t);
    if (!after)
        return duration;
    return after->GetStart() != t ? after->GetStart() : after->GetEnd();
}

void CSliceEditController::ActionStepBackward(CFilePlaybackAdministrator2* player) {
    if (player)
        player->StepBackward();
}

void CSliceEditController::ActionStepForward(CFilePlaybackAdministrator2* player) {
    if (player)
        player->StepForward();
}

void CSliceEditController::ActionSkipBackward(CFilePlaybackAdministrator2* player) {
    if (player && File())
        player->SetPosition(SkipPrevious(player->GetPosition()));
}

void CSliceEditController::ActionSkipForward(CFilePlaybackAdministrator2* player) {
    if (player && File())
        player->SetPosition(SkipNext(player->GetPosition(), player->GetDuration()));
}

// The slice and the boundary flags are taken before the step, because stepping changes the
// position they depend on. Outside a slice nothing happens, not even the step; inside one, only
// the player moves.
void CSliceEditController::ActionMove(CFilePlaybackAdministrator2* player, bool forward) {
    CMediaFile2* file = File();
    if (!player || !file)
        return;
    const double position = player->GetPosition();
    CSliceDuration2* slice = file->GetSlice(position);
    if (!slice)
        return;
    const bool atStart = slice->GetStart() == position;
    // The start wins if both boundaries equal the position, so one move never shifts both.
    const bool atEnd = !atStart && slice->GetEnd() == position;
    if (forward)
        player->StepForward();
    else
        player->StepBackward();
    // The position is read back from the player, so the boundary lands exactly where the step
    // ended. If a start at 2.00 steps to 2.04, the slice then starts at 2.04.
    const double moved = player->GetPosition();
    if (atStart)
        slice->SetStart(moved);
    else if (atEnd)
        slice->SetEnd(moved);
}

void CSliceEditController::ActionMoveBackward(CFilePlaybackAdministrator2* player) {
    ActionMove(player, false);
}

void CSliceEditController::ActionMoveForward(CFilePlaybackAdministrator2* player) {
    ActionMove(player, true);
}

void CSliceEditController::ActionTrimLeft(CFilePlaybackAdministrator2* player) {
    if (player && File())
        File()->TrimLeft(player->GetPosition());
}

void CSliceEditController::ActionTrimRight(CFilePlaybackAdministrator2* player) {
    if (player && File())
        File()->TrimRight(player->GetPosition());
}

// Also serves ActionAdd; the same call covers both cases, and the duration is passed along with
// the position.
void CSliceEditController::ActionSplit(CFilePlaybackAdministrator2* player) {
    if (player && File())
        File()->AddSliceAtTime(player->GetPosition(), player->GetDuration());
}

void CSliceEditController::ActionRemove(CFilePlaybackAdministrator2* player) {
    if (player && File())
        File()->RemoveSliceAtTime(player->GetPosition());
}
