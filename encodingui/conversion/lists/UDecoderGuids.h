#pragma once

class CPropertyList;

// Puts the names of the preferred decoders in place of their class
// identifiers in a file's properties.
class UDecoderGuids {
public:
    // The rows of decoder identifiers, indented as the properties list does.
    static constexpr const char* kDecoderValueName = "  Decoder";

    static void ReplaceGuid(CPropertyList& properties);
};
