// A hook into long JPEG decodes, kept apart from the file API so that few files depend on it.
#pragma once

// Called on the calling thread every few bands of rows while a JPEG decodes, so that a caller
// can keep its windows answering through a long decode; false stops the decode, which then fails
// with kIs6ErrStopped and no pixels. Null turns it off.
using Is6RowsCallback = bool (*)(void* context);
void _is6_SetJPGRowsCallback(Is6RowsCallback callback, void* context);
