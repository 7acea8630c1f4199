#pragma once

#include "encodingui/conversion/loops/CConversionLoop.h"
#include "encodingui/conversion/loops/CItemOutputFiles.h"

// The product's loop: every movie goes into the handheld's video folder under
// the chosen drive or folder, with the handheld's administrator, always named
// "M4Vnnnnn.MP4". A movie already there is never replaced: an item whose
// number is taken, when it starts or when its finished files take their
// names, moves on to the next free one. An item writes under temporary names
// and leaves nothing unless it converted.
class CPspConversionLoop : public CConversionLoop {
public:
    static constexpr const char* kVideoFolder = "MP_ROOT\\100MNV01\\";
    static constexpr const char* kNoFreeNumberText = "No free movie number is left in %s.";

    CPspConversionLoop();
    CPspConversionLoop(const CPspConversionLoop& other);
    CPspConversionLoop& operator=(const CPspConversionLoop& other);
    ~CPspConversionLoop() override;

    CDirectShowAdministrator2* CreateAdministratorSelf() override;
    // The save file is the item's temporary movie.
    void PrepareSaveFile() override;
    CString GetMoviePath(CMediaConversionData* item) override;
    bool KeepOutput() override;
    void Cancel() override;
    void FinishLoop() override;
    void Reset() override;

    // The folder of the current item's movie.
    const CString& GetMovieFolder() const { return mMovieFolder; }

    // The number of a name "M4Vn.MP4" (any case), or -1.
    static int ParseMovieNumber(const char* name);
    // The number after n: 10000 follows 65535.
    static unsigned short NextMovieNumber(unsigned short n);
    // Whether the movie or its thumbnail of that number is in the folder.
    static bool MovieExists(const char* folder, unsigned short n);
    // The first number from n on whose movie and thumbnail are both absent
    // from the folder and which no other item of the list carries; false
    // when every number is taken.
    static bool FindFreeNumber(const char* folder, CConversionList* list, CMediaConversionData* item,
                               unsigned short n, unsigned short& number);
    // The counter that hands out new names moves past a number taken after
    // n, so later decisions do not hand it out again.
    static void MoveSequencePast(unsigned short n, unsigned short taken);

private:
    // The current item and the counter move on to the first free number from
    // `from`; false with the start error when none is left.
    bool TakeFreeNumber(const CString& folder, unsigned short from);

    CItemOutputFiles mOutputFiles;
    CString mMovieFolder;
};
