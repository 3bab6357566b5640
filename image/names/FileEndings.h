// Tests on a path's ending: which files the program takes as HDR images and which dropped
// files it takes as inputs.
#pragma once

#include <initializer_list>

// True when the path's last four characters, lower-cased, equal one of the given endings.
bool PathEndsWith(const char* path, std::initializer_list<const char*> endings);
// Radiance files and the program's own HDR format.
bool IsHDRFileName(const char* path);
// The seven image endings, compared with the path's lower-cased last four characters.
bool IsAcceptedDropPath(const char* path);
