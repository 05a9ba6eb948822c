#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ReportTemplate;

// One piece of a template's HTML as the Mustache library sees it: text, a field, a section with
// what it holds, or a comment.
struct TagNode {
    enum class Kind { Text, Field, Section, Inverted, Comment };
    Kind kind = Kind::Text;
    std::string name;
    bool escaped = true;           // a field: {{name}} is escaped, {{{name}}} and {{&name}} are not
    std::size_t offset = 0;        // where it starts in the HTML
    std::size_t size = 0;          // text: its length in bytes
    std::vector<TagNode> children; // a section's content
};

// The tags of the HTML, read by the library's own rules, as a tree. What the library would run
// without bound, or what would make text from the data part of the template, is refused with a
// ReportError naming the line: sections nested deeper than `maxDepth`, a change of delimiters
// ({{=<% %>=}}, under which tags could no longer be checked) and partials ({{>name}}, which
// would fill a value in as a template). Sections that do not pair up are left to the library,
// which names them.
std::vector<TagNode> readTags(const std::string& html, const ReportTemplate& t, int maxDepth);

// The line of a byte offset in the HTML, counting from 1.
int lineOfOffset(const std::string& html, std::size_t offset);
