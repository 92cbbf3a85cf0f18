#pragma once
#include <string>

#include "platform/system/Result.h"

namespace bakery {

// Whether the values of a save file lie where the game can hold them: cash and tip jar
// that a sale or a collection cannot wrap, a level from 1 to the top, experience short
// of the next level, star levels 0 to 3. A save the game wrote always passes; a file
// edited by hand may not, and is refused with the first value out of range. Nothing is
// written to the file.
Status CheckSaveRanges(const std::string& path);

} // namespace bakery
