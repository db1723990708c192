#pragma once
// The component's Replace: each match is replaced by the replacement text, in which
// $1 ... $99 stand for a group, $& for the match, $` and $' for the text before and
// after it, and $$ for one dollar sign.

#include "core/regex_match_list.h"

#include <string>
#include <string_view>

namespace regex {

std::u16string replaceMatches(std::u16string_view subject, const MatchList& matches, std::u16string_view replacement);

}  // namespace regex
