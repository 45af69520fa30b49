/*
 * Sets every field of the processor settings record to its default, on construction and on each
 * reset, so that a record loaded again starts from the same state.
 */
#include "base/ProcessorSyntax.h"

namespace valtoris {

ProcessorSyntax::ProcessorSyntax() {
    reset();
}

void ProcessorSyntax::reset() {
    processorName.clear();
    processorNameLine = 0;
    addressWidth = 0;
    addressWidthLine = 0;
    memoryWordWidth = 0;
    memoryWordWidthLine = 0;
    codeAlign = 0;
    codeAlignLine = 0;
    commentSign = ';';
    commentSignLine = 0;
    separators = " \t";
    separatorsLine = 0;
    ignoreCase = false;
    ignoreCaseLine = 0;
    maxLabelLength = 8;
    maxLabelLengthLine = 0;

    // Each base accepts upper- and lower-case markers, each with and without a trailing space;
    // defaultMarkers tells that these lists still hold.
    binaryMarkers = {"%B ", "%b ", "%B", "%b"};
    binaryMarkersLine = 0;
    decimalMarkers = {"%D ", "%d ", "%D", "%d"};
    decimalMarkersLine = 0;
    hexadecimalMarkers = {"%H ", "%h ", "%H", "%h"};
    hexadecimalMarkersLine = 0;
    defaultMarkers = true;
    defaultMarkersLine = 0;
    markersArePrefixes = false;
    markersArePrefixesLine = 0;
    markersAreSuffixes = false;
    markersAreSuffixesLine = 0;

    macroBegin.clear();
    macroBeginLine = 0;
    macroEnd.clear();
    macroEndLine = 0;
    macroParameterPrefix = '\0';
    macroParameterPrefixLine = 0;
    // One word per line unless a command sets another count.
    wordsPerLine = 1;
    wordsPerLineLine = 0;
}

}  // namespace valtoris
