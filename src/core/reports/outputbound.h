#pragma once

#include "fillbudget.h"
#include "templatetags.h"

#include <kainjow/mustache.hpp>

// Walks the tags over the data as the library would fill them, writing nothing: every text and
// every value (as escaped) is spent from the budget, and so is each row a section repeats for,
// so a section repeated without text in it counts as well. A template whose filling would pass
// the size or time limit is thus stopped before the library starts on it. On FillStop,
// `where` holds the offset of the innermost section being filled.
void boundOutput(const std::vector<TagNode>& tags, const kainjow::mustache::data& data,
                 FillBudget& budget, std::size_t& where);
