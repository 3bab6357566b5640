// The layered export of the final image: the aligned inputs as bottom layers, the final image on
// top and as the merged image.
#pragma once

class CPtrArray;
class CQuickBitmap;
class IProgressSink;

// Copies every source's aligned 8-bit buffer into a layer of its own (sources without one give
// none), then writes the file with CPSDWrite4. progress, when given, is driven over its whole
// range and its Cancel heard all along. Returns a CPSDWrite4 result: kPsdCancelled when Cancel
// stopped it, with no file left.
int WriteLayeredPsd(const CPtrArray& sources, const CQuickBitmap& result, const char* path,
                    IProgressSink* progress);
