// built_in_pages.h -- the built-in files' pages out of the game's resident
// memory once they have been read.
#pragma once

namespace pebblon {

// The pictures and clips built into the program are read once, at the start
// (the pictures decoded, the clips converted), and never again: their pages
// (0.7 MB) leave the game's resident memory. They stay in the system's file
// cache and come back by themselves if anything reads them again. Only
// pages of the program file's read-only mappings are given back.
void GiveBackBuiltInFilePages();

}  // namespace pebblon
