#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "basicutils/framework/CPersistObject.h"
#include "platform/gtest/TestTempFolder.h"

#include <string>
#include <vector>

// Records the codes of the notifications it hears from one object.
class CodeRecorder : public CListener {
public:
    explicit CodeRecorder(CBroadcaster& source) { source.AddListener(this); }
    bool Respond(LONG code, CBroadcaster*, LPARAM, LPARAM) override {
        codes.push_back(code);
        return true;
    }
    std::vector<LONG> codes;
};

// Saves from into the binary stream and loads the bytes into to.
void StreamRoundTrip(CPersistObject& from, CPersistObject& to);
// Saves from as "Settings" into an XML file of folder and loads it into to;
// the file's text is returned.
std::string XmlRoundTrip(CPersistObject& from, CPersistObject& to, const TestTempFolder& folder);
