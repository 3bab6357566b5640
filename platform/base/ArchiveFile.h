// Runs an archive over an open file: the small files the program hands over or keeps.
#pragma once

#include "platform/base/CArchive.h"

#include <functional>

// Reads or writes the file through a 4096-byte archive (mode: CArchive::load or store) and
// closes it; false, with the file released, when the framework raised an exception.
bool ArchiveFile(CFile& file, UINT mode, const std::function<void(CArchive&)>& body);
