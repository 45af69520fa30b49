#pragma once

#include <string>
#include <vector>

namespace valtoris {

// The processor settings record of a loaded definition: the sizes of the target and the
// lexical conventions of its assembly language, as the settings commands of the `init` block
// set them. A plain record: every value sits beside the definition line of the command that
// set it (0 while it holds its default), which the checker's messages name.
class ProcessorSyntax {
public:
    ProcessorSyntax();

    // Back to the defaults, all lines 0.
    void reset();

    std::string processorName;
    int processorNameLine;
    int addressWidth;  // bits; 0 = not set
    int addressWidthLine;
    int memoryWordWidth;  // bits; 0 = not set
    int memoryWordWidthLine;
    int codeAlign;  // 0 = not set
    int codeAlignLine;
    char commentSign;
    int commentSignLine;
    // Space and TAB always come first; setSeparators appends.
    std::string separators;
    int separatorsLine;
    bool ignoreCase;
    int ignoreCaseLine;
    int maxLabelLength;
    int maxLabelLengthLine;

    // One list per base, shared by prefix and suffix mode; the two mode flags tell which
    // reading applies.
    std::vector<std::string> binaryMarkers;
    int binaryMarkersLine;
    std::vector<std::string> decimalMarkers;
    int decimalMarkersLine;
    std::vector<std::string> hexadecimalMarkers;
    int hexadecimalMarkersLine;
    bool defaultMarkers;  // cleared by any base-marker command
    int defaultMarkersLine;
    bool markersArePrefixes;
    int markersArePrefixesLine;
    bool markersAreSuffixes;
    int markersAreSuffixesLine;

    std::string macroBegin;  // empty: no macros
    int macroBeginLine;
    std::string macroEnd;
    int macroEndLine;
    char macroParameterPrefix;  // '\0': none
    int macroParameterPrefixLine;
    int wordsPerLine;
    int wordsPerLineLine;
};

}  // namespace valtoris
