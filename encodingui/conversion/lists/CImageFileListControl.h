#pragma once

#include "encodingui/conversion/lists/CImageFileVerifier.h"
#include "objectcontrols/CFastObjectListControl.h"

class CSlideShow2;
class CSlideInfo2;

// The row of one slide; the slide's own notifications are all it follows.
class CImageFileListDisplay : public CObjectListDisplay {
public:
    explicit CImageFileListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

// The slides of a slide show (the display's object), added as pictures
// through the image verifier.
class CImageFileListControl : public CFastObjectListControl {
public:
    enum : int { kFileColumn = 0, kPathColumn = 1 };
    enum : UINT { kImagesId = 11002 };

    CImageFileListControl();
    ~CImageFileListControl() override;

    CImageFileVerifier& GetVerifier() { return mVerifier; }
    CSlideShow2* GetSlideShow() const;

    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
    LONG GetObjectImage(CPersistObject* /*object*/) override { return 0; }
    bool ListenToMessage(LONG message, void* p, void* q) override;
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    virtual void Add();
    // Both delete the slides they take out of the show.
    virtual void Remove();
    virtual void Clear();
    void AddFiles();

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDropFiles(HDROP drop);
    DECLARE_MESSAGE_MAP()

private:
    CImageFileVerifier mVerifier;
};
