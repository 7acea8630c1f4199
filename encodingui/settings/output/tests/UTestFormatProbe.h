#pragma once

// What the engine's format probe remembers, set as if it had run: the
// panels' tests then do not hang on the writers of the machine they run on.
#include "graphengine/codecs/CFormatType.h"
#include "graphengine/codecs/CFormatTypes.h"

namespace UTestFormatProbe {

inline void Learn(ESplitterType type, bool installed) {
    if (CFormatType* row = CFormatTypes::sFormatTypes().FindFileType(type)) {
        row->SetTested(true);
        row->SetLoaded(installed);
    }
}

// The probe runs again on the next choice of the format.
inline void Forget(ESplitterType type) {
    if (CFormatType* row = CFormatTypes::sFormatTypes().FindFileType(type)) {
        row->SetTested(false);
        row->SetLoaded(false);
    }
}

inline void LearnAllInstalled() {
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    for (int i = 0; i < types.GetFileTypeCount(); ++i)
        Learn(types.GetFileType(i)->GetSplitterType(), true);
}

inline void ForgetAll() {
    CFormatTypes& types = CFormatTypes::sFormatTypes();
    for (int i = 0; i < types.GetFileTypeCount(); ++i)
        Forget(types.GetFileType(i)->GetSplitterType());
}

} // namespace UTestFormatProbe
