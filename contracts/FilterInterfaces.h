/*
 * Declares the COM interfaces through which callers set up filters and pins and read values back.
 * A caller queries an object for an interface, then calls methods that return an HRESULT and pass
 * results out through pointers. Methods occupy table slots in the order declared, after the three
 * of IUnknown (slots 0 to 2), so adding, removing, reordering or retyping one breaks modules built
 * against the earlier layout. The structs carry no IID, so a caller must pair the pointer type
 * with the matching IID constant itself.
 */
#pragma once

// The custom interfaces the engine sets the filters up with. Their method
// order is part of the binary interface between modules.
#include "contracts/FilterIdentifiers.h"

#include <unknwn.h>

// On the untimed renderer the value is the end time of the sample, converted from 100-ns units: an
// end of 10000000 reads as 1.0. It is 0 before the first sample, and a sample without times leaves
// it alone.
struct IPassTime : public IUnknown {
    // Stream time, in seconds, of the latest sample that passed the filter.
    virtual HRESULT STDMETHODCALLTYPE GetPassTime(double* seconds) = 0;
};

// On the untimed renderer the count takes in samples without times as well. It returns to 0 on
// ResetCount and when the input pin is disconnected.
struct IRenderedInput : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ResetCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;
};

// The eight setters come first and the eight getters follow in the same order, so a getter sits
// eight slots after its setter: SetAutomaticSize is slot 3 and GetAutomaticSize slot 11. Widths
// and heights are 16 bits wide, so 65536 would arrive as 0.
struct IVideoScaling : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetAutomaticSize(bool automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputWidth(unsigned short width) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputHeight(unsigned short height) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAutomaticInputAspect(bool automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAutomaticOutputAspect(bool automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInputAspect(double aspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputAspect(double aspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFitMode(int mode) = 0;
    // A bool result is one byte, while the BOOL results of other interfaces here are four. The
    // caller's variable must have exactly the type declared.
    virtual HRESULT STDMETHODCALLTYPE GetAutomaticSize(bool* automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputWidth(unsigned short* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputHeight(unsigned short* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAutomaticInputAspect(bool* automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAutomaticOutputAspect(bool* automatic) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInputAspect(double* aspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputAspect(double* aspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFitMode(int* mode) = 0;
};

// Ten setters, then ten getters in the same order. Their signatures are alike within each group,
// so swapping two would still compile while callers built earlier set the wrong value. Values are
// unsigned, so -1 would arrive as 65535. No call sets a whole rectangle, so between calls old and
// new values can stand side by side.
struct IVideoSpecify : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetInputX(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInputY(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInputWidth(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetInputHeight(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputX(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputY(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputWidth(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutputHeight(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTargetWidth(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTargetHeight(unsigned short v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInputX(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInputY(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInputWidth(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInputHeight(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputX(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputY(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputWidth(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputHeight(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTargetWidth(unsigned short* v) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTargetHeight(unsigned short* v) = 0;
};

// Shares method names with IVideoScaling but not its layout: SetOutputAspect is slot 3 here and
// slot 9 there, so a pointer to one can't stand in for the other.
struct IVideoOutputAspect : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetOutputAspect(double aspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputAspect(double* aspect) = 0;
};

struct IVideoOutputColor : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetOutputColor(int color) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputColor(int* color) = 0;
};

// Here each getter directly follows its setter, unlike in IVideoScaling; a new option has to go at
// the end, not beside a related one.
struct IVideoFormatOptions : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetRgbOnly(bool rgbOnly) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRgbOnly(bool* rgbOnly) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVideoInfo2Types(bool videoInfo2) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoInfo2Types(bool* videoInfo2) = 0;
};

struct IVideoGreyScale : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetGreyScale(bool grey) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGreyScale(bool* grey) = 0;
};

// Getters and setters alternate up to the file name. The capture position is in seconds, not in
// the 100-ns units of sample times.
struct ISnapShoot : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCaptureMode(int mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaptureMode(int* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetImageType(int type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImageType(int* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCapturePosition(double seconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCapturePosition(double* seconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetResize(bool resize) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResize(bool* resize) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWidth(unsigned short width) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWidth(unsigned short* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHeight(unsigned short height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHeight(unsigned short* height) = 0;
    // The name fills a field of 260 characters, terminator included.
    virtual HRESULT STDMETHODCALLTYPE SetFileName(const char* name) = 0;
    // No length is passed, so the caller's buffer must have room for the whole field of 260
    // characters: a name of up to 259 and its terminator.
    virtual HRESULT STDMETHODCALLTYPE GetFileName(char* name) = 0;
    // Takes the image type and file name as arguments, apart from those given to SetImageType and
    // SetFileName. The pixels are const and remain the caller's.
    virtual HRESULT STDMETHODCALLTYPE WritePicture(const void* pixels, int size, int width, int height,
                                                   int color, int imageType, const char* fileName) = 0;
};

// At four bytes a pixel, a frame of 320 x 240 takes 320 * 240 * 4 = 307200 bytes.
struct IImageGrabber : public IUnknown {
    // The buffers are 32-bit RGB, freed with FreeFrame.
    virtual HRESULT STDMETHODCALLTYPE GrabFrame(void** pixels, unsigned short* width, unsigned short* height,
                                                int* size) = 0;
    // Width and height are inputs here, while GrabFrame returns them through pointers.
    virtual HRESULT STDMETHODCALLTYPE GrabFrameSized(void** pixels, unsigned short width,
                                                     unsigned short height, int* size) = 0;
    // A grabbed buffer must come back through this call, not through the caller's own free or
    // delete, as the filter's module may use a different heap.
    virtual HRESULT STDMETHODCALLTYPE FreeFrame(void* pixels) = 0;
};

// Only the frame rate can be read back; a caller that needs the regulation or pass-through state
// has to remember it.
struct IPulseRegulator : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFrameRate(double fps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFrameRate(double* fps) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRegulation(BOOL regulate) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPassThrough(BOOL passThrough) = 0;
};

// Half a second is 5000000.0 here, while IPassTime reports plain seconds, so a value taken from
// there must be multiplied by 10000000 first.
struct ITimeShifter : public IUnknown {
    // The shift in 100-ns units.
    virtual HRESULT STDMETHODCALLTYPE SetShift(double shift) = 0;
};

struct ITimeDropper : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Resync() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetContinuous(BOOL continuous) = 0;
};

struct IQuickTimeDecoderOption : public IUnknown {
    // 0: each streaming thread is made known to the movie services as it starts.
    virtual HRESULT STDMETHODCALLTYPE SetOption(int option) = 0;
};

// The movie export filters' settings object.
struct IQuickTimeExportSettings : public IUnknown {
    // The three unused methods hold slots 3 to 5, which keeps ShowSettingsDialog at slot 6. They
    // must stay even if nobody calls them.
    virtual HRESULT STDMETHODCALLTYPE Unused1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowSettingsDialog() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSafeMode(bool safe) = 0;
};

// Serves as a base of IQuickTimeDvExportFileType, so a method added here would push that
// interface's own methods down.
struct IQuickTimeExportFileType : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetFileType(LONG* fileType) = 0;
};

// The DV export filter's settings object: the rates its pins give their tracks.
struct IQuickTimeDvExportSettings : public IQuickTimeExportSettings {
    // Comes after three IUnknown and five inherited methods, so it is slot 8. A method added to
    // IQuickTimeExportSettings would shift this and everything below it.
    virtual HRESULT STDMETHODCALLTYPE SetVideoBitrate(LONG bitrate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoBitrate(LONG* bitrate) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVideoQuality(BYTE quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoQuality(BYTE* quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAudioBitrate(LONG bitrate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioBitrate(LONG* bitrate) = 0;
};

// The DV export filter's file type with the export component's settings.
struct IQuickTimeDvExportFileType : public IQuickTimeExportFileType {
    // The component's settings as stored by a former GetSettings; null or
    // length 0 clears them.
    virtual HRESULT STDMETHODCALLTYPE SetSettings(const BYTE* data, LONG length) = 0;
    // The length of the settings: with sizeOnly non-zero the stored ones,
    // otherwise read from the component first.
    virtual HRESULT STDMETHODCALLTYPE GetSettings(BOOL sizeOnly, LONG* length) = 0;
};

// Codec of an export filter's audio pin: -1 leaves the pin out.
struct IQuickTimeAudioExportCodec : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCodec(LONG code) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFlag(BYTE flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCodec(LONG* code) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFlag(BYTE* flag) = 0;
};

// Codec of an export filter's video pin: -1 leaves the pin out; quality 0-100.
struct IQuickTimeVideoExportCodec : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCodec(LONG code) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetQuality(LONG quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCodec(LONG* code) = 0;
    // Quality is set as a LONG but read as a BYTE, so the caller needs a BYTE variable here; the
    // range of 0 to 100 fits.
    virtual HRESULT STDMETHODCALLTYPE GetQuality(BYTE* quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBitrate(LONG bitrate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBitrate(LONG* bitrate) = 0;
};

struct ITestSource : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetStandardSizes(BOOL standard) = 0;
};

// The screen-capture source's settings, taken for the next run. Sizes and
// positions are in screen pixels; the capture modes are those of the
// windows utilities' screen capture.
struct IScreenCaptureSource : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCaptureMode(int mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWindow(HWND window) = 0;
    // Positions are signed, so a point left of or above the primary screen can be given. As SHORT
    // values, positions and sizes end at 32767.
    virtual HRESULT STDMETHODCALLTYPE SetX(SHORT x) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetY(SHORT y) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWidth(SHORT width) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHeight(SHORT height) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCaptureCursor(BOOL capture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCaptureMode(int* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetX(SHORT* x) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetY(SHORT* y) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWidth(SHORT* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHeight(SHORT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBlockSize(SHORT size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBlockSize(SHORT* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFrameRate(double rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFrameRate(double* rate) = 0;
    // Stands last, away from its setter, because the getters don't follow the order of the
    // setters. Moving it next to GetHeight would shift the block size and frame rate methods.
    virtual HRESULT STDMETHODCALLTYPE GetCaptureCursor(BOOL* capture) = 0;
};

// The BYTE parameter cuts a larger number before any clamping: 150 arrives whole and becomes 100,
// but 300 arrives as 44 and passes as a valid quality.
struct IImageQuality : public IUnknown {
    // 0 to 100; larger values are clamped.
    virtual HRESULT STDMETHODCALLTYPE SetQuality(BYTE quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetQuality(BYTE* quality) = 0;
};

// The path is in narrow characters and can't be read back.
struct ILameDllPath : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetDllPath(const char* path) = 0;
};

struct I3dMixer : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetMixMode(int mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMixMode(int* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetGreyAnaglyph(int grey) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGreyAnaglyph(int* grey) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAnaglyphFilter(int filter) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAnaglyphFilter(int* filter) = 0;
};

// Both rates travel in one call, so to change one, read the pair with GetBitRates and pass the
// other back. Passing 0 for it would return it to the writer's own rate.
struct IExportBitRates : public IUnknown {
    // Bits per second of the encoders; 0 keeps the writer's own rate. Taken
    // when the file is next opened.
    virtual HRESULT STDMETHODCALLTYPE SetBitRates(LONG videoBitRate, LONG audioBitRate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBitRates(LONG* videoBitRate, LONG* audioBitRate) = 0;
};
